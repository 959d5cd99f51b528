#include "views/BasePartsInventoryView.h"

#include "views/BasePlayScreenView.h"

CORVANE_IMPLEMENT_CLASS(BasePartsInventoryView, "BPIN", ViewManager);

BasePartsInventoryView::BasePartsInventoryView() = default;

BasePartsInventoryView::~BasePartsInventoryView() = default;

void BasePartsInventoryView::Show() {
    ViewManager::Show();
    if (BasePlayScreenView* screen = BasePlayScreenView::Instance()) {
        screen->SetPartsPanelShown(true);
    }
}

void BasePartsInventoryView::Hide() {
    ViewManager::Hide();
    _keepOpen = false;
    if (BasePlayScreenView* screen = BasePlayScreenView::Instance()) {
        screen->SetPartsPanelShown(false);
    }
}
