#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Dictionary.h"
#include "game/Manager.h"
#include "views/ViewContainer.h"

#include <cstdint>

class BaseLoadingView;
class BasePauseView;

// Decides which screen the player sees. It creates every full screen once at
// activation and files it by interface type, keeps one of them current, lays
// the options, escape and survey screens over it (each pausing the game time
// once until it closes), handles the Escape key, and passes the game messages
// it does not keep on to every screen in ascending type order. Other parts
// ask it each frame whether the pause, load, escape or options screen is up,
// whether input is blocked and whether cheat mode is on. While active it
// answers the level switch and the UI canvas through their seams.
class InterfaceManagerBase : public Game::Manager {
    CORVANE_DECLARE_CLASS(InterfaceManagerBase);
    CORVANE_DECLARE_SINGLETON(InterfaceManagerBase)

public:
    // Interface types; 9, 15, 19 and 20 have names but no screen.
    enum Type : int32_t {
        MainMenu = 0,
        PlayScreen = 1,
        Options = 2,
        Credits = 3,
        Loading = 4,
        Escape = 5,
        ChoosePlayer = 6,
        Pause = 7,
        ChooseMode = 9,
        Dossie = 15,
        Survey = 18,
        MainButtons = 19,
        Final = 20,
        AfterGame = 29,
    };
    static constexpr int32_t kLoadingInterface = Loading;

    InterfaceManagerBase();

    // SetInterface, SetEscapeWindow, SetEscape, SetSurveyWindow and KeyPressed
    // stay here; every other message goes to every screen in type order.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // Reads "cheats", creates and activates the screens, accepts its message
    // ids and fills the seams.
    void OnActivate() override;
    // Empties the seams, deactivates and drops the screens.
    void OnDeactivate() override;
    // The current screen (unless a load screen is up), the loading screen,
    // the options screen while shown; then the Escape key.
    void OnFrame() override;
    // The screen for the level: "menu_final" the main menu, "credits" the
    // credits, "final" type 20, any other the play screen.
    void OnLoad() override;
    void OnSave() override;
    // Every screen's reset; escape is allowed again.
    void OnReset() override;
    virtual void HandleEscapeKey();
    // The options, escape, choose-player, pause and survey screens.
    virtual void CreateViews();

    // The type of an interface name; an unknown name is fatal.
    static int32_t GetInterfaceType(const Util::String& name);
    // The same without the error: false for an unknown name.
    static bool FindInterfaceType(const Util::String& name, int32_t& type);
    // The name of a type; the number as text for a type without a name.
    static Util::String GetInterfaceName(int32_t type);

    // Files the screen under the type, replacing one filed there.
    void AddView(int32_t type, const Ptr<ViewContainer>& view);
    bool HasView(int32_t type) const { return _views.Contains(type); }
    bool HasViews() const { return !_views.IsEmpty(); }
    // Null when no screen is filed under the type.
    ViewContainer* GetView(int32_t type) const;

    // A type without a screen is a warning naming it, and nothing changes.
    void ShowInterface(int32_t type);
    void HideInterface(int32_t type);
    void SetInterface(int32_t type);
    void ShowCurrentInterface() { ShowInterface(_current); }
    void HideCurrentInterface() { HideInterface(_current); }
    int32_t GetCurrentInterface() const { return _current; }
    int32_t GetPreviousInterface() const { return _previous; }

    void ShowOptions();
    void HideOptions();
    void ShowEscape();
    void HideEscape();
    void ShowSurvey();
    void HideSurvey();
    bool IsSurveyShown() const { return _surveyShown; }

    bool IsPauseShown() const;
    // No loading view: no load screen is up.
    bool IsLoadScreenActive() const;
    // No loading view: ready.
    bool IsReadyForLevelSwitch() const;
    bool IsEscapeShown() const { return _escapeShown; }
    bool IsOptionsShown() const { return _optionsShown; }
    bool IsInputBlocked() const { return _inputBlocked; }
    bool IsCheatMode() const { return _cheatMode; }
    bool IsChooseModeShown() const { return false; }
    bool IsEscapeAllowed() const { return _escapeAllowed; }
    void SetInputBlocked(bool blocked) { _inputBlocked = blocked; }
    void SetCheatMode(bool on) { _cheatMode = on; }

protected:
    ~InterfaceManagerBase() override;

    // OnLoad of the screen filed under the type, when there is one.
    void LoadView(int32_t type);

private:
    // The screen under the type; a warning naming the type when none.
    ViewContainer* FindViewOrWarn(int32_t type, const char* operation) const;
    // Shows or hides an overlay whose screen exists and whose state changes;
    // true when it did.
    bool SetOverlay(ViewContainer* view, bool& shown, bool show);
    void EnableCurrentInput(bool enable);
    static void PauseTime(bool pause);

    bool _optionsShown = false;
    bool _escapeShown = false;
    // Keeps a second survey request from pausing the time twice.
    bool _surveyShown = false;
    bool _cheatMode = false;
    bool _inputBlocked = false;
    bool _escapeAllowed = true;
    Ptr<BaseLoadingView> _loadingView;
    Ptr<BasePauseView> _pauseView;
    Ptr<ViewContainer> _optionsView;
    Ptr<ViewContainer> _surveyView;
    Util::Dictionary<int32_t, Ptr<ViewContainer>> _views;
    int32_t _current = MainMenu;
    int32_t _previous = MainMenu;
};

CORVANE_REGISTER_CLASS(InterfaceManagerBase);
