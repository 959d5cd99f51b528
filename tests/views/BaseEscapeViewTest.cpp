/*
 * Drives the escape menu and the survey screen, both activated from the demo's layouts, with
 * posted UI events and reads back what they did. Window, options, sound and program state entries
 * go into one shared log, so a test can check their order as well as their presence. The next
 * level, the scroll lock and the input block are read from their managers instead. The fixture
 * activates both screens before each test and deactivates them after it; the layout test at the
 * end does without the fixture, because the activation it checks ends the process.
 */
#include "views/BaseEscapeView.h"

#include "MenuScreensFixture.h"
#include "gameplay/W2DInputManager.h"
#include "support/ClassRegistration.h"
#include "views/BaseSurveyView.h"
#include "w2d/PeepingManagerBase.h"
#include "w2d/W2DQuad.h"

namespace {

using MenuScreensTest::Log;

// A screen that notes when it is shown.
class NotedOptionsScreen : public ViewContainer {
public:
    explicit NotedOptionsScreen(Log* log) : _log(log) {}
    void Show() override { _log->push_back("options shown"); }

private:
    // Borrowed from the fixture and never deleted here, so the log must outlive the screen.
    Log* _log;
};

// The escape and survey screens on the demo's layouts.
class EscapeAndSurvey : public MenuScreensTest::Fixture {
protected:
    EscapeAndSurvey() {
        _interfaces->AddView(InterfaceManagerBase::Options, new NotedOptionsScreen(&_log));
        _escape->SetLayoutFile("escape.xml");
        _escape->OnActivate();
        _survey->SetLayoutFile("survey.xml");
        _survey->OnActivate();
    }
    ~EscapeAndSurvey() override {
        // Runs while the managers below still exist, since members are released only after this
        // body.
        _escape->OnDeactivate();
        _survey->OnDeactivate();
    }
    Ptr<Element> Find(const ViewContainer& view, const char* name) const {
        return view.GetOwnWindows()[0]->GetRootCanvas()->FindChild(name);
    }

    // Both managers are declared ahead of the views, so they exist before the views are created
    // and are released after them.
    Ptr<PeepingManagerBase> _peeping = PeepingManagerBase::Create();
    Ptr<W2DInputManager> _pickInput = W2DInputManager::Create();
    Ptr<BaseEscapeView> _escape = BaseEscapeView::Create();
    Ptr<BaseSurveyView> _survey = BaseSurveyView::Create();
};

TEST_F(EscapeAndSurvey, ClassesLayersAndTheirBackgrounds) {
    TestSupport::ExpectRegistered({"BaseEscapeView", "ESCP", "ViewContainer"});
    TestSupport::ExpectRegistered({"BaseSurveyView", "SURV", "ViewContainer"});
    ASSERT_EQ(_escape->GetWindows().Size(), 1);
    EXPECT_EQ(_escape->GetWindows()[0]->GetLayer(), 1960000);
    EXPECT_EQ(_survey->GetWindows()[0]->GetLayer(), 1970000);
    for (const char* name : {"back", "options", "quit"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Find(*_escape, name)->GetLayer(), 1961000);
        EXPECT_EQ(Find(*_escape, name)->FindChild("text")->GetLayer(), 1970000);
    }
    // Each background lies 10000 below its own window: 1960000 gives 1950000 for the menu, and
    // 1970000 gives 1960000 for the survey.
    EXPECT_EQ(_escape->GetBackground().GetQuad()->depth, 1950000);
    EXPECT_EQ(_survey->GetBackground().GetQuad()->depth, 1960000);
    EXPECT_EQ(_escape->GetBackground().GetQuad()->colour, Math::float4(0.0f, 0.0f, 0.0f, 0.7f));
    EXPECT_FALSE(_escape->IsVisible());
    EXPECT_FALSE(_survey->IsVisible());
}

TEST_F(EscapeAndSurvey, TheMenuLocksScrollingAndPickingAndRestoresTheLockItFound) {
    // Both starting values are needed. From false, a second Show that saved the menu's own lock
    // would leave scrolling locked after Hide; from true, a Hide that simply unlocked would be
    // caught.
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        _peeping->SetScrollLocked(locked);
        _escape->Show();
        _escape->Show();  // a second show must not save the menu's own lock
        EXPECT_TRUE(_peeping->IsScrollLocked());
        EXPECT_TRUE(_pickInput->IsInputBlocked());
        EXPECT_TRUE(_escape->IsShown());
        _escape->Hide();
        EXPECT_EQ(_peeping->IsScrollLocked(), locked);
        EXPECT_FALSE(_pickInput->IsInputBlocked());
    }
    // Hiding a menu that is not up leaves another screen's lock alone.
    _peeping->SetScrollLocked(true);
    _escape->Hide();
    EXPECT_TRUE(_peeping->IsScrollLocked());
}

TEST_F(EscapeAndSurvey, EachButtonClosesTheMenuActsThenClicks) {
    struct Case {
        const char* button;
        Log log;
        const char* nextLevel;
    };
    const Case cases[] = {
        {"back", {"escape window hidden", "effect click_button"}, ""},
        {"options", {"escape window hidden", "options shown", "effect click_button"}, ""},
        {"quit", {"escape window hidden", "effect click_button"}, "menu_final"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        _log.clear();
        _base->SetNextLevel("");
        // Each of these two posts differs from a valid click in one thing, the first in the event
        // type and the second in the button number.
        Post(Ptr<Messaging::Dispatcher>(_escape.Get()), Find(*_escape, c.button), UIEvent::kButtonUp);
        Post(Ptr<Messaging::Dispatcher>(_escape.Get()), Find(*_escape, c.button), UIEvent::kButtonDown, 1);
        EXPECT_TRUE(_log.empty()) << "only a left press acts";
        Post(Ptr<Messaging::Dispatcher>(_escape.Get()), Find(*_escape, c.button), UIEvent::kButtonDown);
        EXPECT_EQ(_log, c.log);
        EXPECT_EQ(std::string(_base->GetNextLevel().AsCharPtr()), c.nextLevel);
    }
}

TEST_F(EscapeAndSurvey, SurveyOkEndsTheProgramWithoutASound) {
    _survey->Show();
    EXPECT_TRUE(_pickInput->IsInputBlocked());
    Post(Ptr<Messaging::Dispatcher>(_survey.Get()), Find(*_survey, "caption"), UIEvent::kButtonDown);
    Post(Ptr<Messaging::Dispatcher>(_survey.Get()), Find(*_survey, "ok"), UIEvent::kButtonUp);
    EXPECT_TRUE(_log.empty());
    Post(Ptr<Messaging::Dispatcher>(_survey.Get()), Find(*_survey, "ok"), UIEvent::kButtonDown);
    // Comparing the whole log also proves that no click effect was played. The exit is only noted
    // as a state here, so the test runs on and can check that Hide lifts the input block.
    EXPECT_EQ(_log, (Log{"state Exit"}));
    _survey->Hide();
    EXPECT_FALSE(_pickInput->IsInputBlocked());
}

// A layout without an element the screen cannot work without is fatal,
// naming the file and the element.
TEST(EscapeAndSurveyLayouts, AMissingButtonIsFatalNamingFileAndElement) {
    IoTest::Sandbox sandbox;
    UITest::Scope scope{CORVANE_DEMO_DATA};
    Ptr<BaseEscapeView> escape = BaseEscapeView::Create();
    // The survey's layout has a window but no 'back' button, so activation fails on the element
    // and not on the window.
    escape->SetLayoutFile("survey.xml");
    // The activation runs in a child process, which must exit with code 3 and print the message;
    // in this process the screen is never activated, so it needs no deactivation.
    EXPECT_EXIT(escape->OnActivate(), ::testing::ExitedWithCode(3), "layout 'survey.xml' has no element 'back'");
}

} // namespace
