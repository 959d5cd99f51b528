#include "views/BaseSurveyView.h"

CORVANE_IMPLEMENT_CLASS(BaseSurveyView, "SURV", ViewContainer);

BaseSurveyView::BaseSurveyView() = default;

BaseSurveyView::~BaseSurveyView() = default;

void BaseSurveyView::OnActivate() {
    LoadHidden(kWindowName);
}
