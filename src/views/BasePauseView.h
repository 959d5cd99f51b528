#pragma once

#include "views/ViewContainer.h"

// The pause screen, up while the game window has lost the input focus: it
// shows itself on W2DGameFeature::ShowPauseScreen and hides itself on
// W2DGameFeature::HidePauseScreen.
// TODO: freezing the UI renderer and the choose-mode question come with the
// menu screens' issue.
class BasePauseView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BasePauseView);

public:
    static constexpr const char* kWindowName = "pause";

    BasePauseView();

    void OnActivate() override;
    // The pause-screen messages; anything else is ignored.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    virtual bool IsPaused() const { return _paused; }

protected:
    ~BasePauseView() override;

private:
    bool _paused = false;
};

CORVANE_REGISTER_CLASS(BasePauseView);
