/*
 * Ties a game entity's attributes and messages to at most one video on the world stage. A show or
 * start creates the video; a hide, a stop or deactivation destroys it, while a pause only changes
 * the fields of the one that exists. The _video pointer is the shared state: null means none is
 * shown, and CreateVideo leaves a held one alone, so repeated shows and starts add no second
 * video.
 */
#include "w2d/W2DVideoProperty.h"

#include "foundation/core/Debug.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "io/PathComponent.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DVideoEntity.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::W2DVideoProperty, "WVPP", Game::Property);

namespace GF = W2DGraphicsFeature;

W2DVideoProperty::W2DVideoProperty() = default;

W2DVideoProperty::~W2DVideoProperty() = default;

void W2DVideoProperty::SetupAcceptedMessages() {
    RegisterMessage(GF::SetVisibilityMsg::MessageId);
    RegisterMessage(GF::StartVideo::MessageId);
    RegisterMessage(GF::StopVideo::MessageId);
    RegisterMessage(GF::PauseVideo::MessageId);
    RegisterMessage(GF::ResumeVideo::MessageId);
    Game::Property::SetupAcceptedMessages();
}

void W2DVideoProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

void W2DVideoProperty::OnActivate() {
    Game::Property::OnActivate();
    const Game::Entity& entity = *GetEntity();
    // An entity without the attribute starts with no video; a message can still create one later.
    if (entity.HasAttr(Attr::W2DVisible) && entity.GetBool(Attr::W2DVisible)) {
        CreateVideo();
    }
}

void W2DVideoProperty::OnDeactivate() {
    Game::Property::OnDeactivate();
    DestroyVideo();
}

void W2DVideoProperty::CreateVideo() {
    if (_video.IsValid()) {
        return;
    }
    const Game::Entity& entity = *GetEntity();
    const Util::String file = entity.GetString(Attr::VideoFiles);
    // An empty name still makes its entity: the render side finds no file.
    if (!file.IsEmpty() && !IO::PathComponent::IsSafePath(file)) {
        Core::Warning("W2DVideoProperty::CreateVideo: entity '%s' names the video file '%s', which would leave "
                      "the video folder; no video\n",
                      entity.HasAttr(Attr::Name) ? entity.GetString(Attr::Name).AsCharPtr() : "",
                      file.AsCharPtr());
        return;
    }
    Util::String base = file;
    base.StripFileExtension();
    // Used when the entity has no NormalSize. Of that attribute just x and y count: (320, 180, 0,
    // 0) gives a video 320 wide and 180 high.
    Math::float2 size(50.0f, 50.0f);
    if (entity.HasAttr(Attr::NormalSize)) {
        const Math::float4 normalSize = entity.GetFloat4(Attr::NormalSize);
        size = Math::float2(normalSize.x(), normalSize.y());
    }
    Ptr<W2D::W2DVideoEntity> video = W2D::W2DVideoEntity::Create();
    video->SetTransform(entity.GetMatrix44(Attr::Transform));
    // The base name doubles as the folder: "intro.avi" gives the base "intro" and the path
    // "video:intro/intro.avi".
    video->modelName = Util::String("video:") + base + "/" + file;
    video->size = size;
    video->videoName = base;
    // Not looping: the scene entity watches for the end of the file.
    video->looping = false;
    // The fields written after SetTransform do not raise the flag by themselves; raised here, it
    // makes the first Render submit them all.
    video->changed = true;
    W2DGraphicsFeatureUnit::AttachToWorldStage(video.Cast<W2D::W2DEntity>());
    // The return for a refused path comes before this, so _video stays null and callers have to
    // test it after CreateVideo.
    _video = video;
}

// Also runs with no video held, as when a stop follows a hide; RemoveFromStage is then called with
// a null pointer.
void W2DVideoProperty::DestroyVideo() {
    W2DGraphicsFeatureUnit::RemoveFromStage(_video.Cast<W2D::W2DEntity>());
    _video = nullptr;
}

void W2DVideoProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(GF::SetVisibilityMsg::MessageId)) {
        const bool visible = message.Cast<GF::SetVisibilityMsg>()->visible;
        Game::Entity& entity = *GetEntity();
        // Updated only where it already exists. OnActivate reads it, so the last show or hide
        // decides whether the next activation creates a video; start and stop leave it as it is.
        if (entity.HasAttr(Attr::W2DVisible)) {
            entity.SetBool(Attr::W2DVisible, visible);
        }
        if (!visible) {
            DestroyVideo();
            return;
        }
        CreateVideo();
        // CreateVideo does nothing for a video already held, so clearing paused here is what lets
        // a paused one play on. After a refused path there is no video to write to.
        if (_video.IsValid()) {
            _video->paused = false;
            _video->changed = true;
        }
    } else if (message->CheckId(GF::StartVideo::MessageId)) {
        CreateVideo();
    } else if (message->CheckId(GF::StopVideo::MessageId)) {
        DestroyVideo();
    } else if (message->CheckId(GF::PauseVideo::MessageId)) {
        // With no video held the pause is dropped, not remembered: one created afterwards starts
        // unpaused.
        if (_video.IsValid()) {
            _video->paused = true;
            _video->changed = true;
        }
    } else if (message->CheckId(GF::ResumeVideo::MessageId)) {
        // Taken without effect: a paused video plays on through a show.
    } else {
        Game::Property::HandleMessage(message);
    }
}

} // namespace W2DGameFeature
