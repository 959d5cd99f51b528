#pragma once

#include "views/ViewManager.h"

// The play screen's task panel, opened over the inventory panels.
// TODO: the task list comes with the task panel's own issue; until then it
// is a plain view over its window.
class BaseTaskView : public ViewManager {
    CORVANE_DECLARE_CLASS(BaseTaskView);

public:
    BaseTaskView();

protected:
    ~BaseTaskView() override;
};

CORVANE_REGISTER_CLASS(BaseTaskView);
