#include "views/BasePartsInventoryView.h"

#include "db/Reader.h"
#include "managers/GameMessages.h"
#include "ui/Element.h"
#include "ui/Text.h"
#include "views/BasePlayScreenView.h"

#include <algorithm>
#include <cmath>

CORVANE_IMPLEMENT_CLASS(BasePartsInventoryView, "BPIN", ViewManager);

BasePartsInventoryView::BasePartsInventoryView() = default;

BasePartsInventoryView::~BasePartsInventoryView() = default;

void BasePartsInventoryView::HandleMessage(const Ptr<Messaging::Message>& message) {
    ViewManager::HandleMessage(message);
}

void BasePartsInventoryView::OnActivate() {
    ViewManager::OnActivate();
}

void BasePartsInventoryView::OnDeactivate() {
    ViewManager::OnDeactivate();
}

void BasePartsInventoryView::OnFrame() {
    ViewManager::OnFrame();
}

void BasePartsInventoryView::OnLoad() {}

void BasePartsInventoryView::OnSave() {}

void BasePartsInventoryView::OnReset() {}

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

void BasePartsInventoryView::DisableInput() {
    ViewManager::DisableInput();
}

void BasePartsInventoryView::AttachToInventoryManager() {}

void BasePartsInventoryView::AddCompletedItem(const Ptr<W2DGameFeature::StartAddingItemToInventoryMsg>&) {}

Ptr<Element> BasePartsInventoryView::CreateModelElement(const Util::String&) {
    return nullptr;
}

void BasePartsInventoryView::OnHotSpotFeeded(const Ptr<W2DGameFeature::HotSpotFeeded>&) {}

Math::float2 BasePartsInventoryView::GetElementPosition(const Util::String&, bool) const {
    return Math::float2(0.0f, 0.0f);
}

void BasePartsInventoryView::StartItemFlight(const Ptr<W2DGameFeature::StartAddingItemToInventoryMsg>&) {}

void BasePartsInventoryView::UpdateCompletedItems() {}

void BasePartsInventoryView::UpdateFlight(int32_t) {}

bool BasePartsInventoryView::GiveHint(const Ptr<W2DGameFeature::Hint>&) {
    return false;
}

float BasePartsInventoryView::ComputeFlightDuration(float x0, float y0, float x1, float y1) {
    const float distance = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    return std::clamp(distance / 80.0f * 0.2f, kFlightMinSec, kFlightMaxSec);
}

Util::String BasePartsInventoryView::GetPictureSetName(const Util::String& pictureName) {
    return pictureName;
}

bool BasePartsInventoryView::IsMouseOverPanelArea() const {
    return false;
}

int32_t BasePartsInventoryView::FindSlot(const Util::String&) const {
    return -1;
}

Ptr<Element> BasePartsInventoryView::Canvas() const {
    return nullptr;
}

void BasePartsInventoryView::SetupTooltip() {}
void BasePartsInventoryView::UpdateTooltip() {}
void BasePartsInventoryView::UpdatePartRecords() {}
void BasePartsInventoryView::CheckSetCompletion(const Util::String&) {}
bool BasePartsInventoryView::AreAllPartsFound(const Util::String&) const {
    return false;
}
void BasePartsInventoryView::RemoveSetElements(const Util::String&) {}
void BasePartsInventoryView::CompleteSet(const Util::String&) {}
bool BasePartsInventoryView::RemoveFromCanvas(const Ptr<Element>&) {
    return false;
}
void BasePartsInventoryView::RemoveRecordElements(const PartRecord&) {}
void BasePartsInventoryView::ClearPictures() {}
void BasePartsInventoryView::RemoveAllPictures() {}
void BasePartsInventoryView::LoadPictures() {}
Util::Array<Ptr<Element>> BasePartsInventoryView::CreatePictureElements(const Ptr<Db::Reader>&) {
    return {};
}
void BasePartsInventoryView::RefreshItems() {}
BasePartsInventoryView::CompletedItemRecord BasePartsInventoryView::CreateCompletedItemElement(const Ptr<Db::Reader>&) {
    return {};
}
void BasePartsInventoryView::BuildSlotIndex() {}
void BasePartsInventoryView::UpdateFoundMarkers() {}
void BasePartsInventoryView::HideFoundMarkers() {}
void BasePartsInventoryView::RestoreHeldParts() {}
void BasePartsInventoryView::BuildGroup(const Util::String&) {}
void BasePartsInventoryView::CloseBySlide() {}
void BasePartsInventoryView::SetBarButtonsEnabled(bool) {}
void BasePartsInventoryView::PlaceCanvas(const Math::float2&, const Math::float2&) {}
