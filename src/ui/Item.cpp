#include "ui/Item.h"

#include "foundation/messaging/Dispatcher.h"
#include "ui/UIAnimator.h"
#include "ui/UIElementFactory.h"
#include "ui/UIManager.h"
#include "ui/UISeams.h"

CORVANE_IMPLEMENT_CLASS(Item, "UILI", Element);

namespace {
[[maybe_unused]] const bool itemEnteredInRegistry = (Item::RegisterWithElementFactory(), true);
}

Item::Item() {
    _pickable = true;
}

Item::~Item() = default;

void Item::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&Item::RTTI, "Item");
}

void Item::Update() {
    if (_returning && !_animator) {
        if (!_flying) {
            _pickable = false;
            Ptr<UIAnimator> flight = UIAnimator::Create();
            const Math::float2 from = GetPosition();
            flight->StartMove(from.x(), from.y(), _homePosition.x(), _homePosition.y(), kReturnFlightSec);
            SetAnimator(flight);
            _flying = true;
        } else {
            // The element's update dropped the finished flight in the last frame.
            _pickable = true;
            _atHome = true;
            _returning = false;
            _flying = false;
        }
    }
    Element::Update();
}

void Item::OnButton0Down(const Math::float2& position) {
    Element::OnButton0Down(position);
    if (_returning) {
        // The carried picture is drawn at the mouse while the element stays in
        // its slot, so the way home runs inside the panel, where the player
        // sees the item lying: a press there takes it again, as at rest.
        SetAnimator(nullptr);
        _returning = false;
        _flying = false;
        _atHome = true;
        _pickable = true;
    }
    if (!_pickable) {
        return;
    }
    const UI::GameSeams& seams = UI::Seams();
    if (seams.createClicked) {
        PostToUI(seams.createClicked(_guid, true));
    }
    if (seams.setPanelSwitching) {
        seams.setPanelSwitching(true);
    }
    if (seams.hideQuestPanel) {
        seams.hideQuestPanel(false);
    }
}

void Item::ReturnHome() {
    _atHome = false;
    _returning = true;
    const UI::GameSeams& seams = UI::Seams();
    if (seams.createStopDrag) {
        PostToUI(seams.createStopDrag(_guid));
    }
    if (seams.showQuestPanel) {
        seams.showQuestPanel();
    }
}

void Item::PostToUI(const Ptr<Messaging::Message>& message) {
    if (!message) {
        return;
    }
    UIManager* manager = UIManager::Instance();
    if (manager != nullptr && manager->GetEventDispatcher()) {
        manager->GetEventDispatcher()->HandleMessage(message);
    }
}
