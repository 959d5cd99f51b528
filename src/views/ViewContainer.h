#pragma once

#include "views/ViewManager.h"

// A full screen whose windows come from one layout file below "export:ui/",
// which its creator names before activation; an empty name loads nothing.
// Show and Hide touch only these own windows: windows handed to child views
// or attached with AttachWindow, and the child views, keep their state.
class ViewContainer : public ViewManager {
    CORVANE_DECLARE_CLASS(ViewContainer);

public:
    ViewContainer();

    // Loads the layout and nothing else: the active flag is not set. A screen
    // that must start hidden hides itself after calling this one.
    void OnActivate() override;
    // The view part, then every own window still open is closed and dropped.
    void OnDeactivate() override;
    void OnLoad() override;
    void Show() override;
    void Hide() override;
    // Appends the layout's windows, opened and in file order, to the own
    // windows. A missing or malformed file is the UI library's fatal error.
    virtual void LoadWindows();
    // The own windows first, then the view's.
    Ptr<Window> FindWindow(const Util::String& name) const override;

    void SetLayoutFile(const Util::String& file) { _layoutFile = file; }
    const Util::String& GetLayoutFile() const { return _layoutFile; }
    const Util::Array<Ptr<Window>>& GetOwnWindows() const { return _ownWindows; }
    // Takes the window out of the own windows (once it belongs to a panel).
    void RemoveOwnWindow(const Ptr<Window>& window);

protected:
    ~ViewContainer() override;

    // The window the view cannot work without: a missing one is a fatal error
    // naming the view's class, the layout file and the window.
    Ptr<Window> RequireWindow(const Util::String& name) const;
    // The menu screens' activation: the layout, the window they cannot work
    // without (when there is a layout) and hidden until the interface manager
    // shows them.
    void LoadHidden(const Util::String& windowName);

    Util::Array<Ptr<Window>> _ownWindows;

private:
    Util::String _layoutFile;
};

CORVANE_REGISTER_CLASS(ViewContainer);
