#pragma once

#include "foundation/util/Guid.h"
#include "game/Entity.h"
#include "script/Action.h"
#include "script/MessageForwarder.h"

namespace W2D {
class W2DEntity;
}
namespace W2DGraphicsFeature {
class W2DGraphicsProperty;
}

namespace Actions {

// The base of the actions that act on one entity named by the "entity"
// argument (its Guid). The entity is looked up when the action is created,
// so it must be loaded then; while the action is active a forwarder on the
// entity's dispatcher brings it the messages its subclass declares.
class ActionEntFromArg : public Action {
    CORVANE_DECLARE_CLASS(Actions::ActionEntFromArg);
    CORVANE_DECLARE_MSGID;

public:
    ActionEntFromArg();

    void Activate() override;
    void Deactivate() override;
    void ParseArgs(const Util::CommandLineArgs& args) override;
    // Declares the forwarder's messages; nothing here.
    virtual void SetupForwarder() {}

    bool IsEntityGiven() const { return _entityGiven; }
    const Util::Guid& GetEntityGuid() const { return _entityGuid; }
    // For code that sends the action as a message rather than running it.
    void SetEntityGuid(const Util::Guid& guid) {
        _entityGuid = guid;
        _entityGiven = guid.IsValid();
    }
    const Ptr<W2DGame::MessageForwarder>& GetForwarder() const { return _forwarder; }

protected:
    ~ActionEntFromArg() override;

    // Hands the target a W2DGraphicsFeature::SetVisibilityMsg; nothing
    // without a target.
    void SendVisibility(bool visible, bool faded);
    // The target's graphics property; null without a target or property.
    Ptr<W2DGraphicsFeature::W2DGraphicsProperty> FindGraphicsProperty() const;
    // The graphics property's first scene entity when it has a model, which
    // the texture and corner animations change; else null.
    Ptr<W2D::W2DEntity> FindModelEntity() const;
    // The target's graphics property still runs an animation under the key;
    // false without a property.
    bool IsSequenceRunning(const Util::Guid& key) const;
    // The road of the timed graphics messages: the first call of a run has
    // `fill` set up a new MESSAGE, which goes to the target under a new key;
    // then, while `wait` holds and the graphics property runs that key, the
    // answer is true. Done (false, and ready to run again) otherwise, and at
    // once without a target.
    template <class MESSAGE, class FILL>
    bool RunTimedAnimation(Util::Guid& key, bool& started, bool wait, FILL fill) {
        if (!_entity.IsValid()) {
            return false;
        }
        if (!started) {
            Ptr<MESSAGE> message = MESSAGE::Create();
            fill(*message);
            key.Generate();
            message->animationKey = key;
            _entity->GetDispatcher()->HandleMessage(message.template Cast<Messaging::Message>());
            started = true;
        }
        if (wait && IsSequenceRunning(key)) {
            return true;
        }
        started = false;
        return false;
    }

    bool _entityGiven = false;
    Util::Guid _entityGuid;
    Ptr<W2DGame::MessageForwarder> _forwarder;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::ActionEntFromArg);
