#include "views/ChoosePlayerView.h"

CORVANE_IMPLEMENT_CLASS(ChoosePlayerView, "CHPL", ViewContainer);

ChoosePlayerView::ChoosePlayerView() = default;

ChoosePlayerView::~ChoosePlayerView() = default;

void ChoosePlayerView::OnActivate() {
    LoadHidden(kWindowName);
}
