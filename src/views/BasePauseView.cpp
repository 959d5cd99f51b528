#include "views/BasePauseView.h"

#include "managers/GameMessages.h"

CORVANE_IMPLEMENT_CLASS(BasePauseView, "BPDV", ViewContainer);

BasePauseView::BasePauseView() = default;

BasePauseView::~BasePauseView() = default;

void BasePauseView::OnActivate() {
    LoadHidden(kWindowName);
}

void BasePauseView::HandleMessage(const Ptr<Messaging::Message>& message) {
    // The input manager asks every frame: act on changes only, so the
    // windows' textures are not handed back and forth each frame.
    if (message->CheckId(W2DGameFeature::ShowPauseScreen::MessageId)) {
        if (!_paused) {
            _paused = true;
            Show();
        }
    } else if (message->CheckId(W2DGameFeature::HidePauseScreen::MessageId)) {
        if (_paused) {
            _paused = false;
            Hide();
        }
    }
}
