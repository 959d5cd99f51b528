/*
 * Shows the hint by passing its fade-in time to the inherited ShowFadingIn.
 */
#include "views/HintWindowBase.h"

CORVANE_IMPLEMENT_CLASS(HintWindowBase, "HIWB", TextWindow);

HintWindowBase::HintWindowBase() = default;

HintWindowBase::~HintWindowBase() = default;

void HintWindowBase::Show() {
    ShowFadingIn(kFadeInSec);
}
