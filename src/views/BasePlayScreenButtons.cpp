/*
 * Runs the play screen's button bar: it turns presses on named elements into sounds, panel
 * switches, hint requests and a level change, and it animates the hint recharge and the sliding
 * panel buttons. OnActivate has to come first, because it stores the homes and the fill geometry
 * that later slides and recharges work from. Presses arrive through HandleMessage, while OnFrame
 * ends a finished recharge, opens panels on hover and clears the ready effect. Closing a panel
 * goes through BasePlayScreenView, which calls back into HidePanelButtons, and the view reads
 * _panelButtonsShown to decide whether the buttons must slide up first.
 */
#include "views/BasePlayScreenButtons.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "graphics/GraphicsInterface.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "minigames/MiniGamesManagerBase.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/ParticleElement.h"
#include "ui/SetElementRender.h"
#include "ui/UIAnimator.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"
#include "ui/UISeams.h"
#include "ui/Window.h"
#include "views/BasePlayScreenView.h"
#include "views/InterfaceManagerBase.h"

CORVANE_IMPLEMENT_CLASS(BasePlayScreenButtons, "BVPB", ViewManager);

namespace {

// Draw orders, set in this order at activation; "<name>/text" is the label
// child of the named button.
struct DrawOrder {
    // Either a direct child of the root canvas or, with a slash, a child of such an element; Child
    // splits the two.
    const char* name;
    int order;
};
// The recharge fill at 1060025 lies between the hint button at 1060020 and its label at 1060030,
// so the growing fill covers the button but not the text.
const DrawOrder kDrawOrders[] = {
    {"hint_back", 1060010}, {"hint", 1060020},      {"hint/text", 1060030},    {"hint_fill", 1060025},
    {"hint_frame", 1060040}, {"menu", 1060020},     {"menu/text", 1060030},    {"menu_frame", 1060040},
    {"task", 1060050},       {"inventory", 1070000}, {"inventory/text", 1071000}, {"parts", 1070000},
    {"parts/text", 1071000},
};
// Lower than every entry of kDrawOrders, whose smallest is 1060010, and higher than kWindowOrder
// at 1050000, so the buttons are drawn over this frame.
constexpr int kFrameOrder = 1060000;

// The bottom strips that open a panel when the mouse rests there (pixels,
// bounds included); they share the column x = 510, which the quest strip,
// tested first, takes.
struct Strip {
    float left, right, top, bottom;
    bool Holds(const Math::float2& p) const { return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom; }
};
// A mouse at (600, 740) is inside this strip; at (600, 728) it is one pixel too high.
constexpr Strip kQuestStrip{510.0f, 897.0f, 729.0f, 768.0f};
constexpr Strip kPartsStrip{126.0f, 510.0f, 729.0f, 768.0f};

// The UI draw-record kinds the menu button shows again before the main menu.
const int32_t kShownAgainKinds[] = {1, 4, 3};

} // namespace

BasePlayScreenButtons::BasePlayScreenButtons() = default;

BasePlayScreenButtons::~BasePlayScreenButtons() {
    _readyEffect = nullptr;
    _hintFill = nullptr;
}

// The play screen attaches the window before it calls OnActivate. With no window the result is
// null, which Child passes on to RequireElement as an error.
Ptr<Window> BasePlayScreenButtons::GetWindow() const {
    return _windows.IsEmpty() ? Ptr<Window>() : _windows[0];
}

Ptr<Element> BasePlayScreenButtons::Child(const char* name) const {
    const Util::String path(name);
    // For "hint/text" the slash is at 4: the parent is the 4 characters "hint", the child the 9 -
    // 4 - 1 = 4 characters from index 5, "text".
    const int slash = path.FindStringIndex("/", 0);
    if (slash < 0) {
        return BasePlayScreenView::RequireElement(*this, GetWindow(), path);
    }
    const Ptr<Element> parent = BasePlayScreenView::RequireElement(*this, GetWindow(), path.ExtractRange(0, slash));
    const Util::String childName = path.ExtractRange(slash + 1, path.Length() - slash - 1);
    const Ptr<Element> child = parent->FindChild(childName);
    if (!child.IsValid()) {
        Core::Error("%s: element '%s' of window '%s' has no child '%s'!", GetClassName().AsCharPtr(),
                    parent->GetName().AsCharPtr(), kWindowName, childName.AsCharPtr());
    }
    return child;
}

// The type is checked before the cast, so a layout that gives one of these names to another kind
// of element is reported by name.
Ptr<Button> BasePlayScreenButtons::ButtonChild(const char* name) const {
    const Ptr<Element> element = Child(name);
    if (!element->IsA(Button::RTTI)) {
        Core::Error("%s: element '%s' of window '%s' is no Button!", GetClassName().AsCharPtr(), name, kWindowName);
    }
    return element.Cast<Button>();
}

void BasePlayScreenButtons::OnActivate() {
    Game::Manager::OnActivate();
    const Ptr<Window> window = GetWindow();
    if (!window.IsValid()) {
        Core::Error("%s::OnActivate(): no window '%s'!", GetClassName().AsCharPtr(), kWindowName);
    }
    _hintFill = Child("hint_fill");
    // The recharge animates position, size and texture rectangle, so the resting values are kept
    // here and each recharge is built from them, not from what the last one left.
    _fillPosition = _hintFill->GetPosition();
    _fillUV = _hintFill->GetUVRect();
    _fillSize = _hintFill->GetSize();
    _hintFill->SetVisible(false);
    _hintFill->SetEnabled(false);

    window->SetLayer(kWindowOrder);
    // The homes must be read before SlideOutPanelButtons lowers the elements below; read
    // afterwards, they would be 85 pixels too low and each slide would end in the wrong place.
    _inventoryHome = Child("inventory")->GetPosition();
    _partsHome = Child("parts")->GetPosition();
    _frameHome = Child("buttons_frame")->GetPosition();

    const Ptr<Element> frame = Child("buttons_frame");
    frame->SetLayer(kFrameOrder);
    frame->SetRenderDirty();
    // The panel buttons slide while the bar is hidden too, so they stand
    // where they belong when it shows again.
    for (const char* name : {"inventory", "parts", "buttons_frame"}) {
        Child(name)->SetUpdateWhenHidden(true);
    }
    for (const DrawOrder& entry : kDrawOrders) {
        const Ptr<Element> element = Child(entry.name);
        element->SetLayer(entry.order);
        element->SetRenderDirty();
    }
    // The frames lie over their buttons; the press must reach the buttons.
    Child("hint_frame")->SetIgnoreInput(true);
    Child("menu_frame")->SetIgnoreInput(true);

    // The bar starts with the panel buttons down, matching the initial false of
    // _panelButtonsShown; nothing is animated here.
    SlideOutPanelButtons(true);
}

void BasePlayScreenButtons::OnDeactivate() {
    _readyEffect = nullptr;
    _hintFill = nullptr;
    ViewManager::OnDeactivate();
}

// Without an interface manager nothing can halt the bar. HandleMessage and OnFrame both ask this
// first, so a halted bar also leaves SetHint and SetTask messages unapplied.
bool BasePlayScreenButtons::IsHalted() {
    const InterfaceManagerBase* manager = InterfaceManagerBase::Instance();
    return manager != nullptr && (manager->IsPauseShown() || manager->IsEscapeShown() || manager->IsInputBlocked());
}

bool BasePlayScreenButtons::IsLeftPress(const UIEvent& event) {
    return event.GetType() == UIEvent::kButtonDown && event.GetButton() == 0;
}

// A true result also proves that the UI manager exists, which is why the click handlers may call
// ReleaseCursorElement on it without a test of their own.
bool BasePlayScreenButtons::IsItemCarried() {
    const UIManager* manager = UIManager::Instance();
    return manager != nullptr && manager->HasCursorElement();
}

// UI events are told apart by the name of the element they come from; names other than the five
// below are ignored. The W2DGameFeature messages set which buttons can be used.
void BasePlayScreenButtons::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (IsHalted()) {
        return;
    }
    if (message->CheckId(UIEvent::MessageId)) {
        const UIEvent& event = *message.Cast<UIEvent>();
        // An event need not carry an element, and the name is read from it next.
        if (!event.GetElement().IsValid()) {
            return;
        }
        const Util::String& name = event.GetElement()->GetName();
        if (name == "menu") {
            OnMenuClicked(event);
        } else if (name == "parts") {
            OnPartsClicked(event);
        } else if (name == "inventory") {
            OnInventoryClicked(event);
        } else if (name == "hint") {
            OnHintClicked(event);
        } else if (name == "task") {
            OnTaskClicked(event);
        }
    } else if (message->CheckId(W2DGameFeature::SetHint::MessageId)) {
        const auto& setHint = *message.Cast<W2DGameFeature::SetHint>();
        // A repeated message changes nothing. This matters during a recharge: sending the same
        // enabled state again does not unlock the hint button that StartHintRecharge has disabled.
        if (setHint.visible == _hintVisible && setHint.enabled == _hintEnabled) {
            return;
        }
        _hintVisible = setHint.visible;
        _hintEnabled = setHint.enabled;
        const Ptr<Element> hint = Child("hint");
        hint->SetVisible(_hintVisible);
        hint->SetEnabled(_hintEnabled);
    } else if (message->CheckId(W2DGameFeature::SetTask::MessageId)) {
        Child("task")->SetEnabled(message.Cast<W2DGameFeature::SetTask>()->enabled);
    }
}

// The message is handed straight to the sound manager; without one the effect is silently dropped.
void BasePlayScreenButtons::PlayEffect(const char* sound) {
    SoundManager* manager = SoundManager::Instance();
    if (manager == nullptr) {
        return;
    }
    Ptr<W2DGameFeature::StartEffect> effect = W2DGameFeature::StartEffect::Create();
    effect->sound = sound;
    manager->HandleMessage(effect.Cast<Messaging::Message>());
}

void BasePlayScreenButtons::PlayClickSound() {
    PlayEffect("click_button");
}

void BasePlayScreenButtons::OnMenuClicked(const UIEvent& event) {
    if (!IsLeftPress(event)) {
        return;
    }
    // With an item on the cursor the press just puts the item back; the menu opens on the next
    // press.
    if (IsItemCarried()) {
        UIManager::Instance()->ReleaseCursorElement();
        return;
    }
    if (Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance()) {
        // One message per kind, sent before the level change is requested below.
        for (int32_t kind : kShownAgainKinds) {
            Ptr<CoreUI::SetElementRender> render = CoreUI::SetElementRender::Create();
            render->SetKind(kind);
            render->SetHidden(false);
            graphics->Send(render.Cast<Messaging::Message>());
        }
    }
    PlayClickSound();
    if (BaseGameFeatureUnit* unit = BaseGameFeatureUnit::Instance()) {
        // This asks the game unit for the menu as its next level; the bar itself closes nothing
        // here.
        unit->SetNextLevel(BaseGameFeatureUnit::kMenuLevel);
    }
}

void BasePlayScreenButtons::OnPartsClicked(const UIEvent& event) {
    OnPanelButtonClicked(event, false);
}

void BasePlayScreenButtons::OnInventoryClicked(const UIEvent& event) {
    OnPanelButtonClicked(event, true);
}

// The quest panel's button is the element "inventory", so quest = true holds "inventory" and frees
// "parts", and false does the reverse.
void BasePlayScreenButtons::HoldPanelButton(bool quest) {
    ButtonChild(quest ? "inventory" : "parts")->SetMode(Button::MouseOver);
    ButtonChild(quest ? "parts" : "inventory")->ResetMode();
}

void BasePlayScreenButtons::ReleasePanelButton(bool quest) {
    ButtonChild(quest ? "inventory" : "parts")->ResetMode();
}

// The button works as a toggle. With its panel closed, the press opens it, raising the buttons
// first if they are down; with its panel open, the press closes it and lowers them. A carried item
// is put back instead, after the click sound.
void BasePlayScreenButtons::OnPanelButtonClicked(const UIEvent& event, bool quest) {
    if (!IsLeftPress(event) || !event.GetElement()->IsEnabled()) {
        return;
    }
    PlayClickSound();
    if (IsItemCarried()) {
        UIManager::Instance()->ReleaseCursorElement();
        return;
    }
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    if (screen == nullptr) {
        return;
    }
    const bool shown = quest ? screen->IsQuestPanelShown() : screen->IsPartsPanelShown();
    if (!shown) {
        // Buttons that are down are raised together with the panel, and panel switching is set to
        // true. If they are already up, for example because the other panel is open, the panels
        // just change places and switching is set to false.
        if (!_panelButtonsShown) {
            screen->SetPanelSwitching(true);
            _panelButtonsShown = true;
            SlideInPanelButtons(false);
        } else {
            screen->SetPanelSwitching(false);
        }
        // Goes by way of SetInventoryKind, which hides the panel of the current kind before it
        // shows this one.
        screen->SetInventoryByName(quest ? "Quest" : "Parts");
        HoldPanelButton(quest);
        return;
    }
    // Set before the panel is hidden, so the flag already holds while the hide runs.
    screen->SetPanelSwitching(true);
    if (quest) {
        screen->HideQuestPanel(false);
    } else {
        screen->HidePartsPanel(false);
    }
    ButtonChild("inventory")->ResetMode();
    ButtonChild("parts")->ResetMode();
    // Hiding the panel has already called HidePanelButtons on this bar. SlideOut starts from the
    // element's current position, so starting it again goes on from there.
    SlideOutPanelButtons(false);
    _panelButtonsShown = false;
}

// The hint is a question put to the game: the receiver marks the message as handled if it gave a
// hint, and the recharge starts only then. An unanswered press leaves the button ready for another
// try.
void BasePlayScreenButtons::OnHintClicked(const UIEvent& event) {
    if (!IsLeftPress(event) || !event.GetElement()->IsEnabled()) {
        return;
    }
    PlayEffect("hint");
    Ptr<W2DGameFeature::Hint> hint = W2DGameFeature::Hint::Create();
    hint->flag = false;
    // Cleared before sending, because the test further down reads the receiver's answer from this
    // same message object.
    hint->SetHandled(false);
    // Without an interface manager the play screen is the one to ask.
    if (InterfaceManagerBase* manager = InterfaceManagerBase::Instance()) {
        manager->HandleMessage(hint.Cast<Messaging::Message>());
    } else if (BasePlayScreenView* screen = BasePlayScreenView::Instance()) {
        screen->HandleMessage(hint.Cast<Messaging::Message>());
    }
    if (MiniGamesManagerBase* games = MiniGamesManagerBase::Instance()) {
        // The mini-games hear of the press whether or not a hint was given, since this comes
        // before the test of Handled.
        games->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::HintClicked::Create()));
    }
    if (!hint->Handled()) {
        return;
    }
    const InterfaceManagerBase* manager = InterfaceManagerBase::Instance();
    // The wait is 5 seconds in cheat mode and 45 otherwise, also when there is no interface
    // manager.
    StartHintRecharge(manager != nullptr && manager->IsCheatMode() ? kCheatRechargeSec : kRechargeSec);
}

void BasePlayScreenButtons::OnTaskClicked(const UIEvent& event) {
    if (!IsLeftPress(event) || !event.GetElement()->IsEnabled()) {
        return;
    }
    PlayClickSound();
    if (BasePlayScreenView* screen = BasePlayScreenView::Instance()) {
        // Opening the task panel also disables input on the quest and parts panels.
        screen->ShowTaskPanel(true);
    }
    if (MiniGamesManagerBase* games = MiniGamesManagerBase::Instance()) {
        games->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::TaskClicked::Create()));
    }
}

void BasePlayScreenButtons::StartHintRecharge(float durationSec) {
    const float x = _fillPosition.x();
    const float y = _fillPosition.y();
    const float w = _fillSize.x();
    const float h = _fillSize.y();
    // The fill's centre rises by half its height while it grows, so its
    // bottom edge stays put and the texture is uncovered from the bottom.
    Ptr<UIAnimator> animator = UIAnimator::Create();
    // With y = 700 and h = 40 the centre moves from 720 to 700 while the height goes from 0 to 40:
    // the bottom edge is 720 + 0 at the start and 700 + 20 at the end.
    animator->StartMove(x, y + h / 2.0f, x, y, durationSec);
    animator->StartResize(w, 0.0f, w, h, 0.0f);
    const Math::float4& uv = _fillUV;
    // The start rectangle has its second component set to the fourth, so it has no height and lies
    // at the bottom edge of the texture; the end is the stored full rectangle.
    animator->StartUV(Math::float4(uv.x(), uv.w(), uv.z(), uv.w()), uv);
    _hintFill->SetAnimator(animator);
    Child("hint")->SetEnabled(false);
    _hintFill->SetVisible(true);
    // From here the fill's animator is the clock: UpdateHintRecharge takes its absence as the end
    // of the recharge, so it must be set before this flag is looked at.
    _recharging = true;
}

// Does nothing when no recharge runs, so callers need not ask first. Clearing _recharging here
// also keeps UpdateHintRecharge from taking the removed animator for a finished recharge and
// playing the ready effect.
void BasePlayScreenButtons::GiveHintBack() {
    if (!_recharging || !_hintFill.IsValid()) {
        return;
    }
    _hintFill->SetAnimator(nullptr);
    _hintFill->SetVisible(false);
    _recharging = false;
    Child("hint")->SetEnabled(_hintEnabled);
}

void BasePlayScreenButtons::OnFrame() {
    if (IsHalted()) {
        return;
    }
    UpdateHintRecharge();
    UpdateHoverOpen();
    UpdateReadyEffect();
}

// The play screen calls this after it has switched all elements at once. That pass skips the fill
// but enables the hint button, so the lock of a running recharge has to be put back here.
void BasePlayScreenButtons::FollowScreenElements(bool shown) {
    if (!_hintFill.IsValid()) {
        return;
    }
    _hintFill->SetVisible(shown && _recharging);
    if (shown && _recharging) {
        Child("hint")->SetEnabled(false);
    }
}

void BasePlayScreenButtons::UpdateHintRecharge() {
    // A recharge is over when the fill no longer has an animator; while one is attached, there is
    // nothing to do.
    if (!_recharging || !_hintFill.IsValid() || _hintFill->GetAnimator().IsValid()) {
        return;
    }
    _recharging = false;
    _hintFill->SetVisible(false);
    const Ptr<Element> hint = Child("hint");
    hint->SetEnabled(true);
    // One ready effect at a time: if the last is still playing, the button is enabled without a
    // new one.
    if (_readyEffect.IsValid()) {
        return;
    }
    Ptr<ParticleElement> effect = ParticleElement::Create();
    effect->SetLoop(false);
    effect->SetEffect("hint_ready");
    effect->SetPosition(hint->GetPosition());
    effect->SetLayer(kReadyEffectOrder);
    // Attached to the window's root canvas, the same canvas UpdateReadyEffect later removes it
    // from.
    GetWindow()->GetRootCanvas()->AttachChild(effect.Cast<Element>());
    _readyEffect = effect;
}

void BasePlayScreenButtons::UpdateReadyEffect() {
    if (!_readyEffect.IsValid() || !_readyEffect->IsFinished()) {
        return;
    }
    // A finished effect leaves the canvas too; one stays behind per recharge otherwise.
    const Ptr<Window> window = GetWindow();
    if (window.IsValid() && window->GetRootCanvas()->HasChild(_readyEffect.Cast<Element>())) {
        window->GetRootCanvas()->RemoveChild(_readyEffect.Cast<Element>());
    }
    _readyEffect = nullptr;
}

void BasePlayScreenButtons::UpdateHoverOpen() {
    if (!IsVisible() || !_hoverOpenEnabled) {
        return;
    }
    const UI::MouseReading* mouse = UI::Mouse();
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    if (mouse == nullptr || screen == nullptr) {
        return;
    }
    // Called anew for each strip, so the second test sees a panel that the first has just opened.
    const auto mayOpen = [screen] {
        return !IsItemCarried() && !screen->IsQuestPanelShown() && !screen->IsPartsPanelShown();
    };
    if (kQuestStrip.Holds(mouse->pixelPosition) && mayOpen()) {
        OpenPanelFromHover(true);
    }
    if (kPartsStrip.Holds(mouse->pixelPosition) && mayOpen()) {
        OpenPanelFromHover(false);
    }
}

// Takes the same steps as a press on a panel button while the buttons are down, but without the
// click sound. UpdateHoverOpen has already checked that the screen exists.
void BasePlayScreenButtons::OpenPanelFromHover(bool quest) {
    BasePlayScreenView* screen = BasePlayScreenView::Instance();
    screen->SetPanelSwitching(true);
    _panelButtonsShown = true;
    SlideInPanelButtons(false);
    screen->SetInventoryByName(quest ? "Quest" : "Parts");
    HoldPanelButton(quest);
}

void BasePlayScreenButtons::OnLoad() {
    const MiniGamesManagerBase* games = MiniGamesManagerBase::Instance();
    // A missing manager counts as a level without mini-games. The level's answer is kept apart
    // from _hoverOpenEnabled, so LeaveSecondaryMode can restore it.
    _hoverOpenOnLevel =
        games == nullptr || games->GetMiniGamesOfLevel(BaseGameFeatureUnit::GetCurrentLevel()).IsEmpty();
    _hoverOpenEnabled = _hoverOpenOnLevel && !_secondaryMode;
}

void BasePlayScreenButtons::OnSave() {
    // The play screen saves its child views before it closes its own panels, so the shown flags
    // can still be true here.
    const BasePlayScreenView* screen = BasePlayScreenView::Instance();
    const bool panelShown = screen != nullptr && (screen->IsPartsPanelShown() || screen->IsQuestPanelShown());
    if (panelShown || _panelButtonsShown) {
        HidePanelButtons(true);
    }
    _panelButtonsShown = false;
    // Puts the frame and both buttons at their lowered places even if nothing was open, for
    // instance after the secondary mode had raised the frame.
    PlacePanelButtons(false);
}

void BasePlayScreenButtons::OnReset() {
    if (_hintFill.IsValid()) {
        _hintFill->SetVisible(false);
        _hintFill->SetEnabled(false);
        // A hidden fill never advances its animator: the recharge would never
        // end and the hint button would stay disabled.
        GiveHintBack();
    }
    const BasePlayScreenView* screen = BasePlayScreenView::Instance();
    if (screen != nullptr && (screen->IsPartsPanelShown() || screen->IsQuestPanelShown())) {
        HidePanelButtons(false);
    }
    _panelButtonsShown = false;
    _hoverOpenOnLevel = true;
    // Keeps the rule that hover-open is on only if the level allows it and the secondary mode is
    // off.
    _hoverOpenEnabled = !_secondaryMode;
}

void BasePlayScreenButtons::HidePanelButtons(bool atOnce) {
    SlideOutPanelButtons(atOnce);
    _panelButtonsShown = false;
}

void BasePlayScreenButtons::ShowPanelButtons() {
    _panelButtonsShown = true;
    SlideInPanelButtons(false);
}

void BasePlayScreenButtons::PlacePanelButtons(bool raised) {
    if (raised) {
        Child("buttons_frame")->MoveTo(_frameHome);
        return;
    }
    const Math::float2 drop(0.0f, kPanelButtonsDrop);
    Child("buttons_frame")->MoveTo(_frameHome + drop);
    Child("parts")->MoveTo(_partsHome + drop);
    Child("inventory")->MoveTo(_inventoryHome + drop);
}

// The play screen calls this when the "Secondary" inventory is set. Just the frame goes up; the
// two panel buttons stay where they are.
void BasePlayScreenButtons::EnterSecondaryMode() {
    _secondaryMode = true;
    _hoverOpenEnabled = false;
    PlacePanelButtons(true);
}

void BasePlayScreenButtons::LeaveSecondaryMode() {
    // Without this test a stray call would lower a frame that the secondary mode had not raised.
    if (!_secondaryMode) {
        return;
    }
    _secondaryMode = false;
    _hoverOpenEnabled = _hoverOpenOnLevel;
    if (!_panelButtonsShown) {
        PlacePanelButtons(false);
    }
}

void BasePlayScreenButtons::SlideIn(const char* name, const Math::float2& home, bool atOnce) {
    const Ptr<Element> element = Child(name);
    if (atOnce) {
        element->MoveTo(home);
        return;
    }
    Ptr<UIAnimator> animator = UIAnimator::Create();
    // Starts from the lowered place whatever the current position is: with a home y of 700 it runs
    // from 785 to 700 in 0.4 seconds.
    animator->StartMove(home.x(), home.y() + kPanelButtonsDrop, home.x(), home.y(), kSlideSec);
    element->SetAnimator(animator);
}

void BasePlayScreenButtons::SlideOut(const char* name, const Math::float2& home, bool atOnce) {
    const Ptr<Element> element = Child(name);
    // The way down starts from the current position, not from home, so an element that is already
    // down stays there instead of jumping up first.
    const Math::float2 from = element->GetPosition();
    // The old animator is dropped first, or a slide still running could move the element away from
    // the place set below.
    element->SetAnimator(nullptr);
    if (atOnce) {
        element->MoveTo(Math::float2(home.x(), home.y() + kPanelButtonsDrop));
        return;
    }
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartMove(from.x(), from.y(), home.x(), home.y() + kPanelButtonsDrop, kSlideSec);
    element->SetAnimator(animator);
}

// Both buttons and their frame go together, and each button gives up a held mouse-over look, since
// no panel is open once they are down.
void BasePlayScreenButtons::SlideOutPanelButtons(bool atOnce) {
    SlideOut("parts", _partsHome, atOnce);
    ButtonChild("parts")->ResetMode();
    SlideOut("inventory", _inventoryHome, atOnce);
    ButtonChild("inventory")->ResetMode();
    SlideOut("buttons_frame", _frameHome, atOnce);
}

void BasePlayScreenButtons::SlideInPanelButtons(bool atOnce) {
    SlideIn("parts", _partsHome, atOnce);
    SlideIn("inventory", _inventoryHome, atOnce);
    SlideIn("buttons_frame", _frameHome, atOnce);
}
