#pragma once

#include "views/HeroWindowBase.h"

// The hero's line (window type "Hero").
class HeroWindow : public HeroWindowBase {
    CORVANE_DECLARE_CLASS(HeroWindow);

public:
    HeroWindow();

protected:
    ~HeroWindow() override;
};

CORVANE_REGISTER_CLASS(HeroWindow);
