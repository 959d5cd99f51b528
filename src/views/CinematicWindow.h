#pragma once

#include "views/TextWindow.h"

// A cinematic caption window. The manager shows "Cinematic" texts in a plain
// TextWindow; this class stays registered for layouts and code that name it.
class CinematicWindow : public TextWindow {
    CORVANE_DECLARE_CLASS(CinematicWindow);

public:
    CinematicWindow();

protected:
    ~CinematicWindow() override;
};

CORVANE_REGISTER_CLASS(CinematicWindow);
