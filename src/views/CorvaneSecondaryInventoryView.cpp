#include "views/CorvaneSecondaryInventoryView.h"

CORVANE_IMPLEMENT_CLASS(CorvaneSecondaryInventoryView, "CSCV", BasePartsInventoryView);

CorvaneSecondaryInventoryView::CorvaneSecondaryInventoryView() = default;

CorvaneSecondaryInventoryView::~CorvaneSecondaryInventoryView() = default;

void CorvaneSecondaryInventoryView::Show() {
    ViewManager::Show();
}

void CorvaneSecondaryInventoryView::Hide() {
    ViewManager::Hide();
}
