#include "views/ViewContainer.h"

CORVANE_IMPLEMENT_CLASS(ViewContainer, "VICO", ViewManager);

ViewContainer::ViewContainer() = default;

ViewContainer::~ViewContainer() = default;

void ViewContainer::OnLoad() {
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->OnLoad();
    }
}
