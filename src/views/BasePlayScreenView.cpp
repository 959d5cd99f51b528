#include "views/BasePlayScreenView.h"

CORVANE_IMPLEMENT_CLASS(BasePlayScreenView, "BSPV", ViewContainer);

BasePlayScreenView::BasePlayScreenView() {
    CORVANE_CONSTRUCT_SINGLETON;
}

BasePlayScreenView::~BasePlayScreenView() {
    CORVANE_DESTRUCT_SINGLETON;
}

void BasePlayScreenView::OnActivate() {
    LoadHidden(kWindowName);
}

void BasePlayScreenView::AddPanel(const Util::String& name, const Ptr<ViewManager>& panel) {
    const int index = _panels.FindIndex(name);
    if (index >= 0) {
        _panels.ValueAtIndex(index) = panel;
    } else {
        _panels.Add(name, panel);
    }
    AttachChildView(panel);
}

Ptr<ViewManager> BasePlayScreenView::FindPanel(const Util::String& name) const {
    const int index = _panels.FindIndex(name);
    return index < 0 ? Ptr<ViewManager>() : _panels.ValueAtIndex(index);
}

void BasePlayScreenView::ShowLights(bool left, bool right) {
    _leftLight = left;
    _rightLight = right;
}
