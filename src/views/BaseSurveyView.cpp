/*
 * Lays a modal survey over the scene: showing it takes the scene's input away and attaches a
 * dimmed background ordered below the survey's window, and hiding it reverses both. Activation
 * ends hidden. A left press on "ok" has the interface manager hide the survey and then requests
 * the exit state.
 */
#include "views/BaseSurveyView.h"

#include "game/ApplicationSeams.h"
#include "ui/Element.h"
#include "ui/UIEvent.h"
#include "views/InterfaceManagerBase.h"

CORVANE_IMPLEMENT_CLASS(BaseSurveyView, "SURV", ViewContainer);

BaseSurveyView::BaseSurveyView() = default;

BaseSurveyView::~BaseSurveyView() = default;

void BaseSurveyView::OnActivate() {
    ViewContainer::OnActivate();
    DimmedBackground::AdoptWindows(*this, kWindowOrder);
    DimmedBackground::RequireElement(*this, "ok");
    _background.Create(kBackgroundOrder);
    Hide();
}

void BaseSurveyView::OnDeactivate() {
    ViewContainer::OnDeactivate();
    _background.Drop();
}

void BaseSurveyView::Show() {
    ViewContainer::Show();
    DimmedBackground::SetSceneInput(false);
    _background.Attach();
}

void BaseSurveyView::Hide() {
    ViewContainer::Hide();
    DimmedBackground::SetSceneInput(true);
    _background.Remove();
}

void BaseSurveyView::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(UIEvent::MessageId)) {
        return;
    }
    const UIEvent& event = *message.Cast<UIEvent>();
    if (event.GetType() != UIEvent::kButtonDown || event.GetButton() != 0 || !event.GetElement().IsValid() ||
        event.GetElement()->GetName() != "ok") {
        return;
    }
    if (InterfaceManagerBase* interfaces = InterfaceManagerBase::Instance()) {
        interfaces->HideSurvey();
    }
    // The request callback may be unset, as the interface manager may be absent; either step is
    // then skipped and the other still runs.
    if (const auto& requestState = Game::Application().requestState) {
        requestState(kExitState);
    }
}
