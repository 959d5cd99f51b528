/*
 * Sends a SetVideo message straight to the dispatcher of one character entity. ParseArgs stores
 * the character, the video and two flags; Update and Finish then share Send and differ only in the
 * fade they ask for.
 */
#include "script/StartCharacterVideo.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "script/ScriptStatement.h"
#include "w2d/W2DGraphicsMessages.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::StartCharacterVideo, "STCV", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::StartCharacterVideo);
// The constant exists so that the call runs during static initialisation; its value is not read.
[[maybe_unused]] static const bool startCharacterVideoReturntoidleIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::StartCharacterVideo", "returntoidle");
[[maybe_unused]] static const bool startCharacterVideoFadedIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::StartCharacterVideo", "faded");

StartCharacterVideo::StartCharacterVideo() = default;

StartCharacterVideo::~StartCharacterVideo() = default;

void StartCharacterVideo::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("character")) {
        _character = Util::Guid::FromStringStatic(args.GetString("character"));
    }
    if (args.HasArg("video")) {
        _video = args.GetString("video");
    }
    if (args.HasArg("returntoidle")) {
        _returnToIdle = args.GetBool("returntoidle", true);
    }
    if (args.HasArg("faded")) {
        _faded = args.GetBool("faded", false);
    }
}

bool StartCharacterVideo::Update() {
    Send(_faded);
    return false;
}

void StartCharacterVideo::Finish() {
    // The scripted fade is overridden here: with "faded" set, Update sends true but Finish still
    // sends false.
    Send(false);
}

void StartCharacterVideo::Send(bool faded) {
    // Without an entity manager the request is dropped and Update still reports the action as
    // done.
    if (!EntityManager::HasInstance()) {
        return;
    }
    // The entity is looked up by its guid on every send, so the action keeps no pointer to it
    // between calls.
    const Ptr<Game::Entity> character =
        EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, _character), true);
    Ptr<W2DGraphicsFeature::SetVideo> message = W2DGraphicsFeature::SetVideo::Create();
    message->guid = _character;
    message->videoName = _video;
    message->returnToIdle = _returnToIdle;
    message->faded = faded;
    character->GetDispatcher()->HandleMessage(message.Cast<Messaging::Message>());
}

} // namespace Actions
