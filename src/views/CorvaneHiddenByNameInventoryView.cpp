#include "views/CorvaneHiddenByNameInventoryView.h"

CORVANE_IMPLEMENT_CLASS(CorvaneHiddenByNameInventoryView, "CHNV", BasePartsInventoryView);

CorvaneHiddenByNameInventoryView::CorvaneHiddenByNameInventoryView() = default;

CorvaneHiddenByNameInventoryView::~CorvaneHiddenByNameInventoryView() = default;

void CorvaneHiddenByNameInventoryView::Show() {
    ViewManager::Show();
}

void CorvaneHiddenByNameInventoryView::Hide() {
    ViewManager::Hide();
}
