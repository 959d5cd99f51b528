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
    if (!_entity.IsValid()) {
        return false;
    }
    if (!_started) {
        Ptr<W2DGraphicsFeature::Move> message = W2DGraphicsFeature::Move::Create();
        message->duration = 4.0f;
        message->elapsed = 0.0f;
        _key.Generate();
        message->animationKey = _key;
        _entity->GetDispatcher()->HandleMessage(message.Cast<Messaging::Message>());
        _started = true;
    if (!FindGraphicsProperty().IsValid()) {
        Core::Warning("Move: entity %s has no graphics property; not waiting\n", _entityGuid.AsString().AsCharPtr());
    }
    }
    if (_wait && IsSequenceRunning(_key)) {
        return true;
    }
    _started = false;
    return false;
}

} // namespace Actions
