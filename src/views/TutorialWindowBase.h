#pragma once

#include "views/TextWindow.h"

// The tutorial note (window type "Tutorial"): it fades in like a hint and
// never holds the game's input, so the player can follow what it says.
class TutorialWindowBase : public TextWindow {
    CORVANE_DECLARE_CLASS(TutorialWindowBase);

public:
    TutorialWindowBase();

    void Show() override;

protected:
    ~TutorialWindowBase() override;
};

CORVANE_REGISTER_CLASS(TutorialWindowBase);
