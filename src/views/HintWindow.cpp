/*
 * Registers the class and leaves all behaviour to its hint base.
 */
#include "views/HintWindow.h"

CORVANE_IMPLEMENT_CLASS(HintWindow, "HIWW", HintWindowBase);

HintWindow::HintWindow() = default;

HintWindow::~HintWindow() = default;
