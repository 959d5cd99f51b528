/*
 * Shows the tutorial note with the hint's fade-in time and then gives the mouse back to the game.
 */
#include "views/TutorialWindowBase.h"

#include "gameplay/W2DInputManager.h"
#include "views/HintWindowBase.h"

CORVANE_IMPLEMENT_CLASS(TutorialWindowBase, "HHTW", TextWindow);

TutorialWindowBase::TutorialWindowBase() = default;

TutorialWindowBase::~TutorialWindowBase() = default;

void TutorialWindowBase::Show() {
    ShowFadingIn(HintWindowBase::kFadeInSec);
    // Done after showing, so that false is the value left standing.
    if (W2DInputManager::HasInstance()) {
        W2DInputManager::Instance()->SetMessageWindowHasMouse(false);
    }
}
