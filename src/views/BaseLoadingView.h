#pragma once

#include "foundation/util/String.h"
#include "views/ViewContainer.h"

namespace CoreUI {
class LoadFinished;
}
namespace W2DGameFeature {
class ShowLoadScreen;
}
namespace Input {
class Keyboard;
class Mouse;
} // namespace Input
class Element;
class Text;

// The loading screen over a level switch: a dimmed picture of the level being
// left with a caption over it. "Load" puts it up and hands the renderer a
// fresh load-finished message; "Clean" (the old level left, the new one set
// up) lets the renderer report once the new level is on screen, and the
// screen fades out after that report. Window 0 of the layout is the loading
// window; an element "switch" on its root hides during the fade.
class BaseLoadingView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BaseLoadingView);

public:
    static constexpr const char* kBackgroundTexture = "last_level_texture";
    static constexpr const char* kCaptionTextId = "3A638451-1DAB-1CE6-552E-A33054487AFD";
    static constexpr int kCaptionOrderAbove = 1000;

    BaseLoadingView();

    // The layout's windows become load-screen windows; the view holds an
    // activation message (clean already) until the first level is shown.
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    // W2DGameFeature::ShowLoadScreen, HideLoadScreen, ShowLoadTask and
    // ShowLoadProgress; anything else is ignored.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void LoadWindows() override;

    // Never above the maximum progress.
    virtual void SetProgress(float progress);
    virtual float GetProgress() const { return _progress; }
    virtual Util::String GetName() const { return _name; }
    // True while a load-finished message is held.
    virtual bool IsLoadScreenActive() const;
    virtual bool IsReadyForLevelSwitch() const { return true; }
    virtual void OnShowLoadScreen(const Util::String& command);
    virtual void OnHideLoadScreen();

    const Ptr<CoreUI::LoadFinished>& GetLoadFinished() const { return _loadFinished; }
    const Ptr<Element>& GetBackground() const { return _background; }
    const Ptr<Text>& GetCaption() const { return _caption; }
    bool IsFading() const { return _fading; }

protected:
    ~BaseLoadingView() override;

    // The new message replaces (and releases) any held one and goes to the
    // graphics side, which keeps it and captures the screen.
    void HoldLoadFinished(bool clean);
    void ReleaseLoadFinished();
    // The renderer has set finished and marked the message handled.
    bool LoadReported() const;
    // The display mode's margins cropped off the captured picture.
    void CropBackground();
    // Root of window 0; null without a layout.
    Ptr<Element> LoadingRoot() const;
    // The game clock's current time and frame time; 0 without one.
    static double Now();
    static float FrameTime();
    // While a load screen is up the player's buttons, wheel and keys reach no
    // level: a mouse and a keyboard of the view's own hold the input server's
    // captures. Taken again when a focus change has released them.
    void HoldPlayerInput(bool hold);

    Ptr<CoreUI::LoadFinished> _loadFinished;
    Ptr<Element> _background;
    Ptr<Text> _caption;

private:
    float _maxProgress = 1.0f;
    float _progress = 0.0f;
    Util::String _name;
    float _fadeDuration = 0.3f;
    float _fadeTime = 0.0f;
    bool _fading = false;
    Ptr<Input::Mouse> _inputSinkMouse;
    Ptr<Input::Keyboard> _inputSinkKeyboard;
};

CORVANE_REGISTER_CLASS(BaseLoadingView);
