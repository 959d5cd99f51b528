#pragma once

#include "foundation/math/float4.h"
#include "script/ActionEntFromArg.h"

namespace Actions {

// Turns its entity by "angle" degrees over "time" seconds, about the pivot
// ("pivotX" and "pivotY", counted only together) or the entity's own pivot
// ("usemypivot"). With "sequence" it holds its sequence until the turn ends.
class Rotate : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::Rotate);
    CORVANE_DECLARE_MSGID;

public:
    Rotate();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    const Util::Guid& GetSequenceKey() const { return _key; }

protected:
    ~Rotate() override;

private:
    Util::Guid _key;
    float _time = 0.0f;
    bool _sequence = false;
    float _angle = 0.0f;
    Math::float4 _pivot{0.0f, 0.0f, 0.0f, 1.0f};
    bool _useMyPivot = false;
    bool _keepAngle = true;
    bool _started = false;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::Rotate);
