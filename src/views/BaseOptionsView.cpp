#include "views/BaseOptionsView.h"

CORVANE_IMPLEMENT_CLASS(BaseOptionsView, "OPTV", ViewContainer);

BaseOptionsView::BaseOptionsView() = default;

BaseOptionsView::~BaseOptionsView() = default;

void BaseOptionsView::OnActivate() {
    LoadHidden(kWindowName);
}
