#pragma once

#include "ui/BaseTextWindow.h"

// The close-up's remark window. Its layout shows without a laid-out text; the
// manager lets a newer message open beside it.
class CloseUpWindow : public BaseTextWindow {
    CORVANE_DECLARE_CLASS(CloseUpWindow);

public:
    CloseUpWindow();

protected:
    ~CloseUpWindow() override;
};

CORVANE_REGISTER_CLASS(CloseUpWindow);
