#include "views/BaseCreditsView.h"

CORVANE_IMPLEMENT_CLASS(BaseCreditsView, "BCDV", ViewContainer);

BaseCreditsView::BaseCreditsView() = default;

BaseCreditsView::~BaseCreditsView() = default;

void BaseCreditsView::OnActivate() {
    LoadHidden(kWindowName);
}
