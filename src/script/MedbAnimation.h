#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/util/FixedArray.h"
#include "script/ActionEntFromArg.h"

namespace Actions {

// Wipes its entity's picture vertically over "time" seconds of game time:
// "HideDownUp" covers it from the bottom edge up, "ShowDownUp" and
// "ShowUpDown" uncover it. The texture moves with the edge, so the picture is
// cut, not squeezed. Another direction is warned about every frame and leaves
// the picture as it is; an entity without a picture ends it at once.
class MedbAnimation : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::MedbAnimation);
    CORVANE_DECLARE_MSGID;

public:
    MedbAnimation();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~MedbAnimation() override;

private:
    // The wiped corners and coordinates at the share k of the time; false
    // for an unknown direction.
    bool Wipe(float k);
    
    Util::String _direction;
    Util::FixedArray<Math::float2> _baseUVs;
    Util::FixedArray<Math::float4> _basePoints;
    // Reused every frame, so a running wipe allocates nothing.
    Util::FixedArray<Math::float2> _uvs;
    Util::FixedArray<Math::float4> _points;
    float _elapsed = 0.0f;
    float _time = 0.0f;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::MedbAnimation);
