#pragma once

#include "foundation/math/float2.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "game/PlayerFiles.h"
#include "views/ViewManager.h"

class AnimatedBlendingLabel;
class Button;
class Text;
class UIEvent;

// The main menu's panel: the windows "menu" (play or resume, options,
// credits, exit, change profile and the welcome line) and "exit" (the quit
// question), window 0 and 1 of the view. "play" is offered to a player
// without a previous level, "resume" to one with it, neither once the game
// has been finished. Buttons act on a left press after the click sound.
//
// A window "notice", when attached as window 2, tells the player in one
// sentence each what became of a saved game or player file the game could
// not use, or of a player passed over, named by the folder (PlayerFiles);
// the menu, and the player chooser a first start opens, come once the player
// has pressed its "notice_ok".
class BaseMenuView : public ViewManager {
    CORVANE_DECLARE_CLASS(BaseMenuView);

public:
    static constexpr const char* kMenuWindow = "menu";
    static constexpr const char* kExitWindow = "exit";
    static constexpr const char* kNoticeWindow = "notice";
    static constexpr const char* kDamagedWorldTextId = "49463F3E-9EC1-468B-A7F5-F97EA196563B";
    static constexpr const char* kOldWorldTextId = "83C2CAAC-0FB6-491E-91DA-36547B1CAF1A";
    static constexpr const char* kDamagedProfileTextId = "A9FE27E1-D2EE-45D2-8C65-88875936E655";
    // "%s" in it stands for the folder.
    static constexpr const char* kPassedOverTextId = "14E8A3F6-A141-4513-8C43-ED468612B254";
    static constexpr const char* kWelcomeTextId = "7CBE3DF3-BDB9-4def-B181-8B1F2356E765";
    // The demo's first level, for a configuration without "start_level".
    static constexpr const char* kDefaultStartLevel = "hall";
    static constexpr const char* kDefaultWelcomeFont = "ampir20";
    static constexpr const char* kDefaultChangeProfileFont = "default";
    static constexpr const char* kClickSound = "click_button";
    static constexpr int kHighlightOrder = 1900000;
    static constexpr int kExitLabelCount = 4;

    BaseMenuView();

    // UI events of the two windows and W2DGameFeature::SetMenu.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // Windows 0 and 1 must be attached first.
    void OnActivate() override;
    void OnDeactivate() override;
    void OnLoad() override;
    void OnReset() override;
    void Show() override;
    // A screen over the menu (the chooser, the options) takes the mouse; the
    // link's hover text goes with it, as no leave reaches a view without input.
    void DisableInput() override;

    bool IsGameFinished() const { return _gameFinished; }
    bool AreFontsApplied() const { return _fontsApplied; }
    const Util::String& GetWelcomePrefix() const { return _welcomePrefix; }
    const Ptr<Text>& GetChangeProfileHighlight() const { return _changeProfileHighlight; }
    const Util::Array<Ptr<AnimatedBlendingLabel>>& GetExitLabels() const { return _exitLabels; }
    // A notice is on screen.
    bool IsNoticeShown() const { return _noticeShown; }

protected:
    ~BaseMenuView() override;

    virtual void OnUIEvent(const UIEvent& event);
    // The configured start level, else the built-in one.
    static Util::String StartLevel();
    void UpdateWelcome();
    // Play or resume by the previous level and the finished flag.
    void UpdateButtons();
    // With neither play nor resume offered, what stands above their row (the
    // welcome line) moves down into it, so the menu shows no gap and every
    // button keeps its place; else it stands where the layout put it.
    void CloseButtonGap();
    void ApplyFonts();
    void BuildExitLabels();
    // Puts the next notice on screen, taking the filed ones first; false
    // when there is none (or no notice window).
    bool ShowNextNotice();
    // Window 0 or 1; fatal, naming the window, when it is missing.
    const Ptr<Window>& MenuWindow(int index) const;

private:
    struct PlacedElement {
        Ptr<Element> element;
        Math::float2 home;
    };

    Ptr<Button> _playButton;
    Ptr<Button> _resumeButton;
    // The elements above play's row, with the places the layout gave them,
    // and how far they move down into that row: the step to the next button.
    Util::Array<PlacedElement> _aboveButtons;
    float _buttonRowStep = 0.0f;
    Ptr<Text> _welcomeText;
    bool _gameFinished = false;
    bool _fontsApplied = false;
    Util::String _welcomePrefix;
    Util::Array<Ptr<AnimatedBlendingLabel>> _exitLabels;
    Ptr<Window> _exitWindow;
    Ptr<Window> _noticeWindow;
    Util::Array<PlayerFiles::Filed> _notices;
    bool _noticeShown = false;
    Ptr<Text> _changeProfileHighlight;
    Ptr<Text> _changeProfileText;
    Util::String _changeProfileFont = kDefaultChangeProfileFont;
};

CORVANE_REGISTER_CLASS(BaseMenuView);
