/*
 * Drives the main menu screen through a layout file and checks what it shows and does: the buttons
 * on offer, the welcome line, the exit question and the notices. The fixture creates and activates
 * the screen; a test then prepares the profile, the globals or the queued notices and calls Enter,
 * after which the screen reflects them. Events are posted to the screen as if they came from a
 * named element, and the outcome is read from element visibility, the next level and the shared
 * _log. Because _log keeps growing until cleared, an exact comparison also proves that nothing
 * else happened. The last test does without the fixture, since there activation itself is expected
 * to end the process.
 */
#include "views/BaseMenuView.h"

#include "MenuScreensFixture.h"
#include "game/PlayerFiles.h"
#include "support/ClassRegistration.h"
#include "ui/AnimatedBlendingLabel.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/UISeams.h"
#include "views/BaseMainMenuView.h"

#include <algorithm>
#include <sstream>

namespace {

using MenuScreensTest::Log;

// The main menu on the demo's "mainmenu.xml".
class BaseMenuViewTest : public MenuScreensTest::Fixture {
protected:
    BaseMenuViewTest() {
        _screen->SetLayoutFile("mainmenu.xml");
        // Activation reads the layout, so its name has to be set first; Menu() and Find() are used
        // only after this.
        _screen->OnActivate();
    }
    // This body runs before the members and the base fixture are destroyed, so the screen is
    // deactivated while the fixture's state still exists.
    ~BaseMenuViewTest() override { _screen->OnDeactivate(); }

    BaseMenuView& Menu() const { return *_screen->GetMenuView(); }
    // The window is an index into the menu's list: 0 is the menu, 1 the exit question, 2 the
    // notice.
    Ptr<Element> Find(int window, const char* name) const {
        return Menu().GetWindows()[window]->GetRootCanvas()->FindChild(name);
    }
    // A hidden button and a disabled one both count as not offered, so a false result does not
    // tell which of the two it was.
    bool Offered(const char* button) const {
        const Ptr<Element> element = Find(0, button);
        return element->GetOwnVisible() && element->IsEnabled();
    }
    // What a visit of the menu level does: the switch shows it, then loads it.
    void Enter() {
        // Tests enter more than once; hiding first makes the Show below start from a hidden screen
        // again.
        _screen->Hide();
        _screen->Show();
        _screen->OnLoad();
    }
    // The defaults make a single left press with no release. Passing another type sends mouse-over
    // or mouse-leave events by the same route.
    void Press(int window, const char* name, uint32_t type = UIEvent::kButtonDown, uint32_t button = 0) {
        Post(Ptr<Messaging::Dispatcher>(_screen.Get()), Find(window, name), type, button);
    }
    std::string Welcome() const { return Find(0, "welcome_player").Cast<Text>()->GetText().AsCharPtr(); }

    Ptr<BaseMainMenuView> _screen = BaseMainMenuView::Create();
};

TEST_F(BaseMenuViewTest, ClassesAndTheirWindows) {
    TestSupport::ExpectRegistered({"BaseMenuView", "BMVI", "ViewManager"});
    TestSupport::ExpectRegistered({"BaseMainMenuView", "BMMV", "ViewContainer"});
    // Asserted, not just expected, because the lines below index the list up to 2.
    ASSERT_EQ(Menu().GetWindows().Size(), 3);
    EXPECT_EQ(Menu().GetWindows()[0]->GetTitle(), Util::String("menu"));
    EXPECT_EQ(Menu().GetWindows()[1]->GetTitle(), Util::String("exit"));
    EXPECT_EQ(Menu().GetWindows()[2]->GetTitle(), Util::String("notice"));
    // Activation alone leaves the screen hidden; showing it is a separate step, which Enter does.
    EXPECT_FALSE(_screen->IsVisible());
    EXPECT_EQ(Menu().GetWelcomePrefix(), Util::String("Welcome, "));

    // Four cross-fading pictures on the exit question, 3 to 6 seconds each.
    ASSERT_EQ(Menu().GetExitLabels().Size(), 4);
    for (int i = 0; i < 4; i++) {
        const Ptr<AnimatedBlendingLabel>& label = Menu().GetExitLabels()[i];
        EXPECT_FLOAT_EQ(label->GetStaticShowTime(), static_cast<float>(i + 3));
        EXPECT_FLOAT_EQ(label->GetBlendingTime(), 1.0f);
        EXPECT_TRUE(label->IsCycled());
        EXPECT_TRUE(label->IsPlaying());
        EXPECT_EQ(label->GetParent(), Menu().GetWindows()[1]->GetRootCanvas().Cast<Element>());
    }
}

TEST_F(BaseMenuViewTest, PlayOrResumeByThePreviousLevelAndNeitherOnceFinished) {
    _loader->GetUserProfile()->SetString("nickname", "Ann");
    // Where the layout puts things: with neither play nor resume, the welcome
    // line above them moves down a button row into theirs, so no gap is left
    // where play stood, and the buttons keep their places.
    const float playY = Find(0, "play")->GetPosition().y();
    // Both heights are read before the first Enter, so they are the layout's own and not ones the
    // menu has already moved.
    const float welcomeY = Find(0, "welcome_player")->GetPosition().y();
    const char* const below[] = {"options", "credits", "exit"};
    float homeY[3];
    for (int i = 0; i < 3; i++) {
        homeY[i] = Find(0, below[i])->GetPosition().y();
    }
    const float step = homeY[0] - playY;
    // With a step of zero, a welcome line that moved and one that stayed would look the same, and
    // the check on the drop would prove nothing.
    ASSERT_GT(step, 0.0f);
    struct Case {
        const char* previous;
        const char* finished;  // the global's value; null: absent
        bool play;
        bool resume;
    };
    // A finished game outweighs the previous level, and a stored false counts like an absent
    // value. The order matters too: two finished rows in succession would reveal a drop that adds
    // up, and the last row checks that the line comes back up.
    const Case cases[] = {
        {"", nullptr, true, false},
        {"hall", nullptr, false, true},
        {"", "true", false, false},
        {"garden", "true", false, false},
        {"garden", "false", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.previous) + " " + (c.finished ? c.finished : "-"));
        // The menu remembers a finished game, so it is reset along with the globals; otherwise a
        // row could inherit the state of the one before.
        _screen->OnReset();
        _globals->attributes = Attr::AttributeContainer();
        SetGlobal(Attr::PreviousLevel, c.previous);
        if (c.finished != nullptr) {
            _globals->attributes.SetAttr(Attr::Attribute(Attr::FinishGame, std::string(c.finished) == "true"));
        }
        Enter();
        EXPECT_EQ(Offered("play"), c.play);
        EXPECT_EQ(Offered("resume"), c.resume);
        EXPECT_TRUE(Find(1, "yes")->GetWindow()->IsHidden());
        // The condition is (play or resume): either one gives a drop of 0. For "garden" with
        // "true" both are false, so the welcome line is expected at welcomeY + step.
        const float drop = c.play || c.resume ? 0.0f : step;
        EXPECT_FLOAT_EQ(Find(0, "welcome_player")->GetPosition().y(), welcomeY + drop);
        for (int i = 0; i < 3; i++) {
            SCOPED_TRACE(below[i]);
            EXPECT_FLOAT_EQ(Find(0, below[i])->GetPosition().y(), homeY[i]);
        }
    }
}

TEST_F(BaseMenuViewTest, FinishingTheGameHidesResumeAtOnceUntilAnotherPlayersReset) {
    _loader->GetUserProfile()->SetString("nickname", "Ann");
    SetGlobal(Attr::PreviousLevel, "garden");
    Enter();
    ASSERT_TRUE(Offered("resume"));

    // The message alone has to take resume away, with no new visit of the menu. It also stores the
    // finished flag in the globals.
    _screen->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::SetMenu::Create()));
    EXPECT_FALSE(Offered("resume"));
    EXPECT_TRUE(Menu().IsGameFinished());
    EXPECT_TRUE(_globals->attributes.GetAttr(Attr::FinishGame).GetBool());
    // The previous level is still "garden", so only the finished flag keeps resume hidden on this
    // visit.
    Enter();
    EXPECT_FALSE(Offered("play"));
    EXPECT_FALSE(Offered("resume"));

    // Another player: the reset, then that player's own globals.
    _screen->OnReset();
    // The empty container drops the previous level together with the finished flag, which is why
    // play comes back and not resume.
    _globals->attributes = Attr::AttributeContainer();
    Enter();
    EXPECT_TRUE(Offered("play"));
    EXPECT_FALSE(Menu().IsGameFinished());
}

TEST_F(BaseMenuViewTest, ALeftPressClicksThenActsAndNothingElseDoes) {
    _loader->GetUserProfile()->SetString("nickname", "Ann");
    SetGlobal(Attr::PreviousLevel, "study");
    Enter();
    struct Case {
        int window;
        const char* element;
        Log log;
        const char* nextLevel;
    };
    // With "study" as the previous level the menu offers resume, not play. The press is posted
    // straight to the element, so play's action can be checked all the same.
    const Case cases[] = {
        {0, "play", {"effect click_button"}, "hall"},  // no configuration: the built-in start level
        {0, "resume", {"effect click_button"}, "study"},
        {0, "credits", {"effect click_button"}, "credits"},
        {0, "options", {"effect click_button"}, ""},
        {0, "change_profile", {"effect click_button", "interface ChoosePlayer shown"}, ""},
        {0, "click_here_rect", {"effect click_button", "interface ChoosePlayer shown"}, ""},
        {1, "yes", {"effect click_button", "state Exit"}, ""},
        {0, "welcome_player", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // Without this, the "hall" requested by the play row would still be there when the options
        // row expects no next level.
        _base->SetNextLevel("");
        _log.clear();
        // A press of another button and a release of the left one must both leave the log empty
        // before the real press follows.
        Press(c.window, c.element, UIEvent::kButtonDown, 1);
        Press(c.window, c.element, UIEvent::kButtonUp, 0);
        EXPECT_EQ(_log, Log{});
        Press(c.window, c.element);
        EXPECT_EQ(_log, c.log);
        EXPECT_EQ(_base->GetNextLevel(), Util::String(c.nextLevel));
    }
}

TEST_F(BaseMenuViewTest, ExitSwapsToTheQuestionAndNoSwapsBack) {
    // A named player keeps the chooser from opening, so the log compared at the end holds just the
    // two clicks.
    _loader->GetUserProfile()->SetString("nickname", "Ann");
    Enter();
    const Ptr<Window> menu = Menu().GetWindows()[0];
    const Ptr<Window> question = Menu().GetWindows()[1];
    ASSERT_FALSE(menu->IsHidden());
    ASSERT_TRUE(question->IsHidden());
    Press(0, "exit");
    EXPECT_TRUE(menu->IsHidden());
    EXPECT_FALSE(question->IsHidden());
    Press(1, "no");
    EXPECT_FALSE(menu->IsHidden());
    EXPECT_TRUE(question->IsHidden());
    EXPECT_EQ(_log, (Log{"effect click_button", "effect click_button"}));
}

TEST_F(BaseMenuViewTest, TheWelcomeLineGreetsThePlayerOrOpensTheChooser) {
    Enter();
    EXPECT_EQ(Welcome(), "");
    // Show and load each ask: the second finds the chooser up already.
    EXPECT_EQ(_log, (Log{"interface ChoosePlayer shown", "interface ChoosePlayer shown"}));

    _log.clear();
    _loader->GetUserProfile()->SetString("nickname", "Ann \xc3\xa9");
    Enter();
    // The two escapes are the UTF-8 bytes of one letter, which must come through unchanged. The
    // '!' is no hex digit, so it ends the second escape.
    EXPECT_EQ(Welcome(), "Welcome, Ann \xc3\xa9!");
    EXPECT_EQ(_log, Log{});
}

TEST_F(BaseMenuViewTest, TheChangeOfPlayerLightsUpUnderTheMouseAndFontsApplyOnce) {
    _loader->GetUserProfile()->SetString("nickname", "Ann");
    Enter();
    const Ptr<Text>& highlight = Menu().GetChangeProfileHighlight();
    const Ptr<Element> line = Find(0, "change_profile");
    EXPECT_STREQ(highlight->GetFontName().AsCharPtr(), "default");
    EXPECT_STREQ(Find(0, "welcome_player").Cast<Text>()->GetFontName().AsCharPtr(), "ampir20");
    EXPECT_EQ(highlight->GetLayer(), BaseMenuView::kHighlightOrder);
    EXPECT_FALSE(highlight->GetOwnVisible());

    // The highlight and the plain line trade places, so one of them is visible at a time.
    Press(0, "change_profile", UIEvent::kMouseOver);
    EXPECT_TRUE(highlight->GetOwnVisible());
    EXPECT_FALSE(line->GetOwnVisible());
    Press(0, "change_profile", UIEvent::kMouseLeave);
    EXPECT_FALSE(highlight->GetOwnVisible());
    EXPECT_TRUE(line->GetOwnVisible());

    // Later loads keep what the first one applied.
    highlight->SetFontName("other");
    // "other" serves as a marker: had this load applied the fonts again, the name would be back to
    // "default".
    Enter();
    EXPECT_STREQ(highlight->GetFontName().AsCharPtr(), "other");
    EXPECT_TRUE(Menu().AreFontsApplied());
}

// What became of player files the game could not use, or of a player passed
// over (named by the folder), comes first, alone on screen, one sentence per
// notice; the chooser a first start opens waits for the last OK.
TEST_F(BaseMenuViewTest, NoticesComeAloneAndTheChooserAfterTheLastOk) {
    _texts->Set(BaseMenuView::kDamagedProfileTextId, "A player's file was kept aside.");
    _texts->Set(BaseMenuView::kOldWorldTextId, "An old game was kept aside.");
    _texts->Set(BaseMenuView::kPassedOverTextId, "The files in '%s' are left out.");
    // The texts come from the fixture's table, so the function holds this and must not outlive the
    // test.
    UI::Seams().getText = [this](const Util::Guid& id) { return _texts->GetText(id); };
    Platform::FileSystem::CreateDirectories(Folder("player_2").c_str());
    for (const char* file : {"player_2.xml", "world.db4"}) {
        ASSERT_TRUE(TestSupport::WriteFile(Folder("player_2") + "/" + file, "x"));
    }
    // Notices belong to PlayerFiles and not to the fixture, so any left from before would come up
    // ahead of the three queued here.
    PlayerFiles::ClearNotices();
    // The menu shows the notices in the order they are queued here: damaged profile, old world,
    // passed-over folder.
    PlayerFiles::SetAside("user:Quellant/Corvane/player_2/player_2.xml", PlayerFiles::Notice::DamagedProfile);
    PlayerFiles::SetAside("user:Quellant/Corvane/player_2/world.db4", PlayerFiles::Notice::OldWorld);
    // Deeper than the notice has room for, with folders' names wider than it,
    // one of them of letters two bytes long.
    std::string wide;
    // Sixty letters of two bytes give a folder name of 120 bytes. The whole of deep is then 40 +
    // 120 + 120 + 120 + 8 bytes and four slashes, 412 in all.
    for (int i = 0; i < 60; i++) {
        wide += "\xc3\xa9";
    }
    const std::string deep = std::string(40, 'd') + "/" + std::string(120, 'e') + "/" + wide + "/" + std::string(120, 'f') + "/player_3";
    PlayerFiles::PassOver(("user:Quellant/Corvane/" + deep).c_str());

    Enter();
    const Util::Array<Ptr<Window>>& windows = Menu().GetWindows();
    // Reads the element anew on each call, since pressing OK replaces the text.
    auto notice = [this] { return std::string(Find(2, "notice_text").Cast<Text>()->GetText().AsCharPtr()); };
    EXPECT_TRUE(Menu().IsNoticeShown());
    EXPECT_TRUE(windows[0]->IsHidden());
    EXPECT_FALSE(windows[2]->IsHidden());
    EXPECT_EQ(notice(), "A player's file was kept aside.");
    // There is no nickname, yet the chooser has not been asked for: the notices hold it back.
    EXPECT_EQ(_log, Log{});

    Press(2, "notice_ok");
    EXPECT_EQ(notice(), "An old game was kept aside.");
    EXPECT_TRUE(windows[0]->IsHidden());
    Press(2, "notice_ok");
    // The font breaks lines at spaces only: the path goes over lines, broken
    // after a '/' or where the box is full, each of its lines within the box.
    const std::string shown = notice();
    std::string read = shown;
    // Removing the line breaks gives the sentence as one string, so the path can be compared
    // without knowing where it was broken.
    read.erase(std::remove(read.begin(), read.end(), '\n'), read.end());
    // Its beginning and its end, the bytes between them counted.
    const std::string folder = Folder(deep);
    const size_t gap = read.find("[... ");
    ASSERT_NE(gap, std::string::npos) << shown;
    // head is the number of path bytes kept before the gap, tail the number kept after it. If a
    // path of 500 bytes kept 100 and 80, the text between them would have to read 320 bytes.
    const size_t head = gap - std::string("The files in '").size();
    const size_t tail = read.size() - read.find(" bytes ...]") - std::string(" bytes ...]' are left out.").size();
    EXPECT_EQ(read, "The files in '" + folder.substr(0, head) + "[... " + std::to_string(folder.size() - head - tail) +
                        " bytes ...]" + folder.substr(folder.size() - tail) + "' are left out.");
    // The last folder is what names the player, so the shortening has to keep the path's end.
    EXPECT_EQ(folder.substr(folder.size() - tail).back(), '3');
    const Ptr<Text> text = Find(2, "notice_text").Cast<Text>();
    // Starts at the opening quote, leaving out the words before the path.
    std::istringstream lines(shown.substr(shown.find('\'')));
    int count = 0;
    for (std::string line; std::getline(lines, line); count++) {
        // In UTF-8 a byte whose top two bits are 10 continues a letter. 0xA9 masked with 0xC0
        // gives 0x80 and fails here, while the leading 0xC3 gives 0xC0 and passes.
        EXPECT_FALSE(!line.empty() && (static_cast<unsigned char>(line[0]) & 0xC0) == 0x80) << "a letter split: " << line;
        // Without a space, find returns npos and the whole line is taken.
        const std::string part = line.substr(0, line.find(' '));
        // The box of 1e5 is far wider than the line, so this measures its unwrapped width, z,
        // against the width of the text element.
        EXPECT_LE(_fonts->GetTextExtent(0.0f, 0.0f, 1e5f, 1e5f, 0, part.c_str(), text->GetFontName()).z(),
                  text->GetSize().x())
            << part;
        // The line counts as full when it would pass the box's width with quotes, one more letter
        // and a comma added. A line that has no space and does not end in '/' must be full, or it
        // was broken too early.
        const bool full = _fonts->GetTextExtent(0.0f, 0.0f, 1e5f, 1e5f, 0, ("'" + part + "e',").c_str(), text->GetFontName()).z() >
                          text->GetSize().x();
        EXPECT_TRUE(line.find(' ') != std::string::npos || line.back() == '/' || full) << line;
    }
    // One line alone would mean that no break had been tested.
    EXPECT_GT(count, 1) << shown;
    // All of it within its box, and the box clear of the button under it.
    EXPECT_LE(_fonts->GetTextExtent(0.0f, 0.0f, text->GetSize().x(), 1e5f, 0, shown.c_str(), text->GetFontName()).w(),
              text->GetSize().y())
        << shown;
    const Ptr<Element> ok = Find(2, "notice_ok");
    // Positions are centres and y grows downwards, so this compares the lower edge of the text
    // with the upper edge of the button.
    EXPECT_LE(text->GetPosition().y() + text->GetSize().y() / 2, ok->GetPosition().y() - ok->GetSize().y() / 2);
    EXPECT_TRUE(windows[0]->IsHidden());
    Press(2, "notice_ok");
    EXPECT_FALSE(Menu().IsNoticeShown());
    EXPECT_FALSE(windows[0]->IsHidden());
    EXPECT_TRUE(windows[2]->IsHidden());
    // Three clicks and then a single chooser entry: it was asked for only once the last notice was
    // gone.
    EXPECT_EQ(_log, (Log{"effect click_button", "effect click_button", "effect click_button",
                         "interface ChoosePlayer shown"}));
    EXPECT_FALSE(PlayerFiles::HasNotices());
    // Drops the function that captured this before the fixture is destroyed.
    UI::Seams().getText = nullptr;
}

TEST(BaseMenuViewLayoutTest, AMissingElementIsFatalAndNamedNotANullLater) {
    IoTest::Sandbox sandbox;
    UITest::Scope scope{CORVANE_TEST_DATA "/views"};
    Ptr<BaseMainMenuView> screen = BaseMainMenuView::Create();
    screen->SetLayoutFile("mainmenu_noplay.xml");
    // The activation runs in a child process, so its exit does not end the test run. Both the exit
    // code 3 and the message on stderr have to match.
    EXPECT_EXIT(screen->OnActivate(), ::testing::ExitedWithCode(3), "window 'menu' has no Button 'play'");
}

} // namespace
