/*
 * Keeps the windows of one layout file in a list of its own, beside the attached windows and child
 * views of the base class. Activation fills the list, Show and Hide switch it, and deactivation
 * closes and empties it. Lookups try this list before falling back to the base.
 */
#include "views/ViewContainer.h"

#include "foundation/core/Debug.h"
#include "ui/UIManager.h"
#include "ui/Window.h"

CORVANE_IMPLEMENT_CLASS(ViewContainer, "VICO", ViewManager);

ViewContainer::ViewContainer() = default;

ViewContainer::~ViewContainer() = default;

void ViewContainer::OnActivate() {
    LoadWindows();
}

void ViewContainer::OnDeactivate() {
    ViewManager::OnDeactivate();
    for (int i = 0; i < _ownWindows.Size(); i++) {
        // The base has already closed its attached windows, so one that is closed by now is not
        // closed twice.
        if (_ownWindows[i].IsValid() && _ownWindows[i]->IsOpen()) {
            _ownWindows[i]->Close();
        }
        _ownWindows[i] = nullptr;
    }
    _ownWindows.Clear();
}

void ViewContainer::OnLoad() {
    // Hidden child views are told as well; visibility is not checked.
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->OnLoad();
    }
}

void ViewContainer::Show() {
    ShowWindows(_ownWindows, true);
    _visible = true;
}

void ViewContainer::Hide() {
    ShowWindows(_ownWindows, false);
    _visible = false;
}

// Appends without clearing, so a second call while windows are loaded adds a second set.
void ViewContainer::LoadWindows() {
    if (_layoutFile.IsEmpty()) {
        return;
    }
    UIManager* manager = UIManager::Instance();
    if (manager == nullptr) {
        Core::Error("%s::LoadWindows(): no UI manager to load '%s'!", GetClassName().AsCharPtr(),
                    _layoutFile.AsCharPtr());
    }
    const Util::Array<Ptr<Window>> windows = manager->LoadWindows(_layoutFile, true);
    for (int i = 0; i < windows.Size(); i++) {
        _ownWindows.Append(windows[i]);
    }
}

Ptr<Window> ViewContainer::FindWindow(const Util::String& name) const {
    Ptr<Window> window = FindWindowIn(_ownWindows, name);
    return window.IsValid() ? window : ViewManager::FindWindow(name);
}

void ViewContainer::RemoveOwnWindow(const Ptr<Window>& window) {
    const int index = _ownWindows.FindIndex(window);
    // An unknown window is ignored. A removed one is not closed here, and deactivation no longer
    // closes it through this list.
    if (index >= 0) {
        _ownWindows.EraseIndex(index);
    }
}

Ptr<Window> ViewContainer::RequireWindow(const Util::String& name) const {
    Ptr<Window> window = FindWindow(name);
    if (!window.IsValid()) {
        Core::Error("%s: layout '%s' has no window '%s'!", GetClassName().AsCharPtr(), _layoutFile.AsCharPtr(),
                    name.AsCharPtr());
    }
    return window;
}

// Hiding comes last because the layout's windows arrive opened.
void ViewContainer::LoadHidden(const Util::String& windowName) {
    LoadWindows();
    if (!_layoutFile.IsEmpty()) {
        RequireWindow(windowName);
    }
    Hide();
}
