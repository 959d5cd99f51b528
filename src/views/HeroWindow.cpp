/*
 * Takes its slide and input handling unchanged from HeroWindowBase.
 */
#include "views/HeroWindow.h"

CORVANE_IMPLEMENT_CLASS(HeroWindow, "HEWW", HeroWindowBase);

HeroWindow::HeroWindow() = default;

HeroWindow::~HeroWindow() = default;
