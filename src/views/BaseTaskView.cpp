#include "views/BaseTaskView.h"

CORVANE_IMPLEMENT_CLASS(BaseTaskView, "CTVI", ViewManager);

BaseTaskView::BaseTaskView() = default;

BaseTaskView::~BaseTaskView() = default;
