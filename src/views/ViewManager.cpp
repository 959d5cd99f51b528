/*
 * Forms a tree of views: each holds attached windows and child views, and passes showing, hiding,
 * input, frames and deactivation down to the children. Title lookups go down the same tree. Two
 * cursors step through the window names and the windows independently of each other.
 */
#include "views/ViewManager.h"

#include "foundation/core/Debug.h"
#include "ui/Window.h"

CORVANE_IMPLEMENT_CLASS(ViewManager, "VIEW", Game::Manager);

ViewManager::ViewManager() = default;

ViewManager::~ViewManager() = default;

// Both lists are emptied, so windows and children must be added again before the view is used
// anew.
void ViewManager::OnDeactivate() {
    for (int i = 0; i < _windows.Size(); i++) {
        if (_windows[i].IsValid()) {
            _windows[i]->Close();
        }
    }
    _windows.Clear();
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->OnDeactivate();
    }
    _childViews.Clear();
}

void ViewManager::OnFrame() {
    for (int i = 0; i < _childViews.Size(); i++) {
        // Only the child's own flag counts; whether this view is visible is not asked.
        if (_childViews[i]->IsVisible()) {
            _childViews[i]->OnFrame();
        }
    }
}

void ViewManager::Show() {
    ShowWindows(_windows, true);
    // Every child is shown, including one that was hidden on its own before.
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->Show();
    }
    _visible = true;
}

void ViewManager::Hide() {
    ShowWindows(_windows, false);
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->Hide();
    }
    _visible = false;
}

void ViewManager::EnableInput() {
    ApplyInput(true);
}

void ViewManager::DisableInput() {
    ApplyInput(false);
}

// The children switch first, through their own overridable methods, then this view's flag and
// attached windows follow.
void ViewManager::ApplyInput(bool enabled) {
    for (int i = 0; i < _childViews.Size(); i++) {
        if (enabled) {
            _childViews[i]->EnableInput();
        } else {
            _childViews[i]->DisableInput();
        }
    }
    _inputEnabled = enabled;
    for (int i = 0; i < _windows.Size(); i++) {
        if (_windows[i].IsValid()) {
            _windows[i]->SetInputBlocked(!enabled);
        }
    }
}

// The window must not be null. This view becomes its dispatcher, so the window's messages come
// here.
void ViewManager::AttachWindow(const Ptr<Window>& window) {
    window->SetDispatcher(Ptr<Messaging::Dispatcher>(this));
    _windows.Append(window);
}

Util::String ViewManager::GetNextWindowName() {
    // Steps before reading: with two names and the cursor at 0, this call gives the second name
    // and later calls an empty string.
    _windowNameCursor++;
    if (_windowNameCursor >= _windowNames.Size()) {
        return Util::String();
    }
    return _windowNames[_windowNameCursor];
}

Ptr<Window> ViewManager::GetNextWindow() {
#ifndef NDEBUG
    CORVANE_ASSERT_MSG(!_windows.IsEmpty(), "ViewManager::GetNextWindow(): the view has no windows");
#endif
    if (_windows.IsEmpty()) {
        return nullptr;
    }
    // Unlike the name cursor, this one stops at the end: with three windows and the cursor at 1,
    // this call and all later ones give the third.
    if (_windowCursor < _windows.Size() - 1) {
        _windowCursor++;
    }
    return _windows[_windowCursor];
}

Ptr<Window> ViewManager::FindWindow(const Util::String& name) const {
    Ptr<Window> window = FindWindowIn(_windows, name);
    // Depth first, stopping at the first child that finds the title; a child may search further
    // lists of its own.
    for (int i = 0; !window.IsValid() && i < _childViews.Size(); i++) {
        window = _childViews[i]->FindWindow(name);
    }
    return window;
}

// Of several windows with the same title the earliest in the list wins; null entries are passed
// over.
Ptr<Window> ViewManager::FindWindowIn(const Util::Array<Ptr<Window>>& windows, const Util::String& name) {
    for (int i = 0; i < windows.Size(); i++) {
        if (windows[i].IsValid() && windows[i]->GetTitle() == name) {
            return windows[i];
        }
    }
    return nullptr;
}

void ViewManager::ShowWindows(const Util::Array<Ptr<Window>>& windows, bool show) {
    for (int i = 0; i < windows.Size(); i++) {
        if (!windows[i].IsValid()) {
            continue;
        }
        if (show) {
            windows[i]->Show();
        } else {
            windows[i]->Hide();
        }
    }
}
