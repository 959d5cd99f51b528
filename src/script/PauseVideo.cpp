/*
 * Finds an entity by the Guid parsed from the arguments and hands a pause message straight to its
 * dispatcher, all within one Update.
 */
#include "script/PauseVideo.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "w2d/W2DGraphicsMessages.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::PauseVideo, "APAV", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::PauseVideo);

PauseVideo::PauseVideo() = default;

PauseVideo::~PauseVideo() = default;

void PauseVideo::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("video")) {
        _video = Util::Guid::FromStringStatic(args.GetString("video"));
    }
}

bool PauseVideo::Update() {
    // Looked up here and not in ParseArgs, so an entity created after parsing is still found.
    // Without an entity manager the pointer is null and takes the same early exit as an unknown
    // Guid.
    _entity = EntityManager::HasInstance()
                  ? EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, _video), false)
                  : Ptr<Game::Entity>();
    if (!_entity.IsValid()) {
        return false;
    }
    Ptr<W2DGraphicsFeature::PauseVideo> message = W2DGraphicsFeature::PauseVideo::Create();
    message->guid = _video;
    _entity->GetDispatcher()->HandleMessage(message.Cast<Messaging::Message>());
    return false;
}

} // namespace Actions
