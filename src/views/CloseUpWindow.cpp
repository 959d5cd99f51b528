/*
 * Registers the remark window under BaseTextWindow, from which all its behaviour comes.
 */
#include "views/CloseUpWindow.h"

CORVANE_IMPLEMENT_CLASS(CloseUpWindow, "CUWW", BaseTextWindow);

CloseUpWindow::CloseUpWindow() = default;

CloseUpWindow::~CloseUpWindow() = default;
