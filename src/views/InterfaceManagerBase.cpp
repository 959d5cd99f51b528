/*
 * Sends messages, frames and level loads to a set of screens filed by interface type, and keeps
 * track of which one is current. SetInterface swaps the current screen, while the options, escape
 * and survey overlays go through SetOverlay, which changes the overlay's flag, the current
 * screen's input and the time pause together. OnActivate has to create the screens before it
 * activates them and before it hands out the seams, whose callbacks capture this object.
 * OnDeactivate therefore empties the seams first, and then gives back the pauses that open
 * overlays still hold.
 */
#include "views/InterfaceManagerBase.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/InterfaceSeams.h"
#include "game/W2DGameFeatureUnit.h"
#include "game/Win32TimeManager.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Key.h"
#include "managers/CursorManager.h"
#include "managers/GameMessages.h"
#include "ui/UISeams.h"
#include "views/BaseEscapeView.h"
#include "views/BaseLoadingView.h"
#include "views/BaseOptionsView.h"
#include "views/BasePauseView.h"
#include "views/BaseSurveyView.h"
#include "views/ChoosePlayerView.h"

#include <initializer_list>

CORVANE_IMPLEMENT_CLASS(InterfaceManagerBase, "INMB", Game::Manager);

namespace {

struct InterfaceManagerTypeName {
    const char* name;
    int32_t type;
};

// In the order names are compared.
const InterfaceManagerTypeName kInterfaceManagerTypeNames[] = {
    {"MainMenu", InterfaceManagerBase::MainMenu},     {"PlayScreen", InterfaceManagerBase::PlayScreen},
    {"Options", InterfaceManagerBase::Options},       {"Credits", InterfaceManagerBase::Credits},
    {"Loading", InterfaceManagerBase::Loading},       {"Escape", InterfaceManagerBase::Escape},
    {"ChoosePlayer", InterfaceManagerBase::ChoosePlayer}, {"ChooseMode", InterfaceManagerBase::ChooseMode},
    {"MainButtons", InterfaceManagerBase::MainButtons}, {"Dossie", InterfaceManagerBase::Dossie},
    {"Final", InterfaceManagerBase::Final},           {"AfterGame", InterfaceManagerBase::AfterGame},
};

// Counts a missing input server or keyboard as no key press, so the frame goes on normally without
// them.
bool InterfaceManagerEscapeWentDown() {
    static const int escapeKey = Input::Key::FromString("Escape");
    Input::InputServer* server = Input::InputServer::Instance();
    if (server == nullptr || !server->GetDefaultKeyboard().IsValid()) {
        return false;
    }
    return server->GetDefaultKeyboard()->KeyWentDown(escapeKey);
}

void InterfaceManagerSetEscapeCursor(bool on) {
    if (CursorManager* cursors = CursorManager::Instance()) {
        cursors->SetEscapeMenu(on);
    }
}

} // namespace

InterfaceManagerBase::InterfaceManagerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

InterfaceManagerBase::~InterfaceManagerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

// FindInterfaceType writes the type on a match and leaves it alone otherwise, so the 0 set here,
// which equals MainMenu, is not an answer of its own.
int32_t InterfaceManagerBase::GetInterfaceType(const Util::String& name) {
    int32_t type = 0;
    if (!FindInterfaceType(name, type)) {
        Core::Error("Unknown interface type! ('%s')", name.AsCharPtr());
    }
    return type;
}

// Compares the names one by one for an exact match: "Credits" gives 3, while "Pause" has no entry
// and gives false with the caller's type unchanged.
bool InterfaceManagerBase::FindInterfaceType(const Util::String& name, int32_t& type) {
    for (const InterfaceManagerTypeName& entry : kInterfaceManagerTypeNames) {
        if (name == entry.name) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

// Type 20 gives "Final"; type 7 is not in the table, so the result is the text "7".
Util::String InterfaceManagerBase::GetInterfaceName(int32_t type) {
    for (const InterfaceManagerTypeName& entry : kInterfaceManagerTypeNames) {
        if (entry.type == type) {
            return Util::String(entry.name);
        }
    }
    Util::String number;
    number.Format("%d", static_cast<int>(type));
    return number;
}

// Compares ids by address, then either acts on the message and returns or lets it run on to the
// loop over the screens.
void InterfaceManagerBase::HandleMessage(const Ptr<Messaging::Message>& message) {
    // The id once: most messages pass through to the screens untouched.
    const Messaging::Id* id = message->GetId();
    if (id == &W2DGameFeature::SetInterface::MessageId) {
        const auto* setInterface = static_cast<const W2DGameFeature::SetInterface*>(message.Get());
        // An empty name keeps the current screen and changes its visibility alone.
        if (!setInterface->interface.IsEmpty()) {
            SetInterface(GetInterfaceType(setInterface->interface));
        }
        if (setInterface->visible) {
            ShowCurrentInterface();
        } else {
            HideCurrentInterface();
        }
    } else if (id == &W2DInputFeature::KeyPressed::MessageId) {
        // The Escape key is read from the keyboard in OnFrame, so key messages end here without
        // reaching the screens.
        return;
    } else if (id == &W2DGameFeature::SetEscapeWindow::MessageId) {
        const bool show = static_cast<const W2DGameFeature::SetEscapeWindow*>(message.Get())->show;
        if (show && !_escapeShown) {
            ShowEscape();
        } else if (!show && _escapeShown) {
            HideEscape();
        }
        return;
    } else if (id == &W2DGameFeature::SetEscape::MessageId) {
        _escapeAllowed = static_cast<const W2DGameFeature::SetEscape*>(message.Get())->enabled;
        return;
    } else if (id == &W2DGameFeature::SetSurveyWindow::MessageId) {
        ShowSurvey();
        return;
    }
    // Index loop: a screen's handler may not change the screens.
    const int count = _views.Size();
    for (int i = 0; i < count; i++) {
        _views.ValueAtIndex(i)->HandleMessage(message);
    }
}

void InterfaceManagerBase::OnActivate() {
    Game::Manager::OnActivate();
    W2DGameFeatureUnit* unit = W2DGameFeatureUnit::Instance();
    SetCheatMode(unit != nullptr && unit->GetCmdLineArgs().HasArg("cheats"));
    CreateViews();
    // Activates what CreateViews filed; a screen added later with AddView gets no OnActivate from
    // here.
    for (int i = 0; i < _views.Size(); i++) {
        _views.ValueAtIndex(i)->OnActivate();
    }
    RegisterMessage(W2DGameFeature::MiniGameFinished::MessageId);
    RegisterMessage(W2DGameFeature::MiniGameStarted::MessageId);
    RegisterMessage(W2DGameFeature::StartAddingItemToInventoryMsg::MessageId);
    RegisterMessage(W2DGameFeature::ShowLoadScreen::MessageId);
    RegisterMessage(W2DGameFeature::HideLoadScreen::MessageId);
    RegisterMessage(W2DGameFeature::SetEscapeWindow::MessageId);
    RegisterMessage(W2DInputFeature::KeyPressed::MessageId);
    RegisterMessage(W2DGameFeature::SetEscape::MessageId);
    RegisterMessage(W2DGameFeature::SetSurveyWindow::MessageId);

    Game::InterfaceSeams& seams = Game::Interface();
    seams.showLoadScreen = [this](const Util::String& mode, const Util::String& level) {
        Ptr<W2DGameFeature::ShowLoadScreen> message = W2DGameFeature::ShowLoadScreen::Create();
        message->mode = mode;
        message->level = level;
        HandleMessage(message.Cast<Messaging::Message>());
    };
    seams.isReadyForLevelSwitch = [this] { return IsReadyForLevelSwitch(); };
    seams.isLoadScreenActive = [this] { return IsLoadScreenActive(); };
    seams.isPauseShown = [this] { return IsPauseShown(); };
    UI::Seams().isLoadScreenShown = [this] { return IsLoadScreenActive(); };
}

void InterfaceManagerBase::OnDeactivate() {
    Game::Interface() = Game::InterfaceSeams();
    UI::Seams().isLoadScreenShown = nullptr;
    // The pauses the open overlays hold end with them.
    for (bool* shown : {&_optionsShown, &_escapeShown, &_surveyShown}) {
        // Each flag stands for one pause: with options and escape both open, two pauses are held
        // and this loop continues the time twice. Clearing the flag keeps a later hide from
        // continuing it again.
        if (*shown) {
            *shown = false;
            PauseTime(false);
        }
    }
    Game::Manager::OnDeactivate();
    for (int i = 0; i < _views.Size(); i++) {
        _views.ValueAtIndex(i)->OnDeactivate();
    }
    _views.Clear();
    // With the loading and pause pointers empty, IsLoadScreenActive and IsPauseShown answer false
    // and IsReadyForLevelSwitch answers true once the screens are gone.
    _loadingView = nullptr;
    _pauseView = nullptr;
    _optionsView = nullptr;
}

void InterfaceManagerBase::OnFrame() {
    if (_views.IsEmpty()) {
        return;
    }
    // A load screen stops the current screen's frames, while the loading screen goes on getting
    // its own below.
    if (!IsLoadScreenActive()) {
        if (ViewContainer* current = GetView(_current)) {
            current->OnFrame();
        }
    }
    if (_loadingView.IsValid()) {
        _loadingView->OnFrame();
    }
    if (_optionsShown && _optionsView.IsValid()) {
        _optionsView->OnFrame();
    }
    HandleEscapeKey();
}

void InterfaceManagerBase::OnLoad() {
    if (_views.IsEmpty()) {
        return;
    }
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    if (level == "menu_final") {
        SetInterface(MainMenu);
        LoadView(MainMenu);
    } else if (level == "credits") {
        SetInterface(Credits);
        LoadView(Credits);
    } else if (level == "final") {
        // If no screen is filed under Final, SetInterface warns and keeps the current screen, and
        // LoadView does nothing.
        SetInterface(Final);
        LoadView(Final);
    } else {
        LoadView(PlayScreen);
        SetInterface(PlayScreen);
    }
}

void InterfaceManagerBase::OnSave() {
    for (int i = 0; i < _views.Size(); i++) {
        _views.ValueAtIndex(i)->OnSave();
    }
}

void InterfaceManagerBase::OnReset() {
    for (int i = 0; i < _views.Size(); i++) {
        _views.ValueAtIndex(i)->OnReset();
    }
    _escapeAllowed = true;
}

void InterfaceManagerBase::HandleEscapeKey() {
    if (!InterfaceManagerEscapeWentDown()) {
        return;
    }
    // Only an open options screen: closing one that is not up would continue
    // a pause that another screen holds.
    if (_optionsShown) {
        HideOptions();
    }
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    // On these two levels the key closes the options screen and does nothing more.
    if (level == "menu_final" || level == "credits") {
        return;
    }
    // With only the options open, one press closes them above and opens the escape screen here.
    // While input is blocked, an escape screen that is not up stays down, since HideEscape finds
    // no change to make.
    if (!_escapeShown && !_inputBlocked) {
        ShowEscape();
    } else {
        HideEscape();
    }
}

// Each screen gets its layout file before AddView files it. No Loading screen is among them, so
// the load-screen questions give their answers for a missing view until one is filed.
void InterfaceManagerBase::CreateViews() {
    Ptr<BaseOptionsView> options = BaseOptionsView::Create();
    Ptr<BaseEscapeView> escape = BaseEscapeView::Create();
    Ptr<ChoosePlayerView> choosePlayer = ChoosePlayerView::Create();
    Ptr<BasePauseView> pause = BasePauseView::Create();
    Ptr<BaseSurveyView> survey = BaseSurveyView::Create();
    survey->SetLayoutFile("survey.xml");
    AddView(Survey, survey.Cast<ViewContainer>());
    options->SetLayoutFile("options.xml");
    escape->SetLayoutFile("escape.xml");
    choosePlayer->SetLayoutFile("choose_player.xml");
    pause->SetLayoutFile("pause.xml");
    AddView(Options, options.Cast<ViewContainer>());
    AddView(ChoosePlayer, choosePlayer.Cast<ViewContainer>());
    AddView(Pause, pause.Cast<ViewContainer>());
    AddView(Escape, escape.Cast<ViewContainer>());
}

void InterfaceManagerBase::AddView(int32_t type, const Ptr<ViewContainer>& view) {
    const int index = _views.FindIndex(type);
    if (index >= 0) {
        _views.ValueAtIndex(index) = view;
    } else {
        _views.Add(type, view);
    }
    // The screens other operations need directly, when they are of the class
    // those operations ask.
    switch (type) {
    // A screen of another class is still filed and can be shown by type, but the pointer stays
    // empty and load-screen questions answer as if there were none.
    case Loading:
        _loadingView = view->IsA(BaseLoadingView::RTTI) ? view.Cast<BaseLoadingView>() : nullptr;
        break;
    case Pause: _pauseView = view->IsA(BasePauseView::RTTI) ? view.Cast<BasePauseView>() : nullptr; break;
    case Options: _optionsView = view; break;
    case Survey: _surveyView = view; break;
    default: break;
    }
}

// The pointer is borrowed: the dictionary holds the screen, and replacing or clearing the entry
// may end it.
ViewContainer* InterfaceManagerBase::GetView(int32_t type) const {
    const int index = _views.FindIndex(type);
    return index >= 0 ? _views.ValueAtIndex(index).Get() : nullptr;
}

ViewContainer* InterfaceManagerBase::FindViewOrWarn(int32_t type, const char* operation) const {
    ViewContainer* view = GetView(type);
    if (view == nullptr) {
        Core::Warning("InterfaceManagerBase::%s(): no screen for interface type %d!\n", operation,
                      static_cast<int>(type));
    }
    return view;
}

void InterfaceManagerBase::ShowInterface(int32_t type) {
    if (ViewContainer* view = FindViewOrWarn(type, "ShowInterface")) {
        view->Show();
    }
}

void InterfaceManagerBase::HideInterface(int32_t type) {
    if (ViewContainer* view = FindViewOrWarn(type, "HideInterface")) {
        view->Hide();
    }
}

// Has two ways to switch: a screen laid over the current one, which stays visible without input,
// or a full change that hides the current one. The missing-screen test comes first, so a failed
// call leaves both types as they were.
void InterfaceManagerBase::SetInterface(int32_t type) {
    ViewContainer* next = FindViewOrWarn(type, "SetInterface");
    if (next == nullptr) {
        return;
    }
    // Asking again for the current screen only shows it; _previous is kept, or it would become
    // equal to _current and the screen beneath an overlay would be forgotten.
    if (type == _current) {
        next->Show();
        return;
    }
    if (type == Options || type == ChoosePlayer) {
        if (ViewContainer* current = GetView(_current)) {
            current->DisableInput();
        }
        next->Show();
    } else {
        // Gives input back to the screen that lay beneath an overlay. From PlayScreen to Options
        // the types become previous 1 and current 2; going back to PlayScreen then enables 1,
        // hides 2 and shows 1.
        if (ViewContainer* previous = GetView(_previous)) {
            previous->EnableInput();
        }
        if (ViewContainer* current = GetView(_current)) {
            current->Hide();
        }
        next->Show();
        // The new screen takes the mouse too, or its panels stay dead until
        // an overlay closes over it.
        next->EnableInput();
    }
    _previous = _current;
    _current = type;
}

void InterfaceManagerBase::ShowOptions() {
    SetOverlay(_optionsView.Get(), _optionsShown, true);
}

void InterfaceManagerBase::HideOptions() {
    SetOverlay(_optionsView.Get(), _optionsShown, false);
}

// These two conditions bar opening only; HideEscape works during a load screen or after SetEscape
// has turned escape off.
void InterfaceManagerBase::ShowEscape() {
    if (IsLoadScreenActive() || !_escapeAllowed) {
        return;
    }
    if (SetOverlay(GetView(Escape), _escapeShown, true)) {
        InterfaceManagerSetEscapeCursor(true);
    }
}

// Closing an escape screen that is not up sends no message and leaves the cursor alone.
// HidePauseScreen matches no id kept in HandleMessage, so it runs on to the screens.
void InterfaceManagerBase::HideEscape() {
    if (SetOverlay(GetView(Escape), _escapeShown, false)) {
        InterfaceManagerSetEscapeCursor(false);
        // The pause screen closes with the escape screen.
        HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::HidePauseScreen::Create()));
    }
}

void InterfaceManagerBase::ShowSurvey() {
    SetOverlay(_surveyView.Get(), _surveyShown, true);
}

void InterfaceManagerBase::HideSurvey() {
    SetOverlay(_surveyView.Get(), _surveyShown, false);
}

bool InterfaceManagerBase::SetOverlay(ViewContainer* view, bool& shown, bool show) {
    // Only a change: each overlay holds one pause of the time while it is up,
    // and its close continues exactly that one.
    if (view == nullptr || shown == show) {
        return false;
    }
    // The flag is set before the calls below because EnableCurrentInput reads it: when the last
    // overlay closes, its own flag must already be false or the current screen would stay without
    // input.
    shown = show;
    if (show) {
        view->Show();
    } else {
        view->Hide();
    }
    // With options and escape both up, closing the options leaves _escapeShown true: the current
    // screen stays disabled, while one of the two pauses ends.
    EnableCurrentInput(!show);
    PauseTime(show);
    return true;
}

bool InterfaceManagerBase::IsPauseShown() const {
    return _pauseView.IsValid() && _pauseView->IsPaused();
}

bool InterfaceManagerBase::IsLoadScreenActive() const {
    return _loadingView.IsValid() && _loadingView->IsLoadScreenActive();
}

bool InterfaceManagerBase::IsReadyForLevelSwitch() const {
    return !_loadingView.IsValid() || _loadingView->IsReadyForLevelSwitch();
}

void InterfaceManagerBase::LoadView(int32_t type) {
    if (ViewContainer* view = GetView(type)) {
        view->OnLoad();
    }
}

void InterfaceManagerBase::EnableCurrentInput(bool enable) {
    ViewContainer* current = GetView(_current);
    if (current == nullptr) {
        return;
    }
    if (!enable) {
        current->DisableInput();
    } else if (!_optionsShown && !_escapeShown && !_surveyShown) {
        // Only once no overlay lies over it any more.
        current->EnableInput();
    }
}

// Keeps no count of its own, so callers must balance each pause with one continue; SetOverlay and
// OnDeactivate do this through the overlay flags.
void InterfaceManagerBase::PauseTime(bool pause) {
    Win32TimeManager* timeManager = Win32TimeManager::Instance();
    if (timeManager == nullptr) {
        return;
    }
    if (pause) {
        timeManager->PauseTimeSources();
    } else {
        timeManager->ContinueTimeSources();
    }
}
