#include "views/BaseInventoryView.h"

#include "views/BasePlayScreenView.h"

CORVANE_IMPLEMENT_CLASS(BaseInventoryView, "BIRV", ViewManager);

BaseInventoryView::BaseInventoryView() = default;

BaseInventoryView::~BaseInventoryView() = default;

void BaseInventoryView::Show() {
    ViewManager::Show();
    if (BasePlayScreenView* screen = BasePlayScreenView::Instance()) {
        screen->SetQuestPanelShown(true);
    }
}

void BaseInventoryView::Hide() {
    ViewManager::Hide();
    _keepOpen = false;
    if (BasePlayScreenView* screen = BasePlayScreenView::Instance()) {
        screen->SetQuestPanelShown(false);
    }
}
