#include "views/BaseTaskView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayScreenFixture.h"
#include "db/DbServer.h"
#include "db/RawDb.h"
#include "io/AssignRegistry.h"
#include "io/IoSandbox.h"
#include "managers/FontManager.h"
#include "managers/TasksManager.h"
#include "managers/TextsManagerBase.h"
#include "support/NumberedGuids.h"
#include "ui/EQuad.h"
#include "ui/Text.h"
#include "ui/Window.h"
#include "w2d/PeepingManagerBase.h"

namespace {

using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidSql;
using TestSupport::NumberedGuidText;

// The texts of the task lines, by text id.
class TaskTexts : public TextsManagerBase {
public:
    void Set(int id, const char* text) {
        if (_texts.Contains(NumberedGuid(id))) {
            _texts[NumberedGuid(id)] = text;
        } else {
            _texts.Add(NumberedGuid(id), text);
        }
    }
};

// The play screen of the view tests with a tasks manager on a game database
// of six tasks (1..6, text ids 101..106; task 6's text is missing; tasks 1
// and 2 have easy texts too, ids 201 and 202), the texts of those ids and a
// font manager whose "Gabriola20" lines are 20 pixels high. The tests
// layout's "text" area is 400 x 100 at the centre, so four lines fit on a
// page; its "close" button sits on that area's top-right corner.
class TaskPanel : public PlayScreenTest::Fixture {
protected:
    TaskPanel() {
        std::vector<std::string> sql = {
            "CREATE TABLE _Instance_Task (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, Text TEXT, "
            "EasyText TEXT, Children TEXT, State TEXT)"};
        for (int n = 1; n <= 6; n++) {
            sql.push_back("INSERT INTO _Instance_Task VALUES (" + NumberedGuidSql(n) + ", 'task" + std::to_string(n) +
                          "', '" + NumberedGuidText(100 + n) + "', '" +
                          (n <= 2 ? NumberedGuidText(200 + n) : std::string()) + "', '', '')");
        }
        {
            DbTest::RawDb raw(_sandbox / "game.db4");
            for (const std::string& statement : sql) {
                raw.Exec(statement);
            }
        }
        EXPECT_TRUE(_db->ReopenGameDatabase((_sandbox / "game.db4").c_str()));
        _tasks->OnLoad();
        for (int n = 1; n <= 5; n++) {
            _texts->Set(100 + n, ("text " + std::to_string(n)).c_str());
        }
        _texts->Set(201, "easy 1");
        _texts->Set(202, "easy 2");
        IO::AssignRegistry::Instance()->SetAssign(
            IO::Assign("fnt", ("file:///" + std::string(CORVANE_TEST_DATA) + "/views/fnt").c_str()));
        _fonts->OnActivate();
        Activate();
    }
    ~TaskPanel() override {
        _fonts->OnDeactivate();
        _db->CloseAll();
    }

    BaseTaskView* Panel() const { return _screen->GetTaskPanel().Get(); }
    std::vector<std::string> LineTexts() const {
        std::vector<std::string> texts;
        for (const Ptr<Text>& line : Panel()->GetLines()) {
            texts.emplace_back(line->GetText().AsCharPtr());
        }
        return texts;
    }
    std::vector<float> LineTops() const {
        std::vector<float> tops;
        for (const Ptr<Text>& line : Panel()->GetLines()) {
            tops.push_back(line->GetPosition().y());
        }
        return tops;
    }
    // Frames of 1/20 s with the left button going up in the last.
    void ReleaseAfter(double seconds) {
        Run(seconds);
        _scope.input.Mouse(100.0f, 100.0f, 0, 0, 1);
        Step(0.0);
        _scope.input.Mouse(100.0f, 100.0f);
    }
    void SetTask(bool visible, bool opened) {
        Send<W2DGameFeature::SetTask>([&](W2DGameFeature::SetTask& m) {
            m.visible = visible;
            m.opened = opened;
        });
    }

    IoTest::Sandbox _sandbox;
    Ptr<Db::DbServer> _db = Db::DbServer::Create();
    Ptr<TasksManager> _tasks = TasksManager::Create();
    Ptr<TaskTexts> _texts{new TaskTexts()};
    Ptr<FontManager> _fonts = FontManager::Create();
};

TEST_F(TaskPanel, LinesAreNumberedStackedAndRenumberedAfterACompletion) {
    for (int n = 1; n <= 3; n++) {
        _tasks->AddTask(NumberedGuid(n));
    }
    _tasks->AddTask(NumberedGuid(2));  // already listed: no second line
    Panel()->OnTaskAdded(NumberedGuid(2));
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"1. text 1", "2. text 2", "3. text 3"}));
    // "text" spans 334..434; the first line sits 40 below its top, each next
    // one a measured line height below the previous.
    EXPECT_EQ(LineTops(), (std::vector<float>{374.0f, 394.0f, 414.0f}));
    EXPECT_EQ(Panel()->GetLines()[0]->GetFontName(), "Gabriola20");

    _tasks->CompleteTask(NumberedGuid(1));
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"1. text 2", "2. text 3"}));
    EXPECT_EQ(LineTops(), (std::vector<float>{374.0f, 394.0f}));
    EXPECT_EQ(_sound->log, (PlayScreenTest::Log{"effect task_completed"}));
    EXPECT_EQ(Panel()->GetPendingTasks().Size(), 2);

    // Unknown to the panel: no line changes, the sound still plays.
    Panel()->OnTaskCompleted(NumberedGuid(9));
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"1. text 2", "2. text 3"}));
    EXPECT_EQ(_sound->log.size(), 2u);
}

TEST_F(TaskPanel, LinesGiveTheEasyTextsInEasyModeAlsoAfterASwitch) {
    // Wraps in the "text" area: two rows of 20 pixels.
    _texts->Set(201, "easy 1 with the long hint that runs on and on and on and on and on to the next row");
    _tasks->AddTask(NumberedGuid(1));
    _tasks->AddTask(NumberedGuid(3));
    // Without a game mode the game counts as hard.
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"1. text 1", "2. text 3"}));

    // A task without an easy text keeps its text; the lines restack below
    // the taller first one.
    _globals->SetString(Attr::GameMode, "EasyMode");
    _tasks->AddTask(NumberedGuid(2));
    EXPECT_EQ(LineTexts(),
              (std::vector<std::string>{
                  "1. easy 1 with the long hint that runs on and on and on and on and on to the next row",
                  "2. text 3", "3. easy 2"}));
    EXPECT_EQ(LineTops(), (std::vector<float>{374.0f, 414.0f, 434.0f}));

    // Switched while the panel is closed: reopening it shows the new mode.
    _globals->SetString(Attr::GameMode, "HardMode");
    Panel()->Show();
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"1. text 1", "2. text 3", "3. text 2"}));
    EXPECT_EQ(LineTops(), (std::vector<float>{374.0f, 394.0f, 414.0f}));

    // Switched while it is open (under the options): the next frame.
    _texts->Set(201, "easy 1");
    _globals->SetString(Attr::GameMode, "EasyMode");
    Step(0.05);
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"1. easy 1", "2. text 3", "3. easy 2"}));
    _tasks->CompleteTask(NumberedGuid(1));
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"1. text 3", "2. easy 2"}));
}

// The easy texts of two rows fill two pages; the same tasks in hard mode fit
// on one, which must then be the page shown, whether the switch came while
// the panel was closed or under the options while it was open.
TEST_F(TaskPanel, ASwitchToAModeOfFewerPagesShowsEveryLineOnTheFirstPage) {
    _texts->Set(201, "easy 1 with the long hint that runs on and on and on and on and on to the next row");
    _texts->Set(202, "easy 2 with the long hint that runs on and on and on and on and on to the next row");
    _globals->SetString(Attr::GameMode, "EasyMode");
    for (int n = 1; n <= 4; n++) {
        _tasks->AddTask(NumberedGuid(n));
    }
    ASSERT_EQ(Panel()->GetLastPage(), 2);
    struct Case {
        const char* what;
        bool openWhenSwitched;
    };
    const Case cases[] = {{"switched while closed", false}, {"switched while open", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _globals->SetString(Attr::GameMode, "EasyMode");
        Panel()->Show();
        ASSERT_EQ(Panel()->GetLastPage(), 2);
        ASSERT_EQ(Panel()->GetCurrentPage(), 1);
        if (!c.openWhenSwitched) {
            Panel()->Hide();
        }
        _globals->SetString(Attr::GameMode, "HardMode");
        if (c.openWhenSwitched) {
            Step(0.05);
        } else {
            Panel()->Show();
        }
        EXPECT_EQ(LineTexts(), (std::vector<std::string>{"1. text 1", "2. text 2", "3. text 3", "4. text 4"}));
        EXPECT_EQ(Panel()->GetLastPage(), 1);
        EXPECT_EQ(Panel()->GetCurrentPage(), 1);
        for (const Ptr<Text>& line : Panel()->GetLines()) {
            SCOPED_TRACE(line->GetText().AsCharPtr());
            EXPECT_TRUE(line->GetOwnVisible());
        }
        Panel()->Hide();
    }
}

TEST_F(TaskPanel, NoLineRunsUnderTheCloseButton) {
    // Rows of three-letter words fill the area's width nearly to its edge;
    // six tasks make two pages, so later pages are checked too.
    std::string words;
    for (int i = 0; i < 24; i++) {
        words += "aaa ";
    }
    for (int n = 1; n <= 6; n++) {
        _texts->Set(100 + n, (n % 2 == 1 ? words : "aaa").c_str());
        _tasks->AddTask(NumberedGuid(n));
    }
    ASSERT_GT(Panel()->GetLastPage(), 1);
    const Ptr<Element> close = _screen->FindWindow("tasks")->GetRootCanvas()->FindChild("close");
    const Math::float2 closeCentre = close->GetPosition();
    const Math::float2 closeHalf = close->GetSize() * 0.5f;
    for (const Ptr<Text>& line : Panel()->GetLines()) {
        SCOPED_TRACE(line->GetText().AsCharPtr());
        // The text as the line draws it: wrapped in its box from its top-left.
        const Math::float2 size = line->GetSize();
        const Math::float2 topLeft = line->GetPosition() - size * 0.5f;
        const Math::float4 drawn = _fonts->GetTextExtent(topLeft.x(), topLeft.y(), size.x(), size.y(),
                                                         static_cast<int32_t>(line->GetAlign()), line->GetText(),
                                                         line->GetFontName());
        const bool apart = drawn.x() + drawn.z() <= closeCentre.x() - closeHalf.x() ||
                           closeCentre.x() + closeHalf.x() <= drawn.x() ||
                           drawn.y() + drawn.w() <= closeCentre.y() - closeHalf.y() ||
                           closeCentre.y() + closeHalf.y() <= drawn.y();
        EXPECT_TRUE(apart) << "drawn at " << drawn.x() << ", " << drawn.y() << " size " << drawn.z() << " x "
                           << drawn.w() << "; close at " << closeCentre.x() << ", " << closeCentre.y();
    }
}

TEST_F(TaskPanel, AMissingTextShowsTheDefaultText) {
    _tasks->AddTask(NumberedGuid(6));
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"1. !TEXT ID NOT FOUND!"}));
}

TEST_F(TaskPanel, AnOverflowingLineStartsANewPageThatACompletionMakesCurrent) {
    for (int n = 1; n <= 6; n++) {
        _tasks->AddTask(NumberedGuid(n));
    }
    // Lines 1..4 at 374..434; the fifth would start at 454, below the area.
    EXPECT_EQ(LineTops(), (std::vector<float>{374.0f, 394.0f, 414.0f, 434.0f, 374.0f, 394.0f}));
    EXPECT_EQ(Panel()->GetPageOfTask(NumberedGuid(4)), 1);
    EXPECT_EQ(Panel()->GetPageOfTask(NumberedGuid(5)), 2);
    EXPECT_EQ(Panel()->GetPageOfTask(NumberedGuid(6)), 2);
    EXPECT_EQ(Panel()->GetLastPage(), 2);

    Panel()->Show();
    EXPECT_EQ(Panel()->GetCurrentPage(), 1);
    EXPECT_TRUE(Panel()->GetLines()[0]->GetOwnVisible());
    EXPECT_FALSE(Panel()->GetLines()[4]->GetOwnVisible());

    _tasks->CompleteTask(NumberedGuid(6));
    EXPECT_EQ(Panel()->GetCurrentPage(), 2);
}

TEST_F(TaskPanel, OpeningDimsHighlightsAndBlocksTheBarAndClosingUndoesIt) {
    _tasks->AddTask(NumberedGuid(1));
    Press("task");
    const Ptr<Window> buttons = _screen->FindWindow("buttons");
    const Ptr<Element> canvas = _screen->FindWindow("tasks")->GetRootCanvas().Cast<Element>();
    ASSERT_TRUE(Panel()->IsShown());
    EXPECT_TRUE(canvas->HasChild(Panel()->GetDimQuad().Cast<Element>()));
    EXPECT_TRUE(BarButton("task")->GetShowMouseOver());
    EXPECT_TRUE(buttons->IsInputBlocked());
    EXPECT_TRUE(_screen->IsTaskPanelOpen());
    EXPECT_TRUE(Panel()->GetLines()[0]->GetOwnVisible());

    Press("task");  // the bar takes no input, but a direct press changes nothing either
    Ptr<UIEvent> close = UIEvent::Create();
    close->SetElement(canvas->FindChild("close"));
    close->SetType(UIEvent::kButtonDown);
    close->SetButton(0);
    Panel()->HandleMessage(close.Cast<Messaging::Message>());
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_FALSE(canvas->HasChild(Panel()->GetDimQuad().Cast<Element>()));
    EXPECT_FALSE(BarButton("task")->GetShowMouseOver());
    EXPECT_FALSE(buttons->IsInputBlocked());
    EXPECT_FALSE(_screen->IsTaskPanelOpen());
    EXPECT_FALSE(Panel()->GetLines()[0]->GetOwnVisible());

    // The highlight goes off with the last pending task.
    _tasks->AddTask(NumberedGuid(2));
    Panel()->Show();
    _tasks->CompleteTask(NumberedGuid(1));
    EXPECT_TRUE(BarButton("task")->GetShowMouseOver());
    _tasks->CompleteTask(NumberedGuid(2));
    EXPECT_FALSE(BarButton("task")->GetShowMouseOver());
}

TEST_F(TaskPanel, SetTaskShowsOnlyWhenEnabledAndOpenedAndHidesWhenNotOpened) {
    struct Case {
        bool shownBefore;
        bool visible;
        bool opened;
        bool shownAfter;
    };
    const Case cases[] = {
        {false, true, true, true},   {false, false, true, false}, {false, true, false, false},
        {true, false, true, true},   {true, true, false, false},  {true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shownBefore) + std::to_string(c.visible) + std::to_string(c.opened));
        Panel()->Hide();
        if (c.shownBefore) {
            Panel()->Show();
        }
        SetTask(c.visible, c.opened);
        EXPECT_EQ(Panel()->IsShown(), c.shownAfter);
    }
}

TEST_F(TaskPanel, AReleaseClosesOnlyAfterTheGuardInGameTime) {
    // Opened at game time 0, which is a time like any other.
    Panel()->Show();
    ReleaseAfter(0.1);
    EXPECT_TRUE(Panel()->IsShown());
    _time->Pause();
    ReleaseAfter(0.5);  // a paused clock does not count
    EXPECT_TRUE(Panel()->IsShown());
    _time->Continue();
    ReleaseAfter(0.15);
    EXPECT_FALSE(Panel()->IsShown());

    // Showing again restarts the guard.
    Panel()->Show();
    Run(0.15);
    Panel()->Show();
    ReleaseAfter(0.1);
    EXPECT_TRUE(Panel()->IsShown());
}

TEST_F(TaskPanel, TheScrollLockIsRestoredAsItWas) {
    Ptr<PeepingManagerBase> peeping = PeepingManagerBase::Create();
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked);
        peeping->SetScrollLocked(locked);
        Panel()->Show();
        EXPECT_TRUE(peeping->IsScrollLocked());
        Panel()->Show();
        Panel()->Hide();
        EXPECT_EQ(peeping->IsScrollLocked(), locked);
    }
}

TEST_F(TaskPanel, AResetDropsTheLinesAndThePendingTasks) {
    _tasks->AddTask(NumberedGuid(1));
    _tasks->AddTask(NumberedGuid(2));
    const Ptr<Element> canvas = _screen->FindWindow("tasks")->GetRootCanvas().Cast<Element>();
    const Ptr<Text> first = Panel()->GetLines()[0];
    Panel()->OnReset();
    EXPECT_TRUE(Panel()->GetLines().IsEmpty());
    EXPECT_TRUE(Panel()->GetPendingTasks().IsEmpty());
    EXPECT_FALSE(canvas->HasChild(first.Cast<Element>()));
    Panel()->OnTaskAdded(NumberedGuid(2));
    EXPECT_EQ(LineTexts(), (std::vector<std::string>{"1. text 2"}));
    EXPECT_EQ(Panel()->GetPendingTasks().Size(), 1);
}

// The play screen of the view tests, not yet activated.
class TaskPanelLayout : public PlayScreenTest::Fixture {};

TEST_F(TaskPanelLayout, AWindowWithoutTextIsFatalAtActivation) {
    _screen->SetLayoutFile("playscreen_notext.xml");
    EXPECT_EXIT(_screen->OnActivate(), ::testing::ExitedWithCode(3),
                "BaseTaskView: layout 'playscreen_notext.xml' window 'tasks' has no element 'text'");
}

} // namespace
