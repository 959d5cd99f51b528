#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

class Window;

// The base of every view: a manager that holds UI windows and child views and
// shows, hides, enables and disables them together. Screens and panels derive
// from it. A view is the event handler of each window attached to it, so the
// window keeps the view alive until the view closes and drops it.
class ViewManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(ViewManager);

public:
    ViewManager();

    // Closes and drops the windows, deactivates and drops the child views;
    // the active flag stays as it is.
    void OnDeactivate() override;
    // The visible child views' OnFrame; the UI manager updates the windows.
    void OnFrame() override;
    virtual void Show();
    virtual void Hide();
    // Children first, then the flag, then the windows take the mouse again.
    virtual void EnableInput();
    // The windows stay visible; the UI manager no longer hands them the mouse.
    virtual void DisableInput();
    // The play screen's hooks for its panels.
    virtual void CreatePanels() {}
    virtual void AttachPanelWindows() {}

    // Makes this view the window's event handler (replacing any other) and
    // appends the window.
    void AttachWindow(const Ptr<Window>& window);
    void AttachChildView(const Ptr<ViewManager>& view) { _childViews.Append(view); }
    void AddWindowName(const Util::String& name) { _windowNames.Append(name); }
    // The next name; empty past the end (the cursor keeps counting).
    Util::String GetNextWindowName();
    // The next window, and the last one again once the last is reached.
    // A view without windows answers null (and asserts in debug builds).
    Ptr<Window> GetNextWindow();
    // The first own window of the title, else the first child's answer, depth
    // first; null when none.
    virtual Ptr<Window> FindWindow(const Util::String& name) const;

    void SetViewName(const Util::String& name) { _viewName = name; }
    const Util::String& GetViewName() const { return _viewName; }
    const Util::Array<Ptr<Window>>& GetWindows() const { return _windows; }
    const Util::Array<Ptr<ViewManager>>& GetChildViews() const { return _childViews; }
    bool IsVisible() const { return _visible; }
    bool IsInputEnabled() const { return _inputEnabled; }

protected:
    ~ViewManager() override;

    // The first window in the list of that title; null when none.
    static Ptr<Window> FindWindowIn(const Util::Array<Ptr<Window>>& windows, const Util::String& name);
    // Children first, then the flag, then the windows.
    void ApplyInput(bool enabled);
    // Shows or hides every window of the list that is there.
    static void ShowWindows(const Util::Array<Ptr<Window>>& windows, bool show);

    Util::Array<Util::String> _windowNames;
    Util::String _viewName;
    bool _inputEnabled = false;
    bool _visible = false;
    int _windowNameCursor = -1;
    int _windowCursor = -1;
    Util::Array<Ptr<Window>> _windows;
    Util::Array<Ptr<ViewManager>> _childViews;
};

CORVANE_REGISTER_CLASS(ViewManager);
