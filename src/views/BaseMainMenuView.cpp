#include "views/BaseMainMenuView.h"

CORVANE_IMPLEMENT_CLASS(BaseMainMenuView, "BMMV", ViewContainer);

BaseMainMenuView::BaseMainMenuView() = default;

BaseMainMenuView::~BaseMainMenuView() = default;

void BaseMainMenuView::OnActivate() {
    LoadHidden(kWindowName);
}
