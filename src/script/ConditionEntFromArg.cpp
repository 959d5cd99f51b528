/*
 * Binds a condition to an entity and brings it messages while it is active. ParseArgs finds the
 * entity, Activate makes the forwarder and attaches it, and Deactivate undoes the attachments that
 * AttachTo recorded. TakeLatch hands a stored event to one evaluation.
 */
#include "script/ConditionEntFromArg.h"

#include "foundation/core/RttiMacros.h"
#include "foundation/messaging/Dispatcher.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "ui/UIManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::ConditionEntFromArg, "CEFS", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::ConditionEntFromArg);

ConditionEntFromArg::ConditionEntFromArg() = default;

ConditionEntFromArg::~ConditionEntFromArg() = default;

void ConditionEntFromArg::ParseArgs(const Util::CommandLineArgs& args) {
    ParseEntity(args, false);
}

Util::Guid ConditionEntFromArg::ParseEntity(const Util::CommandLineArgs& args, bool failOnError) {
    if (!args.HasArg("entity")) {
        return Util::Guid();
    }
    const Util::Guid guid = Util::Guid::FromStringStatic(args.GetString("entity"));
    // Cleared first, so a Guid that matches nothing does not leave an earlier entity bound.
    // _entityGiven still turns true then, which tells an entity named but not found from one not
    // named.
    _entity = nullptr;
    if (EntityManager::HasInstance()) {
        _entity = EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, guid), failOnError);
    }
    _entityGiven = true;
    return guid;
}

void ConditionEntFromArg::Activate() {
    if (!_forwarder.IsValid()) {
        _forwarder = W2DGame::MessageForwarder::Create();
        _forwarder->SetCondition(Ptr<Condition>(this));
        SetupForwarder();
    }
    AttachForwarder();
}

void ConditionEntFromArg::AttachForwarder() {
    // An entity that came through SetEntity alone, without the "entity" argument, gets no
    // forwarder.
    if (_entityGiven && _entity.IsValid()) {
        AttachTo(_entity->GetDispatcher());
    }
    if (UIManager::HasInstance()) {
        AttachTo(UIManager::Instance()->GetEventDispatcher());
    }
}

void ConditionEntFromArg::AttachTo(const Ptr<Messaging::Dispatcher>& dispatcher) {
    if (!dispatcher.IsValid()) {
        return;
    }
    dispatcher->AttachPortFirst(_forwarder.Cast<Messaging::Port>());
    // Remembered so that Deactivate reaches the same dispatchers even if _entity has changed
    // since.
    _attachedTo.Append(dispatcher);
}

void ConditionEntFromArg::Deactivate() {
    Condition::Deactivate();
    for (const Ptr<Messaging::Dispatcher>& dispatcher : _attachedTo) {
        // Covers a dispatcher that is listed twice or has already lost the port.
        if (dispatcher->HasPort(_forwarder.Cast<Messaging::Port>())) {
            dispatcher->RemovePort(_forwarder.Cast<Messaging::Port>());
        }
    }
    _attachedTo.Clear();
    // Released last, because the loop above needs it to find the port.
    _forwarder = nullptr;
}

bool ConditionEntFromArg::TakeLatch() {
    // After one event the first call gives true and the next gives false, until the latch is set
    // again.
    const bool latched = _latch;
    _latch = false;
    return latched;
}

Util::Array<Util::Guid> ParseGuidList(const Util::String& text) {
    Util::Array<Util::Guid> guids;
    for (const Util::String& piece : text.Tokenize("|", 0)) {
        if (!piece.IsEmpty()) {
            guids.Append(Util::Guid::FromStringStatic(piece));
        }
    }
    return guids;
}

} // namespace Conditions
