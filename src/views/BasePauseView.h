#pragma once

#include "views/ViewContainer.h"

class EQuad;
class Text;

// The pause screen, up while the game window is minimised or has lost the
// input focus: it freezes the game time, the triggers, the sounds and all
// input, dims the screen and shows a caption. The 2D input manager sends
// its show or hide message every frame; only a change acts.
class BasePauseView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BasePauseView);

public:
    static constexpr int kDimmerOrder = 40000000;
    static constexpr int kCaptionOrder = 40000001;
    static constexpr float kDimmerOpacity = 0.3f;
    static constexpr uint32_t kCaptionAlign = 10;
    static constexpr const char* kCaptionTextId = "0d091125-8ee0-48ba-bf41-ecb5564fe9fe";
    static constexpr const char* kDefaultFont = "default";

    BasePauseView();

    // The layout's windows become the UI manager's pause windows; window 0
    // gets the caption and the dimmer; hidden.
    void OnActivate() override;
    // Drops the caption and the dimmer.
    void OnDeactivate() override;
    void OnFrame() override {}
    // The pause-screen messages; anything else is ignored.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    virtual bool IsPaused() const { return _paused; }

    const Ptr<Text>& GetCaption() const { return _caption; }
    const Ptr<EQuad>& GetDimmer() const { return _dimmer; }

protected:
    ~BasePauseView() override;

private:
    void SetPaused(bool paused);

    Ptr<Text> _caption;
    Ptr<EQuad> _dimmer;
    bool _paused = false;
};

CORVANE_REGISTER_CLASS(BasePauseView);
