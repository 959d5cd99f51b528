#pragma once

#include "ui/BaseTextWindow.h"

// The message window of every type without a class of its own ("Cinematic",
// "Diary", "Grimoire" and any other title): the framed text as it is.
class TextWindow : public BaseTextWindow {
    CORVANE_DECLARE_CLASS(TextWindow);

public:
    TextWindow();

protected:
    ~TextWindow() override;

    // The fade-in of the hint and tutorial windows: the window shows fully
    // transparent and its root canvas fades to opaque over the time.
    void ShowFadingIn(float seconds);
};

CORVANE_REGISTER_CLASS(TextWindow);
