/*
 * Hosts the play screen's panels as child views and decides which inventory panel is up, passes
 * game messages on to them, and plays the punish sequence and the pulsing side lights. OnActivate
 * creates the panels, hands each its window and leaves the screen hidden; OnDeactivate undoes
 * this. Messages enter through HandleMessage, and most panel changes end in SetInventoryKind,
 * which hides the panel of _currentKind and shows the next. Opening and closing the quest and
 * parts panels also moves the button bar, while OnFrame steps the panels, the punish sequence and
 * the lights.
 */
#include "views/BasePlayScreenView.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameTimeSource.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "minigames/MiniGamesManagerBase.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/ParticleElement.h"
#include "ui/UIAnimator.h"
#include "ui/UISeams.h"
#include "ui/Window.h"
#include "views/BaseInventoryView.h"
#include "views/BasePartsInventoryView.h"
#include "views/BasePlayScreenButtons.h"
#include "views/BaseTaskView.h"
#include "views/CorvaneHiddenByNameInventoryView.h"
#include "views/CorvaneSecondaryInventoryView.h"
#include "views/InterfaceManagerBase.h"

#include <cmath>

CORVANE_IMPLEMENT_CLASS(BasePlayScreenView, "BSPV", ViewContainer);

namespace {

// Names of the inventory kinds, by kind; kind 6 has none.
const char* const kKindNames[] = {"HiddenByName", "HiddenByType", "HiddenByContour", "Parts",
                                  "Quest",        "Secondary",    nullptr,           "Tasks"};
// The names a caller may choose a kind by, in the order they are compared.
const BasePlayScreenView::InventoryKind kNamedKinds[] = {
    BasePlayScreenView::HiddenByName, BasePlayScreenView::HiddenByType, BasePlayScreenView::Parts,
    BasePlayScreenView::Secondary,    BasePlayScreenView::Quest,        BasePlayScreenView::Tasks,
};

// Mini-game type numbers the screen knows.
enum MiniGameType : int32_t {
    HiddenByNameGame = 1,
    HiddenByTypeGame = 2,
    PiecesGame = 3,
    NotStandardGame = 4,
    CoverItemsGame = 9,
    LockGame = 11,
    MahjongGame = 12,
};

// The windows whose elements SetScreenElementsVisible switches.
const char* const kScreenElementWindows[] = {"playscreen", "buttons", "parts", "inventory", "HiddenByName"};

} // namespace

BasePlayScreenView::BasePlayScreenView() {
    CORVANE_CONSTRUCT_SINGLETON;
}

BasePlayScreenView::~BasePlayScreenView() {
    // A screen made after this one is the thread's play screen now.
    if (Instance() == this) {
        CORVANE_DESTRUCT_SINGLETON;
    }
}

Util::String BasePlayScreenView::GetInventoryKindName(int32_t kind) {
    // Kind 6 lies within the range but has a null name, so it is refused like a number outside the
    // table.
    if (kind < 0 || kind > Tasks || kKindNames[kind] == nullptr) {
        Core::Error("Unknown inventory type! (%d)", kind);
    }
    return kKindNames[kind];
}

// Compares exact names, case included. "HiddenByContour" is not in kNamedKinds, so it cannot be
// chosen by name although it has one; a pieces mini-game sets that kind by number.
int32_t BasePlayScreenView::GetInventoryKind(const Util::String& name) {
    for (InventoryKind kind : kNamedKinds) {
        if (name == kKindNames[kind]) {
            return kind;
        }
    }
    Core::Error("Unknown inventory type! ('%s')", name.AsCharPtr());
    return NoKind;
}

// Shared by the screen and its panels, hence static and given the asking view: the error can then
// name the view, the layout, the window and the element.
Ptr<Element> BasePlayScreenView::RequireElement(const ViewManager& view, const Ptr<Window>& window,
                                                const Util::String& name) {
    // Needed just for the error texts; without a screen instance a fixed file name stands in.
    const Util::String layout =
        HasInstance() ? Instance()->GetLayoutFile() : Util::String("playscreen.xml");
    if (!window.IsValid() || !window->GetRootCanvas().IsValid()) {
        Core::Error("%s: layout '%s' has no window for element '%s'!", view.GetClassName().AsCharPtr(),
                    layout.AsCharPtr(), name.AsCharPtr());
    }
    Ptr<Element> element = window->GetRootCanvas()->FindChild(name);
    if (!element.IsValid()) {
        Core::Error("%s: layout '%s' window '%s' has no element '%s'!", view.GetClassName().AsCharPtr(),
                    layout.AsCharPtr(), window->GetTitle().AsCharPtr(), name.AsCharPtr());
    }
    return element;
}

Ptr<Element> BasePlayScreenView::ScreenElement(const char* name) const {
    return RequireElement(*this, RequireWindow(kWindowName), name);
}

// The order matters: the panels must exist before their windows are handed over, and both must be
// done before Hide, which goes through the child views and their windows. The seams come last,
// when the panels they lead to are in place.
void BasePlayScreenView::OnActivate() {
    ViewContainer::OnActivate();
    if (GetLayoutFile().IsEmpty()) {
        // Nothing to host: a screen without layout stays hidden and empty.
        Hide();
        return;
    }
    RequireWindow(kWindowName);
    CreatePanels();
    // From here on each panel has its own window and has been activated.
    AttachPanelWindows();
    Hide();
    for (const Messaging::Id* id : {&W2DGameFeature::MiniGameFinished::MessageId,
                                    &W2DGameFeature::MiniGameStarted::MessageId,
                                    &W2DGameFeature::SetTask::MessageId}) {
        // The test keeps an id from being registered a second time, for example when the screen is
        // activated again.
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    _leftLight = ScreenElement("light_left");
    _rightLight = ScreenElement("light_right");
    // The lights are visible but take no input. Visibility is also what lets PulseLight run;
    // ShowLights switches each one separately.
    for (const Ptr<Element>& light : {_leftLight, _rightLight}) {
        light->SetVisible(true);
        light->SetIgnoreInput(true);
    }
    _punishImage1 = ScreenElement("punish_1");
    _punishImage2 = ScreenElement("punish_2");
    const std::pair<Ptr<Element>, uint32_t> images[] = {{_punishImage1, kPunishImage1Id},
                                                        {_punishImage2, kPunishImage2Id}};
    // Both images wait unseen at alpha 0, the value their fades in UpdatePunish start from.
    for (const auto& [image, id] : images) {
        image->SetFixedElementId(id);
        image->SetVisible(false);
        image->SetEnabled(false);
        SetAlpha(image, 0.0f);
    }
    // The UI's item element tells the play screen about pick-ups and put-backs.
    UI::Seams().setPanelSwitching = [](bool switching) {
        if (HasInstance()) {
            Instance()->SetPanelSwitching(switching);
        }
    };
    UI::Seams().hideQuestPanel = [](bool instant) {
        if (HasInstance()) {
            Instance()->HideQuestPanel(instant);
        }
    };
    UI::Seams().showQuestPanel = [] {
        if (HasInstance()) {
            Instance()->ShowQuestPanel();
        }
    };
}

// The seams are cut first, so that an item element cannot reach panels that are being taken down.
// The base class follows, and the three panels held by name are then deactivated and released.
void BasePlayScreenView::OnDeactivate() {
    UI::Seams().setPanelSwitching = nullptr;
    UI::Seams().hideQuestPanel = nullptr;
    UI::Seams().showQuestPanel = nullptr;
    // Drops the references to windows that Hide had put away; a later Show must not bring them
    // back.
    _panelWindowsPutAway.Clear();
    ViewContainer::OnDeactivate();
    if (_buttonBar.IsValid()) {
        _buttonBar->OnDeactivate();
        _buttonBar = nullptr;
    }
    if (_partsPanel.IsValid()) {
        _partsPanel->OnDeactivate();
        _partsPanel = nullptr;
    }
    if (_questPanel.IsValid()) {
        _questPanel->OnDeactivate();
        _questPanel = nullptr;
    }
    _taskPanel = nullptr;
    // OnFrame tests the first image and PulseLight tests its light, so a frame after this point
    // skips the punish sequence and the pulses.
    _punishImage2 = nullptr;
    _punishImage1 = nullptr;
    _punishParticle = nullptr;
    _leftLight = nullptr;
    _rightLight = nullptr;
}

// Each panel has two names. The window name finds its window in the layout; the view name is what
// FindPanel compares with the name of a kind, so the window "inventory" belongs to the kind
// "Quest".
void BasePlayScreenView::CreatePanels() {
    struct Panel {
        Ptr<ViewManager> view;
        const char* windowName;
        const char* viewName;
    };
    _buttonBar = BasePlayScreenButtons::Create();
    _partsPanel = BasePartsInventoryView::Create();
    _questPanel = BaseInventoryView::Create();
    _taskPanel = BaseTaskView::Create();
    // No panel is made for HiddenByType or HiddenByContour: FindPanel returns null for them, and
    // choosing one hides the old panel and shows none. "buttons" is not the name of a kind, so a
    // kind change leaves the bar alone.
    const Panel panels[] = {
        {_buttonBar.Cast<ViewManager>(), "buttons", "buttons"},
        {_partsPanel.Cast<ViewManager>(), "parts", "Parts"},
        {_questPanel.Cast<ViewManager>(), "inventory", "Quest"},
        {_taskPanel.Cast<ViewManager>(), "tasks", "Tasks"},
        {Ptr<ViewManager>(CorvaneHiddenByNameInventoryView::Create()), "HiddenByName", "HiddenByName"},
        {Ptr<ViewManager>(CorvaneSecondaryInventoryView::Create()), "Secondary", "Secondary"},
    };
    for (const Panel& panel : panels) {
        panel.view->AddWindowName(panel.windowName);
        panel.view->SetViewName(panel.viewName);
        AttachChildView(panel.view);
    }
}

// Moves each panel's window from the screen to the panel. The window is attached before OnActivate
// because a panel such as the button bar looks up its elements there.
void BasePlayScreenView::AttachPanelWindows() {
    for (int i = 0; i < _childViews.Size(); i++) {
        const Ptr<ViewManager>& panel = _childViews[i];
        const Ptr<Window> window = RequireWindow(panel->GetNextWindowName());
        panel->AttachWindow(window);
        panel->OnActivate();
        // The window has changed hands, so the screen gives up its own entry for it.
        RemoveOwnWindow(window);
    }
}

void BasePlayScreenView::PassToPanels(const Ptr<Messaging::Message>& message) {
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->HandleMessage(message);
    }
}

// Decides for each message whether the screen acts, the panels hear it, or both. SetInventory,
// SetMap and SetPunish stop here; what the screen does not know goes to all panels.
void BasePlayScreenView::HandleMessage(const Ptr<Messaging::Message>& message) {
    using namespace W2DGameFeature;
    if (message->CheckId(MiniGameStarted::MessageId)) {
        const auto& started = *message.Cast<MiniGameStarted>();
        // The kind is changed before the panels hear the message, so the new game's panel has been
        // shown by the time it handles it.
        HandleMiniGameStarted(started.type, started.name);
        PassToPanels(message);
    } else if (message->CheckId(MiniGameFinished::MessageId)) {
        HideKind(_currentKind);
        // With the kind cleared, the next game of the same type gets its panel shown again;
        // SetInventoryKind would otherwise return early.
        _currentKind = NoKind;
        PassToPanels(message);
        Ptr<StartEffect> effect = StartEffect::Create();
        effect->sound = "sfx_right";
        SendSound(effect.Cast<Messaging::Message>());
    } else if (message->CheckId(SetInventory::MessageId)) {
        const Ptr<SetInventory> setInventory = message.Cast<SetInventory>();
        setInventory->flag = false;
        HandleSetInventory(setInventory->inventory, setInventory->enabled);
    } else if (message->CheckId(SetTask::MessageId)) {
        if (message.Cast<SetTask>()->opened) {
            SetInventoryKind(Tasks);
        }
        // The button bar is one of these panels and sets the task button's enabled state from this
        // message.
        PassToPanels(message);
    } else if (message->CheckId(SetMap::MessageId)) {
        return;
    } else if (message->CheckId(SetPunish::MessageId)) {
        // Punish messages are for the screen alone and are not passed to the panels.
        if (message.Cast<SetPunish>()->on) {
            StartPunish();
        } else {
            StopPunish();
        }
    } else if (message->CheckId(Hint::MessageId) && _currentKind == Secondary) {
        // The secondary screen answers the hint button before the panels under
        // it, which give no second hint for a press already answered.
        const Ptr<ViewManager> secondary = FindPanel(GetInventoryKindName(Secondary));
        if (secondary.IsValid()) {
            secondary->HandleMessage(message);
        }
        for (int i = 0; i < _childViews.Size(); i++) {
            if (_childViews[i] != secondary) {
                _childViews[i]->HandleMessage(message);
            }
        }
    } else {
        PassToPanels(message);
    }
}

void BasePlayScreenView::HandleMiniGameStarted(int32_t type, const Util::String& name) {
    switch (type) {
    case HiddenByNameGame: SetInventoryKind(HiddenByName); break;
    case HiddenByTypeGame: SetInventoryKind(HiddenByType); break;
    case PiecesGame: SetInventoryKind(HiddenByContour); break;
    // These types are known to have no inventory panel, so the current one stays without a
    // warning.
    case NotStandardGame:
    case LockGame:
    case MahjongGame: break;
    default:
        // The mini-games manager announces every game a script starts; one
        // without a panel of its own keeps the current one.
        Core::Warning("BasePlayScreenView: mini-game '%s' of type %d has no inventory panel; the panel stays\n",
                      name.AsCharPtr(), type);
        break;
    }
}

// "Quest" and "Parts" open or close a sliding panel, "NotSet" with enabled false closes whichever
// of the two is up, and other names choose a kind directly, whatever enabled says.
void BasePlayScreenView::HandleSetInventory(const Util::String& inventory, bool enabled) {
    // Read before anything moves, because showing a panel raises the buttons and would change the
    // answer.
    const bool buttonsShown = _buttonBar.IsValid() && _buttonBar->ArePanelButtonsShown();
    if (inventory == "Quest") {
        if (!enabled) {
            _panelSwitching = true;
            HideQuestPanel(false);
            return;
        }
        // Set here as well as in ShowInventoryPanel, which returns early when the panel is already
        // up and would then leave the flag as it was.
        _panelSwitching = !buttonsShown;
        // Marked before the panel is shown, so the mark is also set on a panel that is already
        // open.
        if (_questPanel.IsValid()) {
            _questPanel->SetKeepOpen(true);
        }
        ShowQuestPanel();
    } else if (inventory == "Parts") {
        if (!enabled) {
            _panelSwitching = true;
            HidePartsPanel(false);
            return;
        }
        _panelSwitching = !buttonsShown;
        if (_partsPanel.IsValid()) {
            _partsPanel->SetKeepOpen(true);
        }
        ShowPartsPanel();
    } else if (inventory == "NotSet") {
        // "NotSet" names no panel to open, so with enabled true there is nothing to do.
        if (enabled) {
            return;
        }
        _panelSwitching = true;
        if (_partsPanelShown) {
            if (_questPanel.IsValid()) {
                _questPanel->SetKeepOpen(false);
            }
            HidePartsPanel(false);
        } else if (_questPanelShown) {
            if (_partsPanel.IsValid()) {
                _partsPanel->SetKeepOpen(false);
            }
            HideQuestPanel(false);
        }
    } else {
        // A name that is not in kNamedKinds ends in the error of GetInventoryKind.
        SetInventoryByName(inventory);
        if (inventory == "Secondary" && _buttonBar.IsValid()) {
            // The secondary panel takes over the bar: its frame goes up and hover-open stops until
            // LeaveSecondaryMode.
            _buttonBar->EnterSecondaryMode();
        }
    }
}

// NoKind has to be caught first, because GetInventoryKindName treats an unknown number as an
// error. A kind without a panel is simply passed over.
void BasePlayScreenView::HideKind(int32_t kind) {
    if (kind == NoKind) {
        return;
    }
    if (const Ptr<ViewManager> panel = FindPanel(GetInventoryKindName(kind))) {
        panel->Hide();
    }
}

void BasePlayScreenView::ShowKind(int32_t kind) {
    // In the menu level no panel is shown, though SetInventoryKind still records the kind.
    if (kind == NoKind || BaseGameFeatureUnit::GetCurrentLevel() == BaseGameFeatureUnit::kMenuLevel) {
        return;
    }
    if (const Ptr<ViewManager> panel = FindPanel(GetInventoryKindName(kind))) {
        panel->Show();
    }
}

// Keeps at most one kind current. It changes the panel and nothing else; moving the button bar is
// left to ShowInventoryPanel, HideInventoryPanel and the bar's own handlers.
void BasePlayScreenView::SetInventoryKind(int32_t kind) {
    // Asking for the current kind again does not show its panel anew. Code that hides a panel must
    // therefore also reset _currentKind, as HideInventoryPanel does.
    if (kind == _currentKind) {
        return;
    }
    // A kind outside the table is fatal before anything changes.
    if (kind != NoKind) {
        // Called for its check alone; the name is not used.
        GetInventoryKindName(kind);
    }
    HideKind(_currentKind);
    ShowKind(kind);
    // Written last, so the requested kind stands even if a panel's Hide or Show calls back and
    // changes it.
    _currentKind = kind;
}

void BasePlayScreenView::SetInventoryByName(const Util::String& name) {
    SetInventoryKind(GetInventoryKind(name));
}

// Returns the first child view with that name, or null if there is none; callers have to test the
// result.
Ptr<ViewManager> BasePlayScreenView::FindPanel(const Util::String& viewName) const {
    for (int i = 0; i < _childViews.Size(); i++) {
        if (_childViews[i]->GetViewName() == viewName) {
            return _childViews[i];
        }
    }
    return nullptr;
}

// Used for requests that come from outside the bar. With the buttons down, they slide up and
// switching is true; with them up, as when the other panel is open, the panels change places and
// switching is false.
void BasePlayScreenView::ShowInventoryPanel(bool quest) {
    if (quest ? _questPanelShown : _partsPanelShown) {
        return;
    }
    if (_buttonBar.IsValid() && !_buttonBar->ArePanelButtonsShown()) {
        _panelSwitching = true;
        _buttonBar->ShowPanelButtons();
    } else {
        _panelSwitching = false;
    }
    SetInventoryKind(quest ? Quest : Parts);
    if (_buttonBar.IsValid()) {
        // The open panel's button keeps its mouse-over look and the other button is freed.
        _buttonBar->HoldPanelButton(quest);
    }
}

// Closes the panel and lowers the buttons with it: at once when instant is true, as when the level
// is left, otherwise with a slide.
void BasePlayScreenView::HideInventoryPanel(bool quest, bool instant) {
    HideKind(quest ? Quest : Parts);
    // Without this, the next request for the same panel would be taken as already met.
    _currentKind = NoKind;
    if (_buttonBar.IsValid()) {
        _buttonBar->HidePanelButtons(instant);
        _buttonBar->ReleasePanelButton(quest);
    }
}

void BasePlayScreenView::ShowQuestPanel() {
    ShowInventoryPanel(true);
}

void BasePlayScreenView::ShowPartsPanel() {
    ShowInventoryPanel(false);
}

void BasePlayScreenView::HideQuestPanel(bool instant) {
    HideInventoryPanel(true, instant);
}

void BasePlayScreenView::HidePartsPanel(bool instant) {
    HideInventoryPanel(false, instant);
}

// Opening shows the task panel and disables input on the quest and parts panels. Passing false
// just records the state and enables them again; it does not hide the task panel.
void BasePlayScreenView::ShowTaskPanel(bool open) {
    if (open && _taskPanel.IsValid()) {
        _taskPanel->Show();
    }
    // OnSave reads this flag to know whether the task panel has to be closed with the level.
    _taskPanelOpen = open;
    for (const Ptr<ViewManager>& panel : {_questPanel.Cast<ViewManager>(), _partsPanel.Cast<ViewManager>()}) {
        if (!panel.IsValid()) {
            continue;
        }
        if (open) {
            panel->DisableInput();
        } else {
            panel->EnableInput();
        }
    }
}

void BasePlayScreenView::ShowLights(bool left, bool right) {
    // OnActivate sets both lights together, so testing one is enough.
    if (!_leftLight.IsValid()) {
        return;
    }
    // The entries hold references to the members, so the resets in the loop reach the stored alpha
    // and time of each light.
    const struct {
        const Ptr<Element>& light;
        bool on;
        float& alpha;
        float& time;
    } lights[] = {{_leftLight, left, _leftLightAlpha, _leftLightTime},
                  {_rightLight, right, _rightLightAlpha, _rightLightTime}};
    for (const auto& entry : lights) {
        entry.light->SetVisible(entry.on);
        if (!entry.on) {
            // A light that is switched off goes back to the start of its cycle, and its next pulse
            // begins at full alpha instead of midway.
            entry.alpha = 1.0f;
            entry.time = 0.0f;
        }
    }
}

bool BasePlayScreenView::IsLeftLightShown() const {
    return _leftLight.IsValid() && _leftLight->GetOwnVisible();
}

bool BasePlayScreenView::IsRightLightShown() const {
    return _rightLight.IsValid() && _rightLight->GetOwnVisible();
}

// Shows or hides the contents of the windows while the windows themselves stay as they are, then
// corrects the elements that must not simply follow the rest.
void BasePlayScreenView::SetScreenElementsVisible(bool visible) {
    for (const char* windowName : kScreenElementWindows) {
        const Ptr<Window> window = FindWindow(windowName);
        // A window that is not found is skipped; unlike RequireWindow, this does not insist on it.
        if (!window.IsValid()) {
            continue;
        }
        for (const Ptr<Element>& element : window->GetRootCanvas()->GetChildren()) {
            const Util::String& name = element->GetName();
            // These elements are run by others: the fill by the button bar, and everything with
            // "punish" in its name, such as "punish_1", by the punish sequence. A general show
            // would reveal them at the wrong time.
            if (name == "task_picto_animate" || name == "hint_fill" || name.FindStringIndex("punish", 0) >= 0) {
                continue;
            }
            element->SetVisible(visible);
            element->SetEnabled(visible);
        }
    }
    if (_buttonBar.IsValid()) {
        // Must follow the loop, which has just enabled the hint button along with the rest; during
        // a recharge the bar disables it again.
        _buttonBar->FollowScreenElements(visible);
    }
    // Tooltips show only under the mouse, by their owner's hand: never left
    // standing by a wholesale show (the screen may be hidden, its panels'
    // windows still up, so a stray frame would sit over the next screen).
    if (_buttonBar.IsValid()) {
        RequireElement(*this, FindWindow(BasePlayScreenButtons::kWindowName), "switchlevel_tooltip")
            ->SetVisible(false);
    }
    if (_questPanel.IsValid()) {
        _questPanel->HideTooltip();
    }
    if (_partsPanel.IsValid()) {
        _partsPanel->HideTooltip();
    }
}

double BasePlayScreenView::GameTime() {
    // Without a time source the clock stands at 0, so the elapsed times measured with it stay 0 as
    // well.
    return GameTimeSource::HasInstance() ? GameTimeSource::Instance()->GetTime() : 0.0;
}

void BasePlayScreenView::SendSound(const Ptr<Messaging::Message>& message) {
    if (SoundManager* manager = SoundManager::Instance()) {
        manager->HandleMessage(message);
    }
}

// Called with false to pause and with true to resume. Music and ambient each need their own
// message; effects are not named, so the "punish" sound is not part of this pause.
void BasePlayScreenView::PauseSounds(bool resume) {
    for (const char* type : {"music", "ambient"}) {
        Ptr<W2DGameFeature::PauseSound> pause = W2DGameFeature::PauseSound::Create();
        pause->resume = resume;
        pause->type = type;
        SendSound(pause.Cast<Messaging::Message>());
    }
}

// Keeps the element's own colour and replaces just the alpha, unlike Fade, which runs from white
// to white.
void BasePlayScreenView::SetAlpha(const Ptr<Element>& element, float alpha) {
    const Math::float4& color = element->GetColor();
    element->SetColor(Math::float4(color.x(), color.y(), color.z(), alpha));
}

// Sets a new animator in place of the one the element had, so a fade out can follow a fade in
// directly.
void BasePlayScreenView::Fade(const Ptr<Element>& element, float from, float to, float durationSec) {
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartColor(Math::float4(1.0f, 1.0f, 1.0f, from), Math::float4(1.0f, 1.0f, 1.0f, to), durationSec);
    animator->SetAlphaFade(true);
    element->SetAnimator(animator);
}

// Sets the stage for the sequence: a fresh particle effect, blocked input and paused sounds. The
// images and the effect sound come with the next frame, in UpdatePunish.
void BasePlayScreenView::StartPunish() {
    const Ptr<Window> window = RequireWindow(kWindowName);
    // Supplies just the position; the effect that plays is a new element under the same name.
    const Ptr<Element> placeholder = ScreenElement("punish_particle");
    if (_punishParticle.IsValid() && window->GetRootCanvas()->HasChild(_punishParticle.Cast<Element>())) {
        // Two records must never share the fixed id.
        window->GetRootCanvas()->RemoveChild(_punishParticle.Cast<Element>());
    }
    // OnFrame calls UpdatePunish for as long as this is set.
    _punishing = true;
    Ptr<ParticleElement> particle = ParticleElement::Create();
    particle->SetName("punish_particle");
    particle->SetLoop(false);
    particle->SetEffect("snow");
    particle->SetPosition(placeholder->GetPosition());
    particle->SetVisible(true);
    particle->SetFixedElementId(kPunishParticleId);
    window->GetRootCanvas()->AttachChild(particle.Cast<Element>());
    _punishParticle = particle;
    if (InterfaceManagerBase* manager = InterfaceManagerBase::Instance()) {
        // The button bar asks the same manager in IsHalted, so blocked input also stops its
        // messages and its frame.
        manager->SetInputBlocked(true);
    }
    PauseSounds(false);
}

// Ends the sequence at whatever point it has reached. The particle goes, and input and sounds come
// back at once, while the images still fade out over the next frames.
void BasePlayScreenView::StopPunish() {
    // Begun flag and start time are reset so that the next punish runs its first step again.
    _punishBegun = false;
    _punishStart = 0.0;
    _punishing = false;
    // Hands the images over from UpdatePunish to UpdateFadeOut, which OnFrame calls while this is
    // set.
    _punishFading = true;
    if (_punishParticle.IsValid()) {
        const Ptr<Window> window = RequireWindow(kWindowName);
        if (window->GetRootCanvas()->HasChild(_punishParticle.Cast<Element>())) {
            window->GetRootCanvas()->RemoveChild(_punishParticle.Cast<Element>());
        }
        _punishParticle = nullptr;
    }
    if (InterfaceManagerBase* manager = InterfaceManagerBase::Instance()) {
        manager->SetInputBlocked(false);
    }
    PauseSounds(true);
}

// Works in two steps. The first call plays the sound, starts the fade of the second image and
// notes the time; once kPunishSecondImageSec has passed, the first image fades in as well.
void BasePlayScreenView::UpdatePunish() {
    if (!_punishBegun) {
        Ptr<W2DGameFeature::StartEffect> effect = W2DGameFeature::StartEffect::Create();
        effect->sound = "punish";
        SendSound(effect.Cast<Messaging::Message>());
        if (_punishParticle.IsValid()) {
            _punishParticle->SetVisible(true);
        }
        _punishImage2->SetVisible(true);
        Fade(_punishImage2, 0.0f, 1.0f, kPunishFadeInSec);
        _punishStart = GameTime();
        // Keeps the opening step from running again on each following frame.
        _punishBegun = true;
    }
    if (GameTime() - _punishStart > kPunishSecondImageSec) {
        _punishImage1->SetVisible(true);
        _punishImage2->SetAnimator(nullptr);
        Fade(_punishImage1, 0.0f, 1.0f, kPunishSecondFadeInSec);
        // The stepping ends here but the punish does not: the images stay up and input stays
        // blocked until StopPunish.
        _punishing = false;
    }
}

// The first call starts both fades and notes the time. Later calls wait until the fade time has
// passed, then hide the images and drop their animators.
void BasePlayScreenView::UpdateFadeOut() {
    if (!_fadeBegun) {
        Fade(_punishImage1, 1.0f, 0.0f, static_cast<float>(kPunishFadeOutSec));
        Fade(_punishImage2, 1.0f, 0.0f, static_cast<float>(kPunishFadeOutSec));
        _fadeStart = GameTime();
        _fadeBegun = true;
    }
    if (GameTime() - _fadeStart > kPunishFadeOutSec) {
        for (const Ptr<Element>& image : {_punishImage1, _punishImage2}) {
            image->SetVisible(false);
            image->SetAnimator(nullptr);
        }
        _punishFading = false;
        // Reset so that the next fade out starts its animators again.
        _fadeBegun = false;
        _fadeStart = 0.0;
    }
}

// One cycle takes _lightPeriod seconds of game time. Alpha and time belong to the caller, so each
// light keeps its own place in the cycle and the two may run out of step.
void BasePlayScreenView::PulseLight(const Ptr<Element>& light, float& alpha, float& time, float dt) {
    // A light that cannot be seen keeps its time, so its cycle does not move on.
    if (!light.IsValid() || !light->IsVisible()) {
        return;
    }
    time += dt;
    // Clamping makes the last step land exactly on the period, whatever the frame length: with a
    // period of 2, a time of 1.99 plus 0.03 becomes 2, not 2.02.
    if (time > _lightPeriod) {
        time = _lightPeriod;
    }
    // Half a sine wave, so alpha dips from 1 to 0.5 and returns. With a period of 2, time 0 gives
    // 1, time 0.5 about 0.65, time 1 gives 0.5 and time 2 gives 1 again.
    alpha = 1.0f - std::sin(3.14159265f * time / _lightPeriod) * 0.5f;
    // The exact comparison works because the clamp above assigns this very value. The cycle
    // restarts from 0, and the part beyond the period is dropped.
    if (time == _lightPeriod) {
        time = 0.0f;
    }
    light->SetColor(Math::float4(1.0f, 1.0f, 1.0f, alpha));
}

// The panels go first, then the punish sequence, then the lights. StopPunish clears one punish
// flag and sets the other, so the fade out takes over from there.
void BasePlayScreenView::OnFrame() {
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->OnFrame();
    }
    if (_punishing && _punishImage1.IsValid()) {
        UpdatePunish();
    }
    if (_punishFading && _punishImage1.IsValid()) {
        UpdateFadeOut();
    }
    if (_partsPanel.IsValid()) {
        _partsPanel->OnFrame();
    }
    // Without a time source the step is 0 and the lights hold their current alpha.
    const float dt = GameTimeSource::HasInstance() ? static_cast<float>(GameTimeSource::Instance()->GetFrameTime())
                                                   : 0.0f;
    PulseLight(_leftLight, _leftLightAlpha, _leftLightTime, dt);
    PulseLight(_rightLight, _rightLightAlpha, _rightLightTime, dt);
}

// Brings back the panel of a mini-game that is already running when the level is loaded, as no
// start message need come for it.
void BasePlayScreenView::OnLoad() {
    const MiniGamesManagerBase* games = MiniGamesManagerBase::Instance();
    // The list is taken before the base class loads, and the panel is chosen from it afterwards. A
    // missing manager gives an empty list.
    const Util::Array<Ptr<MiniGame>> running =
        games != nullptr ? games->GetActiveMiniGames(BaseGameFeatureUnit::GetCurrentLevel())
                         : Util::Array<Ptr<MiniGame>>();
    ViewContainer::OnLoad();
    // A panel is chosen only when exactly one game runs; with none or several, the choice is left
    // open.
    if (running.Size() != 1) {
        return;
    }
    switch (running[0]->GetType()) {
    case HiddenByNameGame: SetInventoryKind(HiddenByName); break;
    case HiddenByTypeGame: SetInventoryKind(HiddenByType); break;
    case CoverItemsGame: SetInventoryKind(Secondary); break;
    default: break;
    }
}

// The child views save first, so the button bar can still see which panel is open. After that
// everything that belongs to the level is closed, at once and without a slide.
void BasePlayScreenView::OnSave() {
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->OnSave();
    }
    if (_partsPanelShown) {
        HidePartsPanel(true);
    } else if (_questPanelShown) {
        HideQuestPanel(true);
    }
    // The level is left: a panel its kind alone holds up (a search list, the
    // secondary screen) goes with it, or the next level would find it up
    // without a kind, rebuilt from that level's games (an empty list).
    if (_currentKind != Parts && _currentKind != Quest) {
        HideKind(_currentKind);
    }
    // The next level starts without a kind, so its first request is not mistaken for a repeat.
    _currentKind = NoKind;
    // ShowTaskPanel opens the task panel without touching _currentKind, so hiding the current kind
    // above does not reach it.
    if (_taskPanelOpen) {
        _taskPanelOpen = false;
        if (_taskPanel.IsValid()) {
            _taskPanel->Hide();
        }
    }
}

// The panels reset themselves first; Hide then puts away whatever windows they still have up.
void BasePlayScreenView::OnReset() {
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->OnReset();
    }
    Hide();
}

// Of the child views just the button bar is shown, together with the windows Hide had put away;
// other panels wait for their kind to be chosen.
void BasePlayScreenView::Show() {
    if (_buttonBar.IsValid()) {
        _buttonBar->Show();
    }
    for (const Ptr<Window>& window : _panelWindowsPutAway) {
        window->Show();
    }
    // Emptied once the windows are back, or the next Show would also bring up windows that had
    // since been closed.
    _panelWindowsPutAway.Clear();
    ViewContainer::Show();
}

void BasePlayScreenView::Hide() {
    // Each view gets to close itself first; the second loop then deals with the windows that are
    // still up.
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->Hide();
    }
    // The sliding panels keep their windows up when they close, to show the
    // slide; nothing of theirs may stay over the screen that comes next.
    for (int i = 0; i < _childViews.Size(); i++) {
        for (const Ptr<Window>& window : _childViews[i]->GetWindows()) {
            // Windows already hidden are not recorded. Show therefore brings back just those that
            // were up, and a second Hide in a row neither adds an entry twice nor loses one.
            if (window.IsValid() && !window->IsHidden()) {
                window->Hide();
                _panelWindowsPutAway.Append(window);
            }
        }
    }
    if (_buttonBar.IsValid()) {
        RequireElement(*this, FindWindow(BasePlayScreenButtons::kWindowName), "switchlevel_tooltip")
            ->SetVisible(false);
    }
    ViewContainer::Hide();
}

// Reaches all child views, including the quest and parts panels that ShowTaskPanel switches on its
// own.
void BasePlayScreenView::EnableInput() {
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->EnableInput();
    }
}

void BasePlayScreenView::DisableInput() {
    for (int i = 0; i < _childViews.Size(); i++) {
        _childViews[i]->DisableInput();
    }
}
