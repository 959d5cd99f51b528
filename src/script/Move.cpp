/*
 * Starts a timed move animation on the entity's graphics and waits for it through
 * RunTimedAnimation, which shares _key and _started with this action between updates.
 */
#include "script/Move.h"

#include "foundation/core/Debug.h"
#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DGraphicsProperty.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::Move, "AMOV", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::Move);

Move::Move() = default;

Move::~Move() = default;

bool Move::Update() {
    // Checked before the start only, so the warning does not repeat while the animation runs.
    if (!_started && _entity.IsValid() && !FindGraphicsProperty().IsValid()) {
        Core::Warning("Move: entity %s has no graphics property; not waiting\n", _entityGuid.AsString().AsCharPtr());
    }
    return RunTimedAnimation<W2DGraphicsFeature::Move>(
        _key, _started, _wait, [](W2DGraphicsFeature::Move& message) {
            message.duration = 4.0f;
            message.elapsed = 0.0f;
        });
}

} // namespace Actions
