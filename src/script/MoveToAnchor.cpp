/*
 * Requests a scroll and waits for its end, using the request message itself as the state. With
 * _message null, Update sends a new request to the anchor entity or the peeping manager; otherwise
 * it polls Handled(). Whoever receives the message must keep it and mark it handled to release the
 * action.
 */
#include "script/MoveToAnchor.h"

#include "foundation/core/Debug.h"
#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "managers/GameMessages.h"
#include "script/ScriptStatement.h"
#include "w2d/PeepingManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::MoveToAnchor, "AMTA", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::MoveToAnchor);
// The constant exists for its initialiser, which declares the argument during static
// initialisation; the value is not read.
[[maybe_unused]] static const bool moveToAnchorSequenceIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::MoveToAnchor", "sequence");
[[maybe_unused]] static const bool moveToAnchorUseanchorIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::MoveToAnchor", "useanchor");

MoveToAnchor::MoveToAnchor() = default;

MoveToAnchor::~MoveToAnchor() = default;

void MoveToAnchor::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("entity")) {
        _anchor = Util::Guid::FromStringStatic(args.GetString("entity"));
    }
    if (args.HasArg("sequence")) {
        _sequence = args.GetBool("sequence", false);
    }
    if (args.HasArg("useanchor")) {
        _useAnchor = args.GetBool("useanchor", false);
    }
    if (args.HasArg("moveto")) {
        const Util::String target = args.GetString("moveto");
        if (target == "centre") {
            // An unrecognised target leaves _direction alone, which is 0, the centre, unless set
            // earlier.
            _direction = 0;
        } else if (target == "rightborder") {
            _direction = -1;
        } else if (target == "leftborder") {
            _direction = 1;
        }
    }
}

bool MoveToAnchor::Update() {
    if (_message.IsValid()) {
        if (!_message->Handled()) {
            return true;
        }
        // Dropping the message lets a later run send a fresh request.
        _message = nullptr;
        return false;
    }
    if (_useAnchor) {
        if (!EntityManager::HasInstance()) {
            return false;
        }
        const Ptr<Game::Entity> anchor =
            EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, _anchor), true);
        _message = W2DGameFeature::MoveToAnchor::Create();
        // This path sends a fixed 0, so "moveto" has no effect with "useanchor".
        _message->target = 0;
        anchor->GetDispatcher()->HandleMessage(_message.Cast<Messaging::Message>());
        if (!_message->Handled()) {
            Core::Warning("MoveToAnchor: anchor entity %s did not take the move; not waiting\n",
                          _anchor.AsString().AsCharPtr());
            _message = nullptr;
            return false;
        }
        // Even a request handled at once costs one more Update, which finds it handled and ends
        // the action.
        return true;
    }
    if (!PeepingManagerBase::HasInstance()) {
        return false;
    }
    _message = W2DGameFeature::MoveToAnchor::Create();
    _message->target = _direction;
    PeepingManagerBase::Instance()->MoveToAnchor(_message.Cast<Messaging::Message>());
    return true;
}

} // namespace Actions
