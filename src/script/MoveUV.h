#pragma once

#include "foundation/math/float2.h"
#include "foundation/util/FixedArray.h"
#include "script/ActionEntFromArg.h"

namespace Actions {

// Slides the texture of its entity's picture sideways by the width between its
// first two corners over "time" seconds of game time (0 without "time"), then
// puts the texture back. The picture's coordinates are taken when the trigger
// is built; an entity without a picture ends the action at once with a warning.
class MoveUV : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::MoveUV);
    CORVANE_DECLARE_MSGID;

public:
    MoveUV();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~MoveUV() override;

private:
    Util::FixedArray<Math::float2> _base;
    // Reused every frame, so a running slide allocates nothing.
    Util::FixedArray<Math::float2> _uvs;
    float _elapsed = 0.0f;
    float _time = 0.0f;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::MoveUV);
