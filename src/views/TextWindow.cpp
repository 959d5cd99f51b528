/*
 * Supplies the plain message window and a fade-in that derived windows can call in place of the
 * ordinary Show.
 */
#include "views/TextWindow.h"

#include "ui/Canvas.h"
#include "ui/UIAnimator.h"
#include "ui/Window.h"

CORVANE_IMPLEMENT_CLASS(TextWindow, "TEWW", BaseTextWindow);

TextWindow::TextWindow() = default;

TextWindow::~TextWindow() = default;

void TextWindow::ShowFadingIn(float seconds) {
    const Ptr<Canvas> root = _window ? _window->GetRootCanvas() : Ptr<Canvas>();
    const Math::float4 transparent(1.0f, 1.0f, 1.0f, 0.0f);
    // Made transparent before the window shows, so that it does not appear opaque ahead of the
    // fade. Without a window or root canvas only the plain Show remains.
    if (root) {
        root->SetColorWithChildAlpha(transparent);
    }
    BaseTextWindow::Show();
    if (root) {
        Ptr<UIAnimator> fade = UIAnimator::Create();
        fade->StartColor(transparent, Math::float4(1.0f, 1.0f, 1.0f, 1.0f), seconds);
        fade->SetAlphaFade(true);
        root->SetAnimator(fade);
    }
}
