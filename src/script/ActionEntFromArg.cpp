/*
 * Binds an action to the entity its arguments name and gives subclasses the means to message that
 * entity and inspect its graphics. ParseArgs resolves the Guid once, and later calls use the
 * stored entity. Activate attaches a forwarder to the entity's dispatcher and Deactivate takes it
 * off again. The Find helpers answer null at the first missing link, so callers test a single
 * result.
 */
#include "script/ActionEntFromArg.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DGraphicsProperty.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::ActionEntFromArg, "AEFA", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::ActionEntFromArg);

ActionEntFromArg::ActionEntFromArg() = default;

ActionEntFromArg::~ActionEntFromArg() = default;

void ActionEntFromArg::ParseArgs(const Util::CommandLineArgs& args) {
    if (!args.HasArg("entity")) {
        return;
    }
    // Text that is no Guid leaves the nil Guid, which names no entity.
    _entityGuid = Util::Guid::FromStringStatic(args.GetString("entity"));
    // Clearing first means that a missing entity manager leaves no target rather than an earlier
    // one.
    _entity = nullptr;
    if (EntityManager::HasInstance()) {
        _entity = EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, _entityGuid), false);
    }
    // Set even when the lookup found nothing: the flag records that the argument was present, so
    // Activate tests the entity as well.
    _entityGiven = true;
}

void ActionEntFromArg::Activate() {
    if (!_entityGiven || !_entity.IsValid()) {
        return;
    }
    // A second Activate without a Deactivate reuses the forwarder, so SetupForwarder runs once per
    // forwarder.
    if (!_forwarder.IsValid()) {
        _forwarder = W2DGame::MessageForwarder::Create();
        _forwarder->SetAction(Ptr<Action>(this));
        SetupForwarder();
    }
    _entity->GetDispatcher()->AttachPort(_forwarder.Cast<Messaging::Port>());
}

void ActionEntFromArg::Deactivate() {
    // Without an earlier Activate, or on a second Deactivate, the forwarder is null and the
    // dispatcher is left alone.
    if (_entityGiven && _entity.IsValid() && _forwarder.IsValid() &&
        _entity->GetDispatcher()->HasPort(_forwarder.Cast<Messaging::Port>())) {
        _entity->GetDispatcher()->RemovePort(_forwarder.Cast<Messaging::Port>());
    }
    // Dropping the forwarder makes the next Activate create a fresh one and have the subclass
    // declare its messages again.
    _forwarder = nullptr;
}

void ActionEntFromArg::SendVisibility(bool visible, bool faded) {
    if (!_entity.IsValid()) {
        return;
    }
    Ptr<W2DGraphicsFeature::SetVisibilityMsg> message = W2DGraphicsFeature::SetVisibilityMsg::Create();
    message->faded = faded;
    message->visible = visible;
    // A target without a Guid attribute still gets the message, carrying a default Guid.
    message->guid = _entity->HasAttr(Attr::Guid) ? _entity->GetGuid(Attr::Guid) : Util::Guid();
    message->noForward = false;
    _entity->GetDispatcher()->HandleMessage(message.Cast<Messaging::Message>());
}

Ptr<W2DGraphicsFeature::W2DGraphicsProperty> ActionEntFromArg::FindGraphicsProperty() const {
    if (!_entity.IsValid()) {
        return nullptr;
    }
    return _entity->FindProperty(W2DGraphicsFeature::W2DGraphicsProperty::RTTI)
        .Cast<W2DGraphicsFeature::W2DGraphicsProperty>();
}

bool ActionEntFromArg::IsSequenceRunning(const Util::Guid& key) const {
    const Ptr<W2DGraphicsFeature::W2DGraphicsProperty> graphics = FindGraphicsProperty();
    // RunTimedAnimation polls this with the key it put in its message; once the property reports
    // that key free, the wait ends.
    return graphics.IsValid() && !graphics->IsSequenceFree(key);
}

Ptr<W2D::W2DEntity> ActionEntFromArg::FindModelEntity() const {
    const Ptr<W2DGraphicsFeature::W2DGraphicsProperty> graphics = FindGraphicsProperty();
    Ptr<W2D::W2DEntity> sceneEntity = graphics.IsValid() ? graphics->GetW2DEntity() : Ptr<W2D::W2DEntity>();
    if (!sceneEntity.IsValid() || !sceneEntity->GetModel().IsValid()) {
        return nullptr;
    }
    return sceneEntity;
}

} // namespace Actions
