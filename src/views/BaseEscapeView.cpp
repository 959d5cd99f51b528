#include "views/BaseEscapeView.h"

CORVANE_IMPLEMENT_CLASS(BaseEscapeView, "ESCP", ViewContainer);

BaseEscapeView::BaseEscapeView() = default;

BaseEscapeView::~BaseEscapeView() = default;

void BaseEscapeView::OnActivate() {
    LoadHidden(kWindowName);
}
