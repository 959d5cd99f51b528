#pragma once

#include "views/TextWindow.h"

// A hint window: it fades in over 0.2 s and can be dismissed at once.
class HintWindowBase : public TextWindow {
    CORVANE_DECLARE_CLASS(HintWindowBase);

public:
    static constexpr float kFadeInSec = 0.2f;

    HintWindowBase();

    void Show() override;
    bool CanClose() const override { return true; }

protected:
    ~HintWindowBase() override;
};

CORVANE_REGISTER_CLASS(HintWindowBase);
