/*
 * Runs the loading screen as a small state machine around one held load-finished message. "Load"
 * sends that message off not ready and shows the windows, "Clean" marks it ready, and OnFrame
 * polls it until the report is in. The report drops the message and starts a timed fade, whose end
 * hides the windows and restores the picture for the next switch. Whether a message is held also
 * decides, frame by frame, whether the player's input is captured.
 */
#include "views/BaseLoadingView.h"

#include "foundation/core/Debug.h"
#include "foundation/util/Guid.h"
#include "game/GameTimeSource.h"
#include "graphics/GetCurrentDisplayMode.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Keyboard.h"
#include "graphics/input/Mouse.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "managers/TextsManagerBase.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/LoadFinished.h"
#include "ui/Text.h"
#include "ui/UIManager.h"
#include "ui/Window.h"

CORVANE_IMPLEMENT_CLASS(BaseLoadingView, "BLDV", ViewContainer);

namespace {

constexpr float kBaseLoadingViewWidth = 1024.0f;
constexpr float kBaseLoadingViewHeight = 768.0f;
constexpr uint32_t kBaseLoadingViewCaptionAlign = 10;

// The configured size counts only when both attributes exist. With game_width alone the result is
// 1024 by 768, not the configured width paired with a default height.
Math::float2 BaseLoadingViewScreenSize() {
    const ConfigManager* config = ConfigManager::HasInstance() ? ConfigManager::Instance() : nullptr;
    if (config != nullptr && config->IsLoaded() && config->HasConfig("game") && config->HasAttr("game", "game_width") &&
        config->HasAttr("game", "game_height")) {
        return Math::float2(config->GetFloat("game", "game_width"), config->GetFloat("game", "game_height"));
    }
    return Math::float2(kBaseLoadingViewWidth, kBaseLoadingViewHeight);
}

void BaseLoadingViewShowWindows(bool show) {
    if (UIManager* manager = UIManager::Instance()) {
        if (show) {
            manager->ShowLoadScreen();
        } else {
            manager->HideLoadScreen();
        }
    }
}

} // namespace

BaseLoadingView::BaseLoadingView() = default;

BaseLoadingView::~BaseLoadingView() = default;

void BaseLoadingView::LoadWindows() {
    ViewContainer::LoadWindows();
}

void BaseLoadingView::OnActivate() {
    ViewContainer::OnActivate();
    if (UIManager* manager = UIManager::Instance()) {
        for (int i = 0; i < _ownWindows.Size(); i++) {
            manager->AttachLoadScreenWindow(_ownWindows[i]);
        }
    }
    // Up from start-up until the first level has been shown.
    HoldLoadFinished(true);

    const Ptr<Element> root = LoadingRoot();
    if (root.IsValid()) {
        const Math::float2 size = BaseLoadingViewScreenSize();
        const Math::float2 centre(size.x() * 0.5f, size.y() * 0.5f);
        // Indexing window 0 needs no check here, because LoadingRoot returns a root only when that
        // window exists.
        const int baseOrder = _ownWindows[0]->GetLayer();

        _background = Element::Create();
        _background->SetPosition(centre);
        _background->SetSize(size);
        _background->SetTextureName(kBackgroundTexture);
        _background->SetLayer(baseOrder);
        _background->SetColor(Math::float4(0.7f, 0.7f, 0.7f, 1.0f));
        // The full picture is the fallback: CropBackground leaves this rectangle alone when there
        // is no graphics interface or the display mode has no size.
        _background->SetUVRect(Math::float4(0.0f, 0.0f, 1.0f, 1.0f));
        CropBackground();
        root->AttachChild(_background);

        const Util::Guid captionId = Util::Guid::FromStringStatic(kCaptionTextId);
        Util::String font;
        Util::String text;
        if (TextsManagerBase::HasInstance()) {
            font = TextsManagerBase::Instance()->GetFont(captionId);
            text = TextsManagerBase::Instance()->GetText(captionId);
        }
        _caption = Text::Create();
        // Without a texts manager both strings stay empty, and the caption is created with the
        // "default" font and no text.
        _caption->SetFontName(font.IsEmpty() ? Util::String("default") : font);
        _caption->SetPosition(centre);
        _caption->SetColor(Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
        _caption->SetSize(size);
        _caption->SetAlign(kBaseLoadingViewCaptionAlign);
        _caption->SetText(text);
        _caption->SetLayer(baseOrder + kCaptionOrderAbove);
        root->AttachChild(_caption.Cast<Element>());
    }
    Hide();
}

void BaseLoadingView::OnDeactivate() {
    // OnFrame is what normally gives the captures back, so a view that stops running has to end
    // them itself.
    HoldPlayerInput(false);
    const Ptr<Element> root = LoadingRoot();
    if (_background.IsValid()) {
        // The element is detached only if it still hangs under this root. This precedes the base
        // class call because LoadingRoot needs the view's window.
        if (root.IsValid() && _background->GetParent() == root) {
            root->RemoveChild(_background);
        }
        _background = nullptr;
    }
    if (_caption.IsValid()) {
        if (root.IsValid() && _caption->GetParent() == root) {
            root->RemoveChild(_caption.Cast<Element>());
        }
        _caption = nullptr;
    }
    ViewContainer::OnDeactivate();
}

// Progress and task messages are only printed; they change neither _progress nor the screen.
void BaseLoadingView::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::ShowLoadProgress::MessageId)) {
        Core::Printf("OnShowLoadPriogress(\"%.2f\");\n",
                     static_cast<double>(message.Cast<W2DGameFeature::ShowLoadProgress>()->progress));
    } else if (message->CheckId(W2DGameFeature::ShowLoadTask::MessageId)) {
        Core::Printf("OnShowLoadTask(\"%s\");\n", message.Cast<W2DGameFeature::ShowLoadTask>()->task.AsCharPtr());
    } else if (message->CheckId(W2DGameFeature::ShowLoadScreen::MessageId)) {
        OnShowLoadScreen(message.Cast<W2DGameFeature::ShowLoadScreen>()->mode);
    } else if (message->CheckId(W2DGameFeature::HideLoadScreen::MessageId)) {
        OnHideLoadScreen();
    }
}

void BaseLoadingView::SetProgress(float progress) {
    // Caps at the top only: with a maximum of 1.0, 1.5 becomes 1.0, while a negative value is
    // stored unchanged.
    _progress = progress < _maxProgress ? progress : _maxProgress;
}

bool BaseLoadingView::IsLoadScreenActive() const {
    // Turns false once OnFrame has taken the report, so it is already false during the fade, while
    // the picture is still up.
    return _loadFinished.IsValid();
}

void BaseLoadingView::OnShowLoadScreen(const Util::String& command) {
    if (command == "Load") {
        if (_loadFinished.IsValid() && !_loadFinished->GetFinished()) {
            // The renderer keeps the message it holds until it reports on it
            // and ignores any other meanwhile, so a fresh one would never be
            // answered: the held one waits for this switch's "Clean" instead.
            _loadFinished->SetHandled(false);
            // Setting handled again does not count as a report, because LoadReported also wants
            // finished, which is still false here.
            _loadFinished->SetReady(false);
            _loadFinished->SetHandled(true);
        } else {
            // Reached with no message held, or with one that is finished but not yet seen by
            // OnFrame. Replacing the latter keeps the old report from starting a fade over the new
            // switch.
            HoldLoadFinished(false);
        }
        // Repeated at each "Load", since the display mode may have changed since activation.
        CropBackground();
        BaseLoadingViewShowWindows(true);
        _visible = true;
        HoldPlayerInput(true);
    } else if (command == "Clean") {
        // Only valid between a "Load" and its report; a stray one is ignored.
        if (_loadFinished.IsValid()) {
            _loadFinished->SetHandled(false);
            _loadFinished->SetReady(true);
            _loadFinished->SetHandled(true);
        }
    }
}

// Also ends the fade. It leaves the held message alone, so a HideLoadScreen message by itself does
// not give input back.
void BaseLoadingView::OnHideLoadScreen() {
    BaseLoadingViewShowWindows(false);
    _visible = false;
}

void BaseLoadingView::OnFrame() {
    if (LoadReported()) {
        _fading = true;
        ReleaseLoadFinished();
    }
    // Follows the release above, so the player gets input back in the frame the fade starts, not
    // when it ends.
    HoldPlayerInput(IsLoadScreenActive());
    if (!_fading) {
        return;
    }
    const Ptr<Element> root = LoadingRoot();
    const Ptr<Element> switchElement = root.IsValid() ? root->FindChild("switch") : Ptr<Element>();
    if (_caption.IsValid()) {
        if (switchElement.IsValid()) {
            switchElement->SetVisible(false);
        }
        _caption->SetVisible(false);
    }
    _fadeTime += FrameTime();
    // Clamped so the alpha cannot drop below zero. With a duration of 0.3, a time of 0.15 gives
    // alpha 0.5; 0.25 plus a 0.1 frame is cut to 0.3, gives alpha 0 and finishes the fade in this
    // same frame.
    if (_fadeTime > _fadeDuration) {
        _fadeTime = _fadeDuration;
    }
    if (_background.IsValid()) {
        _background->SetColor(Math::float4(1.0f, 1.0f, 1.0f, 1.0f - _fadeTime / _fadeDuration));
    }
    if (_fadeTime >= _fadeDuration) {
        _fadeTime = 0.0f;
        _fading = false;
        if (_background.IsValid()) {
            // Back to the dimmed, opaque look, with caption and "switch" visible again; otherwise
            // the next "Load" would show a transparent picture.
            _background->SetColor(Math::float4(0.7f, 0.7f, 0.7f, 1.0f));
        }
        if (_caption.IsValid()) {
            if (switchElement.IsValid()) {
                switchElement->SetVisible(true);
            }
            _caption->SetVisible(true);
        }
        OnHideLoadScreen();
    }
}

void BaseLoadingView::HoldLoadFinished(bool clean) {
    Ptr<CoreUI::LoadFinished> message = CoreUI::LoadFinished::Create();
    message->SetFinished(false);
    message->SetReady(clean);
    _loadFinished = message;
    if (Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance()) {
        graphics->Send(message.Cast<Messaging::Message>());
    }
}

void BaseLoadingView::ReleaseLoadFinished() {
    _loadFinished = nullptr;
}

void BaseLoadingView::HoldPlayerInput(bool hold) {
    Input::InputServer* server = Input::InputServer::Instance();
    if (server == nullptr || !server->IsOpen()) {
        return;
    }
    if (!hold) {
        // The two devices are created together, so checking the mouse covers the keyboard as well.
        if (_inputSinkMouse.IsValid()) {
            _inputSinkMouse->EndCapture();
            _inputSinkKeyboard->EndCapture();
        }
        return;
    }
    if (!_inputSinkMouse.IsValid()) {
        _inputSinkMouse = Input::Mouse::Create();
        _inputSinkKeyboard = Input::Keyboard::Create();
    }
    // Taking a capture resets the default devices: a button held as the
    // screen goes up is let go, never released into the next level.
    if (server->GetMouseCaptureHandler() != _inputSinkMouse.Cast<Input::InputHandler>()) {
        _inputSinkMouse->BeginCapture();
    }
    if (server->GetKeyboardCaptureHandler() != _inputSinkKeyboard.Cast<Input::InputHandler>()) {
        _inputSinkKeyboard->BeginCapture();
    }
}

bool BaseLoadingView::LoadReported() const {
    return _loadFinished.IsValid() && _loadFinished->Handled() && _loadFinished->GetFinished();
}

void BaseLoadingView::CropBackground() {
    if (!_background.IsValid()) {
        return;
    }
    Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance();
    if (graphics == nullptr) {
        return;
    }
    Ptr<Graphics::GetCurrentDisplayMode> query = Graphics::GetCurrentDisplayMode::Create();
    // The mode is read from the query right afterwards, so the call has to wait for the answer.
    graphics->SendWait(query.Cast<Messaging::Message>());
    const CoreGraphics::DisplayMode& mode = query->GetDisplayMode();
    if (mode.GetWidth() <= 0 || mode.GetHeight() <= 0) {
        return;
    }
    // Margins become fractions of the picture, taken equally from both sides: a border of 128 in a
    // width of 1280 gives u = 0.1, so the picture is sampled from 0.1 to 0.9. The cast keeps the
    // division in floating point.
    const float u = mode.GetBorderX() / static_cast<float>(mode.GetWidth());
    const float v = mode.GetBorderY() / static_cast<float>(mode.GetHeight());
    _background->SetUVRect(Math::float4(u, v, 1.0f - u, 1.0f - v));
}

Ptr<Element> BaseLoadingView::LoadingRoot() const {
    if (_ownWindows.IsEmpty() || !_ownWindows[0].IsValid()) {
        return nullptr;
    }
    return _ownWindows[0]->GetRootCanvas().Cast<Element>();
}

double BaseLoadingView::Now() {
    return GameTimeSource::HasInstance() ? GameTimeSource::Instance()->GetTime() : 0.0;
}

float BaseLoadingView::FrameTime() {
    return GameTimeSource::HasInstance() ? static_cast<float>(GameTimeSource::Instance()->GetFrameTime()) : 0.0f;
}
