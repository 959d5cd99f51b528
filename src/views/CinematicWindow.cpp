/*
 * Registers the caption window under TextWindow, from which all its behaviour comes.
 */
#include "views/CinematicWindow.h"

CORVANE_IMPLEMENT_CLASS(CinematicWindow, "CIWW", TextWindow);

CinematicWindow::CinematicWindow() = default;

CinematicWindow::~CinematicWindow() = default;
