/*
 * Takes all its behaviour from TextWindow and adds only its own class.
 */
#include "views/DreamWindow.h"

CORVANE_IMPLEMENT_CLASS(DreamWindow, "DRWW", TextWindow);

DreamWindow::DreamWindow() = default;

DreamWindow::~DreamWindow() = default;
