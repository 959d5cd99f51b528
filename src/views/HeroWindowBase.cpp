#include "views/HeroWindowBase.h"

#include "gameplay/W2DInputManager.h"
#include "ui/Canvas.h"
#include "ui/UIAnimator.h"
#include "ui/UIManager.h"
#include "ui/Window.h"
#include "views/InterfaceManagerBase.h"

CORVANE_IMPLEMENT_CLASS(HeroWindowBase, "HEWB", TextWindow);

HeroWindowBase::HeroWindowBase() = default;

HeroWindowBase::~HeroWindowBase() = default;

void HeroWindowBase::SetWorldInputBlocked(bool blocked) {
    if (W2DInputManager::HasInstance()) {
        W2DInputManager::Instance()->SetMessageWindowHasMouse(blocked);
    }
}

void HeroWindowBase::SetUIInputEnabled(bool enabled) {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->SetInputEnabled(enabled);
    }
}

void HeroWindowBase::Show() {
    const Ptr<Canvas> root = _window ? _window->GetRootCanvas() : Ptr<Canvas>();
    const Math::float2 home = _basePosition;
    const Math::float2 start(home.x(), home.y() + kSlideDistance);
    if (root) {
        Ptr<UIAnimator> slide = UIAnimator::Create();
        slide->StartMove(start.x(), start.y(), home.x(), home.y(), kSlideInSec);
        slide->SetBounce(true);
        root->SetAnimator(slide);
    }
    SetWorldInputBlocked(true);
    TextWindow::Show();
    // The slide starts below its home: the window must not flash there first.
    if (root && root->GetAnimator()) {
        root->MoveTo(start);
    }
    SetUIInputEnabled(false);
}

void HeroWindowBase::Hide() {
    if (!IsShown()) {
        return;
    }
    if (_closing) {
        HideNow();
        return;
    }
    if (const Ptr<Canvas> root = _window->GetRootCanvas()) {
        const Math::float2 from = root->GetPosition();
        Ptr<UIAnimator> slide = UIAnimator::Create();
        slide->StartMove(from.x(), from.y(), _basePosition.x(), _basePosition.y() + kSlideDistance, kSlideOutSec);
        root->SetAnimator(slide);
    }
    _closing = true;
    // A line closed during its slide-in held the UI input; a closed line holds nothing.
    SetUIInputEnabled(true);
}

void HeroWindowBase::HideNow() {
    TextWindow::HideNow();
    _closing = false;
}

void HeroWindowBase::Update() {
    // A delayed line comes due while the window is still hidden; the base
    // update opens it.
    if (!IsShown()) {
        TextWindow::Update();
        return;
    }
    const Ptr<Canvas> root = _window->GetRootCanvas();
    const InterfaceManagerBase* screens =
        InterfaceManagerBase::HasInstance() ? InterfaceManagerBase::Instance() : nullptr;
    const bool menuUp = screens != nullptr && (screens->IsEscapeShown() || screens->IsOptionsShown());
    const bool animating = root && root->GetAnimator();
    // The menus stop the game time and with it the slide-out: a closed line
    // would stand half-way over the menus' windows until they close.
    if (_closing && (!animating || menuUp)) {
        HideNow();
    }
    if (root && root->GetAnimator()) {
        if (!_closing) {
            SetWorldInputBlocked(!menuUp);
            SetUIInputEnabled(menuUp);
        }
    } else {
        SetUIInputEnabled(true);
    }
    TextWindow::Update();
}

void HeroWindowBase::OnSave() {
    // A line still sliding out is gone in the saved game.
    if (_closing && IsShown()) {
        HideNow();
    }
    SetUIInputEnabled(true);
    TextWindow::OnSave();
}
