#include "views/ViewManager.h"

CORVANE_IMPLEMENT_CLASS(ViewManager, "VIEW", Game::Manager);

ViewManager::ViewManager() = default;

ViewManager::~ViewManager() = default;

void ViewManager::OnFrame() {
    for (int i = 0; i < _childViews.Size(); i++) {
        if (_childViews[i]->IsVisible()) {
            _childViews[i]->OnFrame();
        }
    }
}

void ViewManager::Show() {
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->Show();
    }
    _visible = true;
}

void ViewManager::Hide() {
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->Hide();
    }
    _visible = false;
}
