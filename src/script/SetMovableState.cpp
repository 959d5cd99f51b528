/*
 * Looks up an entity by the parsed GUID and sends the new state straight to that entity's
 * dispatcher. The lookup happens in Update, not in ParseArgs, so the entity need not exist when
 * the arguments are parsed.
 */
#include "script/SetMovableState.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "managers/GameMessages.h"
#include "script/ScriptStatement.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetMovableState, "ASMS", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::SetMovableState);
[[maybe_unused]] static const bool setMovableStateStateIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetMovableState", "state");

SetMovableState::SetMovableState() = default;

SetMovableState::~SetMovableState() = default;

void SetMovableState::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("movableguid")) {
        _movable = Util::Guid::FromStringStatic(args.GetString("movableguid"));
    }
    if (args.HasArg("state")) {
        _state = args.GetBool("state", false);
    }
}

bool SetMovableState::Update() {
    // Without an entity manager there is nothing to search, so the action ends rather than holding
    // its sequence.
    if (!EntityManager::HasInstance()) {
        return false;
    }
    const Ptr<Game::Entity> movable =
        EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, _movable), false);
    // A GUID that matches no entity is passed over silently, and the action still ends.
    if (movable.IsValid()) {
        Ptr<W2DGameFeature::SetMovableState> message = W2DGameFeature::SetMovableState::Create();
        message->movable = _movable;
        message->state = _state;
        movable->GetDispatcher()->HandleMessage(message.Cast<Messaging::Message>());
    }
    return false;
}

} // namespace Actions
