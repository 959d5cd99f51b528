#pragma once

#include "views/TextWindow.h"

// The window of the dream texts.
class DreamWindow : public TextWindow {
    CORVANE_DECLARE_CLASS(DreamWindow);

public:
    DreamWindow();

protected:
    ~DreamWindow() override;
};

CORVANE_REGISTER_CLASS(DreamWindow);
