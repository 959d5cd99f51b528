#include "views/BaseOptionsView.h"

#include "MenuScreensFixture.h"
#include "gameplay/W2DInputManager.h"
#include "managers/ChangePlayerManager.h"
#include "managers/ConfigManager.h"
#include "managers/CursorManager.h"
#include "render/coreaudio/SetVolumeByCategory.h"
#include "support/ClassRegistration.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using MenuScreensTest::Log;

// The options screen with the display and the audio side recorded: the
// display mode it is told, the full-screen switches and volume messages it
// sends, as "fullscreen on" and "volume 1 0.250 on" (category, volume, mute).
class RecordedOptions : public BaseOptionsView {
public:
    explicit RecordedOptions(Log* log) : _log(log) {}
    CoreGraphics::DisplayMode mode;

protected:
    CoreGraphics::DisplayMode QueryDisplayMode() override { return mode; }
    void SendFullScreen(bool fullScreen) override { _log->push_back(fullScreen ? "fullscreen on" : "fullscreen off"); }
    void SendVolume(int32_t category, float volume, bool mute) override {
        char line[64];
        std::snprintf(line, sizeof line, "volume %d %.3f %s", static_cast<int>(category), volume, mute ? "on" : "off");
        _log->push_back(line);
    }

private:
    Log* _log;
};

// The demo's "options.xml": the music track's centre lies at x 602 and it is
// 240 pixels long (ends 482 and 722); the sound and ambient tracks are the
// same length below it.
class OptionsScreen : public MenuScreensTest::Fixture {
protected:
    static constexpr float kLeft = 482.0f;
    static constexpr float kRight = 722.0f;

    OptionsScreen() {
        _options->mode.SetFullscreen(true);
        _options->SetLayoutFile("options.xml");
    }
    ~OptionsScreen() override {
        if (_activated) {
            _options->OnDeactivate();
        }
    }
    void Activate() {
        _options->OnActivate();
        _activated = true;
    }
    Ptr<Element> Find(const char* name) const {
        return _options->GetOwnWindows()[0]->GetRootCanvas()->FindChild(name);
    }
    float KnobX(const char* knob) const { return Find(knob)->GetPosition().x(); }
    // One frame with the mouse at x (on the music row) and, when asked, the
    // left button going down or up in it; then the screen's event on the
    // element and its frame.
    void Frame(float x, const char* element = nullptr, uint32_t type = 0, bool released = false) {
        _input->BeginFrame();
        Input::InputEvent move(Input::InputEvent::MouseMove);
        move.SetPixelPosition(Math::float2(x, 234.0f));
        _input->PutEvent(move);
        if (released) {
            Input::InputEvent up(Input::InputEvent::MouseButtonUp);
            up.SetMouseButton(0);
            up.SetPixelPosition(Math::float2(x, 234.0f));
            _input->PutEvent(up);
        }
        if (element != nullptr) {
            Post(Ptr<Messaging::Dispatcher>(_options.Get()), Find(element), type);
        }
        _options->OnFrame();
        _input->EndFrame();
    }
    void Press(const char* element) { Post(Ptr<Messaging::Dispatcher>(_options.Get()), Find(element), UIEvent::kButtonDown); }
    Log Take() {
        Log taken;
        taken.swap(_log);
        return taken;
    }
    const Ptr<UserProfile>& Profile() const { return _loader->GetUserProfile(); }

    Ptr<W2DInputManager> _pickInput = W2DInputManager::Create();
    Ptr<CursorManager> _cursors = CursorManager::Create();
    Ptr<ConfigManager> _config = ConfigManager::Create();
    Ptr<RecordedOptions> _options{new RecordedOptions(&_log)};
    bool _activated = false;
};

TEST_F(OptionsScreen, ActivationAppliesTheDefaultsAndTheProfilesFullScreenOnce) {
    TestSupport::ExpectRegistered({"BaseOptionsView", "OPTV", "ViewContainer"});
    _config->SetFloat("default", "music_slide", 0.25f, false);
    _config->SetFloat("default", "ambient_slide", 0.75f, false);
    Profile()->SetBool("options_fullscreen", false);
    Activate();
    EXPECT_EQ(Take(), (Log{"volume 1 0.500 off", "volume 2 0.750 off", "volume 0 0.250 off", "fullscreen off"}));
    EXPECT_EQ(_options->GetWindows()[0]->GetLayer(), 1970000);
    EXPECT_EQ(_options->GetBackground().GetQuad()->depth, 1960000);
    EXPECT_FALSE(_options->IsVisible());
    EXPECT_FLOAT_EQ(_options->GetTrackLeftEnd(BaseOptionsView::Music), kLeft);
    EXPECT_FLOAT_EQ(_options->GetTrackLeftEnd(3), 0.0f);
    EXPECT_FLOAT_EQ(KnobX("music_round"), kLeft + 60.0f) << "a quarter along";
    EXPECT_EQ(_options->GetCurrentSlider(), BaseOptionsView::Music);
}

TEST_F(OptionsScreen, KnobsSitByTheProfilesVolumesAndAZeroLeavesTheKnobWhereTheLayoutPutIt) {
    struct Case {
        float volume;
        float x;
    };
    // In this order, since a zero leaves the knob where it was; 1.5: a
    // hand-edited profile, whose knob lies off its track.
    Activate();
    for (const Case& c : {Case{0.0f, 602.0f}, Case{0.25f, 542.0f}, Case{1.0f, 722.0f}, Case{1.5f, 842.0f}}) {
        SCOPED_TRACE(c.volume);
        Profile()->SetFloat("music_slide", c.volume);
        _options->Show();
        EXPECT_FLOAT_EQ(KnobX("music_round"), c.x);
        EXPECT_TRUE(_options->AreVolumesFromProfile());
        _options->Hide();
    }
}

TEST_F(OptionsScreen, TrackClicksAreStrictAtTheEndsAndMuteWithinTenPixels) {
    Activate();
    _interfaces->AddView(InterfaceManagerBase::Options, _options.Cast<ViewContainer>());
    _interfaces->ShowOptions();
    Take();
    struct Case {
        float x;
        Log sent;
    };
    const Case cases[] = {
        {kLeft, {}},
        {kRight, {}},
        {kLeft + 10.0f, {"volume 0 0.042 on"}},
        {kLeft + 10.5f, {"volume 0 0.044 off"}},
        {kRight - 0.5f, {"volume 0 0.998 off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Frame(c.x, "music_rect", UIEvent::kButtonDown);
        EXPECT_EQ(Take(), c.sent);
        if (!c.sent.empty()) {
            EXPECT_FLOAT_EQ(KnobX("music_round"), c.x);
            EXPECT_NEAR(Profile()->GetFloat("music_slide"), (c.x - kLeft) / 240.0f, 1e-6);
        }
    }
    EXPECT_FALSE(_options->GetDraggedKnob().IsValid()) << "a click starts no drag";
    EXPECT_STREQ(_options->GetDragTrackName().AsCharPtr(), "music_slide");
}

TEST_F(OptionsScreen, ADragFollowsThePointerInsideTheTrackUntilTheButtonComesUp) {
    Activate();
    _interfaces->AddView(InterfaceManagerBase::Options, _options.Cast<ViewContainer>());
    _interfaces->ShowOptions();
    Take();
    Frame(600.0f, "music_round", UIEvent::kButtonDown);
    EXPECT_EQ(Take(), (Log{"volume 0 0.492 off"}));
    Frame(650.0f);
    EXPECT_EQ(Take(), (Log{"volume 0 0.700 off"}));
    // Fast past the left end: the knob keeps its last place inside.
    Frame(490.0f);
    Frame(100.0f);
    EXPECT_EQ(Take(), (Log{"volume 0 0.033 on"}));
    EXPECT_FLOAT_EQ(KnobX("music_round"), 490.0f);
    Frame(700.0f, nullptr, 0, true);
    EXPECT_EQ(Take(), (Log{"volume 0 0.908 off"}));
    EXPECT_FALSE(_options->GetDraggedKnob().IsValid());
    Frame(650.0f);
    EXPECT_TRUE(Take().empty()) << "the release ended the drag";
    // A release event on another element ends a drag as well.
    Frame(600.0f, "sound_round", UIEvent::kButtonDown);
    EXPECT_EQ(_options->GetCurrentSlider(), BaseOptionsView::Sound);
    Frame(600.0f, "panel", UIEvent::kButtonUp);
    EXPECT_FALSE(_options->GetDraggedKnob().IsValid());
    EXPECT_EQ(_options->GetCurrentSlider(), BaseOptionsView::NoSlider);
}

TEST_F(OptionsScreen, WithoutProfileVolumesTheDefaultsAreReadEveryFrame) {
    Activate();
    _options->Show();
    _config->SetFloat("default", "sound_slide", 0.2f, false);
    Frame(0.0f);
    EXPECT_FLOAT_EQ(_options->GetVolume(BaseOptionsView::Sound), 0.2f);
    Profile()->SetFloat("sound_slide", 0.9f);
    _options->Hide();
    _options->Show();
    _config->SetFloat("default", "sound_slide", 0.3f, false);
    Frame(0.0f);
    EXPECT_FLOAT_EQ(_options->GetVolume(BaseOptionsView::Sound), 0.9f);
}

TEST_F(OptionsScreen, FullScreenChangesOnlyOnClosingAndCancelKeepsEverythingAsOk) {
    Activate();
    _interfaces->AddView(InterfaceManagerBase::Options, _options.Cast<ViewContainer>());
    struct Case {
        const char* close;
        int toggles;
        const char* sent;
        bool stored;
    };
    for (const Case& c : {Case{"ok", 1, "fullscreen off", false}, Case{"cancel", 2, "fullscreen on", true},
                          Case{"cancel", 1, "fullscreen off", false}}) {
        SCOPED_TRACE(std::string(c.close) + " " + std::to_string(c.toggles));
        _interfaces->ShowOptions();
        Take();
        for (int i = 0; i < c.toggles; i++) {
            Press("fullscreen_rect");
        }
        Press("cursor_rect");
        EXPECT_TRUE(Take().empty()) << "nothing is sent before closing";
        EXPECT_EQ(_cursors->useSystemCursor, _options->IsSystemCursor()) << "the cursor changes at once";
        Press(c.close);
        EXPECT_EQ(Take(), Log{c.sent});
        EXPECT_FALSE(_interfaces->IsOptionsShown());
        EXPECT_FALSE(_options->IsVisible());
        // Written to the profile's file.
        const Ptr<UserProfile> reread = Fixture::Profile("player_1");
        ASSERT_TRUE(reread->HasAttr("options_fullscreen"));
        EXPECT_EQ(reread->GetBool("options_fullscreen"), c.stored);
        EXPECT_EQ(reread->GetBool("options_cursor"), _options->IsSystemCursor());
    }
}

// Alt+Enter while the screen is shown switches the display under it: the box
// takes the display's state, and closing applies whichever came last, the
// switch or the player's own click. The box stayed ticked after Alt+Enter to
// a window, and closing switched the display back to full screen.
TEST_F(OptionsScreen, TheFullScreenBoxFollowsTheDisplayAndClosingKeepsTheLastChoice) {
    Activate();
    _interfaces->AddView(InterfaceManagerBase::Options, _options.Cast<ViewContainer>());
    struct Case {
        // "click" on the box, or "full" / "window": the display switched to that.
        std::vector<const char*> steps;
        bool ticked;  // the box after the steps
        const char* sent;
    };
    const Case cases[] = {
        {{"window"}, false, "fullscreen off"},
        {{"window", "click"}, true, "fullscreen on"},
        {{"click"}, false, "fullscreen off"},
        {{"click", "window"}, false, "fullscreen off"},
        {{"click", "window", "full"}, true, "fullscreen on"},
        {{"window", "full"}, true, "fullscreen on"},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const char* step : c.steps) {
            trace += std::string(step) + " ";
        }
        SCOPED_TRACE(trace);
        _options->mode.SetFullscreen(true);
        _interfaces->ShowOptions();
        Frame(0.0f);
        for (const char* step : c.steps) {
            if (std::string(step) == "click") {
                Press("fullscreen_rect");
            } else {
                _options->mode.SetFullscreen(std::string(step) == "full");
            }
            // A frame with no change of the display leaves the player's click.
            Frame(0.0f);
            Frame(0.0f);
        }
        EXPECT_EQ(Find("fullscreen_ok")->GetOwnVisible(), c.ticked);
        Take();
        Press("ok");
        EXPECT_EQ(Take(), Log{c.sent});
        const Ptr<UserProfile> reread = Fixture::Profile("player_1");
        EXPECT_EQ(reread->GetBool("options_fullscreen"), c.ticked);
    }
}

TEST_F(OptionsScreen, WithoutWindowModeTheFullScreenOptionIsGreyedAndDead) {
    _options->mode.SetModeSwitchAllowed(false);
    Activate();
    _options->Show();
    EXPECT_FALSE(_options->IsWindowModeAvailable());
    EXPECT_EQ(Find("fullscreen_ok")->GetColor(), Math::float4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Find("fullscreen")->GetColor(), Math::float4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_TRUE(Find("fullscreen_ok")->GetOwnVisible());
    Press("fullscreen_rect");
    EXPECT_TRUE(_options->IsFullScreen());
    // Once the display can switch again, the label gets its own colour back.
    const Math::float4 own(1.0f, 1.0f, 1.0f, 1.0f);
    _options->mode.SetModeSwitchAllowed(true);
    _options->Hide();
    _options->Show();
    EXPECT_EQ(Find("fullscreen")->GetColor(), own);
    EXPECT_EQ(Find("fullscreen_ok")->GetColor(), own);
}

TEST_F(OptionsScreen, DifficultyFollowsTheStartModeAndTutorialStaysOnceSet) {
    Activate();
    struct Case {
        const char* startMode;  // null: absent
        const char* gameMode;
        const char* press;
        const char* gameModeAfter;
        bool tutorial;
    };
    const Case cases[] = {
        {nullptr, "HardMode", "easy_mode_rect", "HardMode", false},
        {"HardMode", "HardMode", "easy_mode_rect", "EasyMode", true},
        {"EasyMode", "HardMode", "easy_mode_rect", "EasyMode", false},
        {"EasyMode", "EasyMode", "hard_mode_rect", "HardMode", true},
        {"HardMode", "EasyMode", "hard_mode_rect", "HardMode", false},
        {"HardMode", nullptr, "hard_mode_rect", nullptr, false},  // no mode: shown as hard already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press) + " " + (c.startMode ? c.startMode : "-") + " " +
                     (c.gameMode ? c.gameMode : "-"));
        _globals->attributes.Clear();
        if (c.startMode != nullptr) {
            SetGlobal(Attr::StartMode, c.startMode);
        }
        if (c.gameMode != nullptr) {
            SetGlobal(Attr::GameMode, c.gameMode);
        }
        _options->Show();
        Press(c.press);
        const bool hasMode = _globals->attributes.HasAttr(Attr::GameMode);
        EXPECT_EQ(hasMode, c.gameModeAfter != nullptr);
        if (hasMode) {
            EXPECT_STREQ(_globals->attributes.GetAttr(Attr::GameMode).GetString().AsCharPtr(), c.gameModeAfter);
            EXPECT_EQ(Find("hard_mode_choose")->GetOwnVisible(), std::string(c.gameModeAfter) == "HardMode");
            EXPECT_EQ(Find("easy_mode_choose")->GetOwnVisible(), std::string(c.gameModeAfter) == "EasyMode");
        }
        EXPECT_EQ(_globals->attributes.HasAttr(Attr::Tutorial), c.tutorial);
        _options->Hide();
    }
    // Easy after a hard start, then hard again: the tutorial stays on.
    _globals->attributes.Clear();
    SetGlobal(Attr::StartMode, "HardMode");
    SetGlobal(Attr::GameMode, "HardMode");
    _options->Show();
    Press("easy_mode_rect");
    Press("hard_mode_rect");
    EXPECT_STREQ(_globals->attributes.GetAttr(Attr::GameMode).GetString().AsCharPtr(), "HardMode");
    EXPECT_TRUE(_globals->attributes.GetAttr(Attr::Tutorial).GetBool());
}

TEST_F(OptionsScreen, ANewPlayersVolumesAreAppliedAtTheReset) {
    Activate();
    Take();
    Ptr<UserProfile> next = Fixture::Profile("player_2");
    next->SetFloat("music_slide", 0.1f);
    next->SetFloat("sound_slide", 0.9f);
    _loader->SetUserProfile(next);
    _options->OnReset();
    EXPECT_EQ(Take(), (Log{"volume 1 0.900 off", "volume 2 0.500 off", "volume 0 0.100 off"}));
    _options->OnReset();
    EXPECT_EQ(Take().size(), 3u) << "each reset applies them again";
    _options->Show();
    EXPECT_TRUE(Take().empty()) << "a show does not";
}

TEST_F(OptionsScreen, WithoutAPlayerTheChoicesStayInMemory) {
    _loader->SetUserProfile(nullptr);
    _config->SetFloat("default", "music_slide", 0.5f, false);
    Activate();
    _interfaces->AddView(InterfaceManagerBase::Options, _options.Cast<ViewContainer>());
    _interfaces->ShowOptions();
    Take();
    Frame(650.0f, "music_rect", UIEvent::kButtonDown);
    EXPECT_EQ(Take(), (Log{"volume 0 0.700 off"}));
    Frame(0.0f);
    EXPECT_FLOAT_EQ(_options->GetVolume(BaseOptionsView::Music), 0.7f) << "the default does not override it";
    Press("ok");
    EXPECT_EQ(Take(), (Log{"fullscreen on"}));
    _options->OnSave();
    _interfaces->ShowOptions();
    EXPECT_FLOAT_EQ(KnobX("music_round"), 650.0f);
}

// config.xml's defaults: music 0.7, sound 0.8, ambient 0.6. A profile holds
// only the sliders its player moved (an older build wrote just that one);
// every other slider shows and sounds at its default.
TEST_F(OptionsScreen, ASliderMissingFromTheProfileTakesItsConfiguredDefault) {
    _config->SetFloat("default", "music_slide", 0.7f, false);
    _config->SetFloat("default", "sound_slide", 0.8f, false);
    _config->SetFloat("default", "ambient_slide", 0.6f, false);
    WritePlayer(1, "Ann");
    const std::string file = Folder("player_1") + "/player_1.xml";
    std::string text = TestSupport::ReadFile(file);
    text.insert(text.find("</Profile>"), "<attrName title=\"music_slide\" type=\"float\" value=\"0.4\"/>\n");
    ASSERT_TRUE(TestSupport::WriteFile(file, text));
    _loader->SetUserProfile(Fixture::Profile("player_1"));
    Activate();
    EXPECT_EQ(Take(), (Log{"volume 1 0.800 off", "volume 2 0.600 off", "volume 0 0.400 off", "fullscreen on"}));
    struct Case {
        int32_t slider;
        const char* knob;
        float volume;
    };
    const Case cases[] = {
        {BaseOptionsView::Music, "music_round", 0.4f},
        {BaseOptionsView::Sound, "sound_round", 0.8f},
        {BaseOptionsView::Ambient, "ambient_round", 0.6f},
    };
    // Shown, then after a frame (which reads the defaults again).
    for (int frames = 0; frames < 2; frames++) {
        _options->Show();
        if (frames > 0) {
            Frame(0.0f);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.knob) + " after " + std::to_string(frames) + " frames");
            EXPECT_FLOAT_EQ(_options->GetVolume(c.slider), c.volume);
            EXPECT_NEAR(KnobX(c.knob), kLeft + c.volume * 240.0f, 1e-3);
        }
        _options->Hide();
    }
}

// What the screen shows and what a change of player makes heard are one
// rule: for every mix of stored sliders and configured defaults, with or
// without a player, the reset's volumes and the change's messages agree.
TEST_F(OptionsScreen, ShowsTheVolumesAChangeOfPlayerSends) {
    Activate();
    struct Slide { const char* name; float value; };
    struct Case {
        bool player;
        bool configured;
        std::vector<Slide> held;
    };
    const Case cases[] = {
        {false, false, {}},
        {false, true, {}},
        {true, false, {}},
        {true, true, {}},
        {true, true, {{"music_slide", 0.4f}}},
        {true, false, {{"sound_slide", 0.03f}, {"ambient_slide", 0.9f}}},
        {true, true, {{"music_slide", 0.1f}, {"sound_slide", 0.2f}, {"ambient_slide", 0.3f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.held.size()) + " held, " + (c.player ? "a player" : "no player") +
                     (c.configured ? ", configured" : ""));
        Ptr<ConfigManager> config;
        _config = nullptr;
        if (c.configured) {
            // Ambient left out: it falls back as a missing file would.
            config = ConfigManager::Create();
            config->SetFloat("default", "music_slide", 0.7f, false);
            config->SetFloat("default", "sound_slide", 0.8f, false);
        }
        Ptr<UserProfile> player;
        if (c.player) {
            player = Fixture::Profile("player_2");
            for (const Slide& slide : c.held) {
                player->SetFloat(slide.name, slide.value);
            }
        }
        _loader->SetUserProfile(player);
        _options->OnReset();
        Take();
        // Sound, ambient, music.
        const int32_t order[] = {BaseOptionsView::Sound, BaseOptionsView::Ambient, BaseOptionsView::Music};
        const auto sent = ChangePlayerManager::MakeVolumeMessages();
        ASSERT_EQ(sent.Size(), 3);
        for (int i = 0; i < 3; i++) {
            EXPECT_FLOAT_EQ(_options->GetVolume(order[i]), sent[i]->GetVolume()) << "slider " << order[i];
        }
    }
}

// The player drags one knob, closes, and the game starts again: a new screen
// on the profile read back from its file shows and sends every slider as it
// was shown before.
TEST_F(OptionsScreen, DraggingOneKnobKeepsTheOthersAcrossARestart) {
    _config->SetFloat("default", "music_slide", 0.7f, false);
    _config->SetFloat("default", "sound_slide", 0.8f, false);
    _config->SetFloat("default", "ambient_slide", 0.6f, false);
    WritePlayer(1, "Ann");
    _loader->SetUserProfile(Fixture::Profile("player_1"));
    Activate();
    _interfaces->AddView(InterfaceManagerBase::Options, _options.Cast<ViewContainer>());
    _interfaces->ShowOptions();
    Take();
    Frame(650.0f, "music_round", UIEvent::kButtonDown);
    Frame(578.0f, nullptr, 0, true);
    Press("ok");
    EXPECT_EQ(Take(), (Log{"volume 0 0.700 off", "volume 0 0.400 off", "fullscreen on"}));
    EXPECT_FLOAT_EQ(_options->GetVolume(BaseOptionsView::Sound), 0.8f);

    _loader->SetUserProfile(Fixture::Profile("player_1"));
    Ptr<RecordedOptions> restarted{new RecordedOptions(&_log)};
    restarted->mode.SetFullscreen(true);
    restarted->SetLayoutFile("options.xml");
    restarted->OnActivate();
    EXPECT_EQ(Take(), (Log{"volume 1 0.800 off", "volume 2 0.600 off", "volume 0 0.400 off", "fullscreen on"}));
    restarted->Show();
    EXPECT_FLOAT_EQ(restarted->GetVolume(BaseOptionsView::Music), 0.4f);
    EXPECT_FLOAT_EQ(restarted->GetVolume(BaseOptionsView::Sound), 0.8f);
    EXPECT_FLOAT_EQ(restarted->GetVolume(BaseOptionsView::Ambient), 0.6f);
    restarted->OnDeactivate();
}

// Every level switch saves the game, and the options with it: the profile
// file is written only when something in it changed since it was read or
// last written. Choices the profile lacks that are what their absence means
// (full screen, the game's cursor) are no change.
TEST_F(OptionsScreen, ALevelSwitchWritesTheProfileOnlyWhenItChanged) {
    WritePlayer(1, "Ann");
    _loader->SetUserProfile(Fixture::Profile("player_1"));
    Activate();
    _interfaces->AddView(InterfaceManagerBase::Options, _options.Cast<ViewContainer>());
    const std::string file = Folder("player_1") + "/player_1.xml";
    std::remove(file.c_str());
    struct Case {
        const char* change;
        bool written;
    };
    const Case cases[] = {
        {"nothing", false},
        {"the display went to a window", true},
        {"nothing again", false},
        {"cursor", true},
        {"music", true},
        {"the same music again", false},
        {"back to full screen", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const std::string change = c.change;
        if (change == "cursor") {
            Press("cursor_rect");
        } else if (change == "music" || change == "the same music again") {
            _interfaces->ShowOptions();
            Frame(650.0f, "music_rect", UIEvent::kButtonDown);
            _interfaces->HideOptions();
        } else if (change == "the display went to a window" || change == "back to full screen") {
            _options->mode.SetFullscreen(change == "back to full screen");
        }
        _interfaces->OnSave();
        EXPECT_EQ(Platform::FileSystem::FileExists(file.c_str()), c.written);
        if (c.written) {
            const Ptr<UserProfile> reread = Fixture::Profile("player_1");
            EXPECT_EQ(reread->GetBool("options_fullscreen"), _options->IsFullScreen());
            EXPECT_EQ(reread->HasAttr("options_cursor") && reread->GetBool("options_cursor"),
                      _options->IsSystemCursor());
            EXPECT_EQ(reread->HasAttr("music_slide"), change == "music" || change == "back to full screen");
        }
        std::remove(file.c_str());
    }
    // Leaving the options with "ok" writes the file as ever.
    _interfaces->ShowOptions();
    Press("ok");
    EXPECT_TRUE(Platform::FileSystem::FileExists(file.c_str()));
}

TEST(OptionsLayouts, AMissingElementIsFatalNamingFileAndElement) {
    IoTest::Sandbox sandbox;
    UITest::Scope scope{CORVANE_DEMO_DATA};
    Ptr<BaseOptionsView> options = BaseOptionsView::Create();
    options->SetLayoutFile("escape.xml");
    EXPECT_EXIT(options->OnActivate(), ::testing::ExitedWithCode(3), "layout 'escape.xml' has no element 'music_slide'");
}

} // namespace
