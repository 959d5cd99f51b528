/*
 * Swaps the play screen between its normal state and the secondary panel. Show and Hide change the
 * bar buttons, edge lights and scroll lock around the plain view's own show and hide, and _shown
 * records which state holds. GiveHint relies on that flag and passes a hint on to a hot spot of
 * the level.
 */
#include "views/CorvaneSecondaryInventoryView.h"

#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "managers/GameMessages.h"
#include "ui/Canvas.h"
#include "ui/Window.h"
#include "views/BasePlayScreenButtons.h"
#include "views/BasePlayScreenView.h"
#include "w2d/PeepingManagerBase.h"

CORVANE_IMPLEMENT_CLASS(CorvaneSecondaryInventoryView, "CSCV", BasePartsInventoryView);

CorvaneSecondaryInventoryView::CorvaneSecondaryInventoryView() = default;

CorvaneSecondaryInventoryView::~CorvaneSecondaryInventoryView() = default;

void CorvaneSecondaryInventoryView::SetBarButtons(bool on) {
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    const Ptr<Window> buttons = screen != nullptr ? screen->FindWindow("buttons") : Ptr<Window>();
    if (!buttons.IsValid() || !buttons->GetRootCanvas().IsValid()) {
        return;
    }
    const char* const names[] = {"inventory", "parts", "task"};
    for (const char* name : names) {
        // Each button is looked up by itself, so a layout lacking one still has the others
        // switched.
        if (const Ptr<Element> button = buttons->GetRootCanvas()->FindChild(name)) {
            button->SetEnabled(on);
        }
    }
    for (const char* name : names) {
        if (const Ptr<Element> button = buttons->GetRootCanvas()->FindChild(name)) {
            button->SetVisible(on);
        }
    }
}

void CorvaneSecondaryInventoryView::Show() {
    // Calls the plain view directly, passing over the parts panel's own Show; Hide does the same
    // at its end.
    ViewManager::Show();
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    if (screen != nullptr) {
        screen->ShowLights(false, false);
    }
    if (PeepingManagerBase* peeping = PeepingManagerBase::Instance()) {
        peeping->SetScrollLocked(true);
    }
    SetBarButtons(false);
    if (!_windows.IsEmpty() && _windows[0].IsValid()) {
        _windows[0]->SetLayer(kSecondaryWindowOrder);
    }
    if (screen != nullptr) {
        if (const Ptr<Window> own = screen->FindWindow(BasePlayScreenView::kWindowName)) {
            own->SetLayer(kSecondaryWindowOrder);
        }
    }
    _shown = true;
}

void CorvaneSecondaryInventoryView::Hide() {
    // The buttons and lights come back even if the panel was never shown; only the scroll lock
    // depends on _shown, which must therefore stay set until that test is done.
    SetBarButtons(true);
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    if (screen != nullptr) {
        screen->ShowLights(true, true);
    }
    // Only the lock this panel took is let go: another panel may hold one.
    if (_shown) {
        if (PeepingManagerBase* peeping = PeepingManagerBase::Instance()) {
            peeping->SetScrollLocked(false);
        }
    }
    if (screen != nullptr && screen->GetButtonBar().IsValid()) {
        screen->GetButtonBar()->LeaveSecondaryMode();
    }
    _shown = false;
    ViewManager::Hide();
}

bool CorvaneSecondaryInventoryView::GiveHint(const Ptr<W2DGameFeature::Hint>& /*message*/) {
    if (!_shown || IsHiddenByNameGameLeading() || !EntityManager::HasInstance()) {
        return false;
    }
    for (const Ptr<Game::Entity>& spot : EntityManager::Instance()->GetEntitiesByCategory("HotSpot")) {
        // The attribute's presence is tested before it is read; a spot without it counts as
        // disabled. The order of the category's list decides which enabled spot is first.
        if (!spot.IsValid() || !spot->HasAttr(Attr::W2DEnabled) || !spot->GetBool(Attr::W2DEnabled)) {
            continue;
        }
        // The spot gets a new hint message, not the one passed in, and the answer is true once it
        // is sent, whatever the spot does with it.
        Ptr<W2DGameFeature::Hint> hint = W2DGameFeature::Hint::Create();
        hint->flag = true;
        spot->GetDispatcher()->HandleMessage(hint.Cast<Messaging::Message>());
        // A spot without a Guid clears the record, so no earlier spot is mistaken for the last one
        // hinted.
        _lastHintedSpot = spot->HasAttr(Attr::Guid) ? spot->GetGuid(Attr::Guid) : Util::Guid();
        return true;
    }
    return false;
}
