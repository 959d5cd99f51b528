#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"

namespace Messaging {
class Dispatcher;
}
class Element;
class Text;
class Window;

// The game-side controller of one message window: it owns a window loaded
// from a layout and shows one text at a time in it. The layout's root canvas
// may hold a "background" that grows downwards for a tall text, a "patern"
// tile copied over the background, a "text" placeholder for the text box, the
// four corner pieces of which one shows, and pieces that ride on the
// background's bottom edge ("click", "<title>_leftbottom", "<title>_rightbottom").
// Every piece is optional. A show can be delayed, and a shown window becomes
// closable some time after it appeared. Times are game-time seconds, so a
// paused game stops both clocks.
class BaseTextWindow : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(BaseTextWindow);

public:
    // Above the play screen's windows and panels (up to 1800000) and below
    // the menu screens that open over it (from 1940000); the text above its
    // frame's pieces.
    static constexpr int kWindowLayer = 1900000;
    static constexpr int kTextLayer = 1910000;
    static constexpr float kCloseDelaySec = 3.5f;

    BaseTextWindow();

    // Enters the class into the UI element registry (once); no layout may
    // name it, since it is no element.
    static void RegisterWithElementFactory();

    // Takes the window's base geometry and title; the window stays as it is
    // (hidden or not) until the first show.
    void SetWindow(const Ptr<Window>& window);
    Ptr<Window> GetWindow() const { return _window; }
    // The window's UI events go to the dispatcher.
    void SetDispatcher(const Ptr<Messaging::Dispatcher>& dispatcher);
    // The corner piece the next show leaves visible.
    void SetCornerName(const Util::String& name) { _cornerName = name; }
    // The top-left corner of the next show, in pixels; (-1, -1), or a value
    // that is not a finite number, keeps the layout's position.
    void SetPlacement(float x, float y) { _placement = Math::float2(x, y); }
    // Nothing when the root canvas has no direct child of that name.
    void MoveChildBy(const Util::String& name, float dx, float dy);
    // The message's category text as the manager hands it over (the dialogue
    // window reads its speaker from it).
    void SetCategory(const Util::String& category) { _category = category; }
    const Util::String& GetCategory() const { return _category; }

    // Hooks and steps the message windows replace.
    virtual void OnWindowSet() {}
    // Once per frame: the closable timer and a delayed show that is due.
    virtual void Update();
    virtual void OnLoad() {}
    virtual void OnSave() {}
    // Closes the window and lets go of it; the object is not used afterwards.
    virtual void Close();
    virtual void OnCloseButton() {}
    // Shows the text now (delay 0) or from the first update once the delay
    // has passed; returns the show's serial number (0 for the first).
    virtual int ShowText(const Util::String& text, float delaySec);
    // Builds and shows the current text.
    virtual void Show();
    // Hides the window and drops the text element; the window goes back to
    // its base position and size.
    virtual void Hide();
    // As Hide, and a running animation of the window stops where it is.
    virtual void HideNow();
    virtual bool CanClose() const { return _closable; }

    const Util::String& GetTitle() const { return _title; }
    const Util::String& GetCurrentText() const { return _currentText; }
    const Util::String& GetCornerName() const { return _cornerName; }
    const Ptr<Text>& GetTextElement() const { return _text; }
    const Math::float2& GetPlacement() const { return _placement; }
    const Math::float2& GetBasePosition() const { return _basePosition; }
    const Math::float2& GetBaseSize() const { return _baseSize; }
    int GetSerial() const { return _serial; }
    bool IsShowPending() const { return _showPending; }
    bool IsFrameBuilt() const { return _frameBuilt; }
    // Open and not hidden.
    bool IsShown() const;

protected:
    ~BaseTextWindow() override;

    // The root canvas's direct child of that name; null without a window,
    // canvas or child.
    Ptr<Element> FindPiece(const Util::String& name) const;
    // The game time source's time; 0 when there is none.
    static double Now();

    Util::String _title;
    bool _frameBuilt = false;
    Ptr<Text> _text;
    int _serial = -1;
    double _shownAt = 0.0;
    Util::String _currentText;
    Math::float2 _placement{-1.0f, -1.0f};
    Util::String _cornerName;
    Math::float2 _basePosition;
    Ptr<Window> _window;
    Math::float2 _baseSize;
    Util::Array<Util::String> _cornerNames;
    bool _closable = true;
    float _closeTimer = 0.0f;
    float _closeDelay = kCloseDelaySec;
    bool _showPending = false;
    float _showDelay = 0.0f;
    double _showRequestedAt = 0.0;
    Util::String _category;

private:
    // The bottom-edge pieces, in the order the frame moves them.
    void MoveBottomPieces(const Math::float2& offset);
    void RestoreBackground();
    // Takes the text away, hides the window and puts it back at its base place and size.
    void HideAtHome();
    void FitBackground();
    void BuildTiles();
    // The closable timer's step (kept in one place: it adds the whole time
    // since the show every frame, not the frame time).
    void StepCloseTimer(double now);
    // The text's font and colour from the "default" configuration.
    void ReadTextStyle(Util::String& fontName, Math::float4& colour) const;
};

CORVANE_REGISTER_CLASS(BaseTextWindow);
