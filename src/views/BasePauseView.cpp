/*
 * Freezes the game while a pause is held and lets it run on afterwards. The show and hide messages
 * both end in SetPaused, which switches scene input, time sources, triggers, sounds, interface
 * input and the pause windows together, and keeps _paused so that only real changes get through.
 * OnActivate puts a dimmer and a caption on the root canvas of the first own window; OnDeactivate
 * ends a held pause before it drops them. A view without a layout skips that setup, and SetPaused
 * still works there because it touches neither element.
 */
#include "views/BasePauseView.h"

#include "foundation/core/Debug.h"
#include "foundation/util/Guid.h"
#include "game/Win32TimeManager.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "managers/TextsManagerBase.h"
#include "script/TriggersManager.h"
#include "ui/Canvas.h"
#include "ui/EQuad.h"
#include "ui/Text.h"
#include "ui/UIManager.h"
#include "ui/Window.h"
#include "views/DimmedBackground.h"

CORVANE_IMPLEMENT_CLASS(BasePauseView, "BPDV", ViewContainer);

namespace {

const Math::float2 kPauseViewCentre(Element::kScreenWidth / 2.0f, Element::kScreenHeight / 2.0f);
const Math::float2 kPauseViewSize(Element::kScreenWidth, Element::kScreenHeight);

} // namespace

BasePauseView::BasePauseView() = default;

BasePauseView::~BasePauseView() = default;

void BasePauseView::OnActivate() {
    ViewContainer::OnActivate();
    // A screen without a layout (as the interface manager's tests make one)
    // pauses the game all the same, without anything to show.
    if (GetLayoutFile().IsEmpty()) {
        return;
    }
    if (_ownWindows.IsEmpty() || !_ownWindows[0]->GetRootCanvas().IsValid()) {
        Core::Error("BasePauseView: layout '%s' has no window!", GetLayoutFile().AsCharPtr());
    }
    // All own windows are registered as pause windows, though only the first one receives the
    // dimmer and the caption.
    if (UIManager* ui = UIManager::Instance()) {
        for (int i = 0; i < _ownWindows.Size(); i++) {
            ui->AttachPauseWindow(_ownWindows[i]);
        }
    }
    _dimmer = EQuad::Create();
    _dimmer->SetName("pause_dimmer");
    _dimmer->SetPosition(kPauseViewCentre);
    _dimmer->SetSize(kPauseViewSize);
    _dimmer->SetLayer(kDimmerOrder);
    _dimmer->SetColor(Math::float4(0.0f, 0.0f, 0.0f, kDimmerOpacity));
    _dimmer->SetUVRect(Math::float4(0.0f, 0.0f, 1.0f, 1.0f));

    _caption = Text::Create();
    _caption->SetName("pause_caption");
    _caption->SetPosition(kPauseViewCentre);
    _caption->SetColor(Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    _caption->SetSize(kPauseViewSize);
    _caption->SetAlign(kCaptionAlign);
    // The default font stays unless the texts manager names one for the caption's id; an empty
    // name counts as none.
    Util::String font = kDefaultFont;
    if (TextsManagerBase* texts = TextsManagerBase::Instance()) {
        const Util::Guid id = Util::Guid::FromStringStatic(kCaptionTextId);
        _caption->SetText(texts->GetText(id));
        const Util::String named = texts->GetFont(id);
        if (!named.IsEmpty()) {
            font = named;
        }
    }
    _caption->SetFontName(font);
    _caption->SetLayer(kCaptionOrder);
    _caption->SetIgnoreInput(true);
    _dimmer->SetIgnoreInput(true);

    const Ptr<Canvas>& root = _ownWindows[0]->GetRootCanvas();
    root->AttachChild(_caption.Cast<Element>());
    root->AttachChild(_dimmer.Cast<Element>());
    Hide();
}

void BasePauseView::OnDeactivate() {
    // A pause still held ends with the screen: the time sources would stay
    // stopped for whatever runs next.
    SetPaused(false);
    _caption = nullptr;
    _dimmer = nullptr;
    ViewContainer::OnDeactivate();
}

void BasePauseView::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::ShowPauseScreen::MessageId)) {
        SetPaused(true);
    } else if (message->CheckId(W2DGameFeature::HidePauseScreen::MessageId)) {
        SetPaused(false);
    }
}

void BasePauseView::SetPaused(bool paused) {
    // A repeated show message ends here, so the time sources are paused once and a single hide
    // message continues them.
    if (_paused == paused) {
        return;
    }
    DimmedBackground::SetSceneInput(!paused);
    // Each manager is looked up on its own: if one is absent, its step is skipped, the others
    // still switch and the new state is still stored.
    if (Win32TimeManager* time = Win32TimeManager::Instance()) {
        if (paused) {
            time->PauseTimeSources();
        } else {
            time->ContinueTimeSources();
        }
    }
    if (TriggersManager* triggers = TriggersManager::Instance()) {
        triggers->SetPaused(paused);
    }
    if (SoundManager* sounds = SoundManager::Instance()) {
        sounds->PauseAllSounds(paused);
    }
    UIManager* ui = UIManager::Instance();
    if (ui != nullptr) {
        ui->SetInputEnabled(!paused);
        if (paused) {
            ui->ShowPauseWindows();
        } else {
            ui->HidePauseWindows();
        }
    }
    // Stored last, so a call that came back into SetPaused during the steps above would still
    // compare against the old state.
    _paused = paused;
}
