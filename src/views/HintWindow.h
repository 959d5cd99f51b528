#pragma once

#include "views/HintWindowBase.h"

// The hint window (window type "Hint").
class HintWindow : public HintWindowBase {
    CORVANE_DECLARE_CLASS(HintWindow);

public:
    HintWindow();

protected:
    ~HintWindow() override;
};

CORVANE_REGISTER_CLASS(HintWindow);
