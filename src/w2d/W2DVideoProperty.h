#pragma once

#include "game/Property.h"

namespace W2D {
class W2DVideoEntity;
}

namespace W2DGameFeature {

// Plays the entity's one video file ("VideoFiles", read from
// "video:" + name + "/" + file) on the world stage while the entity is shown,
// and answers the video messages: start (one video at most), stop, pause. A
// show lifts a pause; a resume request is taken and changes nothing, so a
// paused video plays on through a show. The ended video stays on the stage
// until a message or the deactivation takes it off. A file name with a
// component that could leave the video folder is refused with a warning.
class W2DVideoProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::W2DVideoProperty);

public:
    W2DVideoProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnBeginFrame() override {}
    void OnRender() override {}

    // Nothing when a video exists or the file name is refused.
    void CreateVideo();
    void DestroyVideo();
    // Null while no video is shown.
    const Ptr<W2D::W2DVideoEntity>& GetVideo() const { return _video; }

protected:
    ~W2DVideoProperty() override;

private:
    Ptr<W2D::W2DVideoEntity> _video;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::W2DVideoProperty);
