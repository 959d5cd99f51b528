#include "views/BaseInventoryView.h"

#include "managers/GameMessages.h"
#include "ui/Element.h"
#include "ui/Text.h"
#include "views/BasePlayScreenView.h"

CORVANE_IMPLEMENT_CLASS(BaseInventoryView, "BIRV", ViewManager);

BaseInventoryView::BaseInventoryView() = default;

BaseInventoryView::~BaseInventoryView() = default;

void BaseInventoryView::HandleMessage(const Ptr<Messaging::Message>& message) {
    ViewManager::HandleMessage(message);
}

void BaseInventoryView::OnActivate() {
    ViewManager::OnActivate();
}

void BaseInventoryView::OnDeactivate() {
    ViewManager::OnDeactivate();
}

void BaseInventoryView::OnFrame() {
    ViewManager::OnFrame();
}

void BaseInventoryView::OnSave() {
    ViewManager::OnSave();
}

void BaseInventoryView::OnReset() {
    ViewManager::OnReset();
}

void BaseInventoryView::Show() {
    ViewManager::Show();
    if (BasePlayScreenView* screen = BasePlayScreenView::Instance()) {
        screen->SetQuestPanelShown(true);
    }
    _shown = true;
}

void BaseInventoryView::Hide() {
    ViewManager::Hide();
    _keepOpen = false;
    if (BasePlayScreenView* screen = BasePlayScreenView::Instance()) {
        screen->SetQuestPanelShown(false);
    }
    _shown = false;
}

void BaseInventoryView::DisableInput() {
    ViewManager::DisableInput();
}

void BaseInventoryView::OnHotSpotFeeded(const Ptr<Messaging::Message>& /*message*/) {}

void BaseInventoryView::ShowHint(const Ptr<W2DGameFeature::Hint>& /*message*/) {}

void BaseInventoryView::OnRemovingItemFromInventory(const Ptr<Messaging::Message>& /*message*/) {}

bool BaseInventoryView::AddItem(const Ptr<Element>& /*element*/, const Util::String& /*tooltip*/) {
    return false;
}

void BaseInventoryView::ShowAddedItem(const Ptr<Element>& /*element*/) {}

Util::Array<Util::String> BaseInventoryView::GetItemNames() const {
    Util::Array<Util::String> names;
    for (const Ptr<Element>& slot : _slots) {
        names.Append(slot->GetName());
    }
    return names;
}

void BaseInventoryView::SetKeepOpen(bool keepOpen) {
    _keepOpen = keepOpen;
    _closeAfterAddArmed = false;
    _closeAfterAddStart = 0.0;
}

Math::float2 BaseInventoryView::GetSlotPosition(const Util::String& /*guid*/, bool /*shown*/) {
    return _slotOrigin;
}
