#include "views/AfterGameView.h"

CORVANE_IMPLEMENT_CLASS(AfterGameView, "AFGA", ViewContainer);

AfterGameView::AfterGameView() = default;

AfterGameView::~AfterGameView() = default;

void AfterGameView::OnActivate() {
    LoadHidden(kWindowName);
}
