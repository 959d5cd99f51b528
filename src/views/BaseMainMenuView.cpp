/*
 * Puts the main menu on screen by hosting one BaseMenuView as a child view. Activation names the
 * panel's windows, attaches each one from the layout and only then activates the panel; messages
 * and resets are passed on once the panel exists.
 */
#include "views/BaseMainMenuView.h"

#include "views/BaseMenuView.h"

CORVANE_IMPLEMENT_CLASS(BaseMainMenuView, "BMMV", ViewContainer);

BaseMainMenuView::BaseMainMenuView() = default;

BaseMainMenuView::~BaseMainMenuView() = default;

void BaseMainMenuView::OnActivate() {
    ViewContainer::OnActivate();
    _menuView = BaseMenuView::Create();
    // The panel reads its windows by index, the menu as 0, the exit question as 1 and the notice
    // as 2, so the names are added in that order.
    _menuView->AddWindowName(BaseMenuView::kMenuWindow);
    _menuView->AddWindowName(BaseMenuView::kExitWindow);
    _menuView->AddWindowName(BaseMenuView::kNoticeWindow);
    AttachChildView(_menuView.Cast<ViewManager>());
    for (Util::String name = _menuView->GetNextWindowName(); !name.IsEmpty(); name = _menuView->GetNextWindowName()) {
        // A layout without the window is a fatal error naming the file.
        _menuView->AttachWindow(RequireWindow(name));
    }
    // The panel looks up its elements in the windows here, so they must all be attached by now.
    _menuView->OnActivate();
    // Up only once the interface manager switches to it.
    Hide();
}

void BaseMainMenuView::OnReset() {
    if (_menuView.IsValid()) {
        _menuView->OnReset();
    }
}

void BaseMainMenuView::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (_menuView.IsValid()) {
        _menuView->HandleMessage(message);
    }
}

void BaseMainMenuView::Show() {
    ViewContainer::Show();
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->Show();
    }
}

void BaseMainMenuView::Hide() {
    ViewContainer::Hide();
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->Hide();
    }
}
