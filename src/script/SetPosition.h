#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "script/ActionEntFromArg.h"

namespace Actions {

// Moves its entity over "time" seconds from the start to the end position,
// on a line or, with "isCurve", on a cubic curve through two control points;
// with "sequence" (the default) it holds its sequence until the move is over.
// An entity without a graphics property is handed the action itself, whose
// fields a property that moves it (a particle's) reads.
class SetPosition : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::SetPosition);
    CORVANE_DECLARE_MSGID;

public:
    SetPosition();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    
    const Math::float2& GetStart() const { return _start; }
    const Math::float2& GetEnd() const { return _end; }
    float GetTime() const { return _time; }
    bool IsCurve() const { return _isCurve; }
    // First x, first y, second x, second y.
    const Math::float4& GetCurve() const { return _curve; }
    float GetElapsed() const { return _elapsed; }
    void SetElapsed(float elapsed) { _elapsed = elapsed; }
    const Util::Guid& GetSequenceKey() const { return _key; }

protected:
    ~SetPosition() override;

private:
    Math::float2 _start{0.0f, 0.0f};
    Math::float2 _end{0.0f, 0.0f};
    float _time = 0.0f;
    float _elapsed = 0.0f;
    bool _isCurve = false;
    Math::float4 _curve{0.0f, 0.0f, 0.0f, 0.0f};
    bool _sequence = true;
    bool _sent = false;
    Util::Guid _key;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SetPosition);
