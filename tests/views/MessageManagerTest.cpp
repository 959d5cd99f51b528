/*
 * Tests how the message manager picks a window for a text, numbers what it shows, and decides when
 * a message ends. The first tests use windows made in code and cover numbering and the text form
 * in which shown messages are saved per level. The next group loads windows from a layout and
 * steps the game and UI clocks together to check replacing, closing and mouse rules. The last
 * group gives the level a mask entity and reads the colours sent to it while hero and hint
 * messages open, close or are saved.
 */
#include "views/MessageManager.h"

#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "gameplay/W2DInputManager.h"
#include "managers/GameMessages.h"
#include "ui/UIEvent.h"
#include "views/BasePlayScreenButtons.h"
#include "views/BaseTaskView.h"
#include "views/CloseUpWindow.h"
#include "views/DreamWindow.h"
#include "views/HeroWindow.h"
#include "views/HintWindow.h"
#include "views/NPCWindow.h"
#include "views/TutorialWindowBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "managers/ManagersWorld.h"
#include "script/SetHidden.h"
#include "script/SetVisible.h"
#include "support/ClassRegistration.h"
#include "support/NumberedGuids.h"
#include "support/RecordingPort.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DQuad.h"
#include "support/MessageWindows.h"
#include "support/ReportRecorder.h"
#include "ui/UITestScope.h"

namespace {

// Only a message that is really shown takes a number. The refusals return -1 and use none up, so
// the two successful calls get 0 and 1 although others fail in between.
TEST(MessageManagerTest, MessagesAreNumberedAndRefusedWithMinusOne) {
    TestSupport::ExpectRegistered({"MessageManager", "MESM", "MessageManagerBase"});
    UITest::Scope ui;
    Ptr<TestSupport::MemoryTexts> texts = new TestSupport::MemoryTexts();
    Ptr<MessageManager> manager = MessageManager::Create();
    EXPECT_EQ(MessageManagerBase::Instance(), manager.Get());
    const Util::Guid hint = Util::Guid::FromStringStatic("11111111-2222-3333-4444-555555555555");
    const Util::Guid other = Util::Guid::FromStringStatic("11111111-2222-3333-4444-666666666666");
    const Util::Guid unshown = Util::Guid::FromStringStatic("11111111-2222-3333-4444-777777777777");
    texts->Add(hint, "hint", "Hint");
    texts->Add(other, "other", "Hint");
    texts->Add(unshown, "unshown", "NotSet");
    EXPECT_TRUE(manager->CanShowMessage(0));
    EXPECT_EQ(manager->ShowMessage(hint, -1, -1, "", "category=default"), -1);  // no window yet
    TestSupport::AddMessageWindow(*manager, "Hint");

    EXPECT_EQ(manager->ShowMessage(hint, -1, -1, "", "category=default"), 0);
    EXPECT_EQ(manager->GetCurrentTextId(), hint);
    EXPECT_EQ(manager->ShowMessage(hint, 10, 20, "", "category=default"), -1);  // already shown
    EXPECT_EQ(manager->ShowMessage(unshown, -1, -1, "", "category=default"), -1);
    // CanShowMessage(n) is false just while message n is the one on show, which lets a waiting
    // script action ask whether its message has ended.
    EXPECT_FALSE(manager->CanShowMessage(0));

    manager->CloseCurrentWindow();
    EXPECT_FALSE(manager->GetCurrentTextId().IsValid());
    EXPECT_TRUE(manager->CanShowMessage(0));
    // Once message 1 is up, asking about 0 still answers true, because an ended number is not used
    // again for the new message.
    EXPECT_EQ(manager->ShowMessage(other, -1, -1, "lefttop", "category=default"), 1);
    EXPECT_TRUE(manager->CanShowMessage(0));
    EXPECT_FALSE(manager->CanShowMessage(1));
}

} // namespace

namespace {

// These Guids are made of digits only, so their printed form is the same in upper and lower case
// and can be compared with the saved text directly.
const char* const kHint = "11111111-2222-3333-4444-555555555555";
const char* const kOther = "11111111-2222-3333-4444-666666666666";

// A manager that knows the "Hint" window, the globals that carry the saved
// messages and the current level.
class SavedMessagesTest : public ::testing::Test {
protected:
    SavedMessagesTest() {
        _texts->Add(Util::Guid::FromStringStatic(kHint), "hint", "Hint");
        _texts->Add(Util::Guid::FromStringStatic(kOther), "other", "Hint");
        TestSupport::AddMessageWindow(*_manager, "Hint");
        SetLevel("hall");
    }
    // The current level decides under which key a shown message is saved and which record a load
    // brings back.
    void SetLevel(const char* level) { _globals->SetString(Attr::CurrentLevel, level); }
    // Reads the raw saved text from the globals, so the tests check the stored format and not just
    // a round trip.
    std::string Saved() const {
        return _globals->attributes.GetAttr(Attr::CurrentShowingMessageId).GetString().AsCharPtr();
    }

    UITest::Scope _ui;
    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<TestSupport::MemoryTexts> _texts = new TestSupport::MemoryTexts();
    // Declared after the globals and the texts, so the manager is released before them.
    Ptr<MessageManager> _manager = MessageManager::Create();
};

TEST_F(SavedMessagesTest, ALevelsMessageComesBackWhenTheLevelLoadsAgain) {
    const Util::Guid hint = Util::Guid::FromStringStatic(kHint);
    ASSERT_EQ(_manager->ShowMessage(hint, 120.5f, 300, "righttop", "category=default"), 0);
    _manager->OnSave();
    EXPECT_FALSE(_manager->GetCurrentTextId().IsValid());  // closed at once
    // A record is five fields, each ended by "|": level, Guid, position, tail and category. The
    // position is written with six decimals, so 120.5 becomes 120.500000.
    EXPECT_EQ(Saved(), std::string("hall|") + kHint + "|120.500000,300.000000|righttop|category=default|");

    SetLevel("study");
    _manager->OnLoad();
    EXPECT_FALSE(_manager->GetCurrentTextId().IsValid());
    // The empty tail and category come out as "notset" in the saved text, which keeps the record
    // at five fields.
    _manager->ShowMessage(Util::Guid::FromStringStatic(kOther), 1, 2, "", "");
    _manager->OnSave();
    // The first save has already closed the study's message, so this one runs with nothing on
    // show. Neither record may be lost by that.
    _manager->OnSave();  // a second save keeps the hall's record
    EXPECT_EQ(Saved(), std::string("hall|") + kHint + "|120.500000,300.000000|righttop|category=default|study|" +
                           kOther + "|1.000000,2.000000|notset|notset|");

    SetLevel("hall");
    // The load shows the message again with its position, tail and category, not just its text.
    _manager->OnLoad();
    EXPECT_EQ(_manager->GetCurrentTextId(), hint);
    EXPECT_FLOAT_EQ(_manager->GetX(), 120.5f);
    EXPECT_FLOAT_EQ(_manager->GetY(), 300.0f);
    EXPECT_EQ(_manager->GetTail(), "righttop");
    EXPECT_EQ(_manager->GetCategory(), "category=default");

    // Closed and saved again: the hall's record is gone, the study's stays.
    _manager->CloseCurrentWindow();
    _manager->OnSave();
    EXPECT_EQ(Saved(), std::string("study|") + kOther + "|1.000000,2.000000|notset|notset|");

    // A new player's world carries nothing of this one's.
    _manager->OnReset();
    // The test empties the saved text itself and then loads "study", the level that still had a
    // record a moment ago, so a leftover record would show up as a valid current text.
    _globals->SetString(Attr::CurrentShowingMessageId, "");
    SetLevel("study");
    _manager->OnLoad();
    EXPECT_FALSE(_manager->GetCurrentTextId().IsValid());
}

// Checks both directions of the saved format. Formatting strips the separator out of fields, so
// "cat|x|y" becomes "catxy" and the count of fields stays right. Parsing cuts the text into groups
// of five and keeps the groups that have a level and a valid Guid.
TEST(SavedMessagesFormat, ScriptFieldsCannotShiftRecordsAndHostileTextLoadsOnlyValidRecords) {
    // The level is the key, and the value holds the other four fields in the order Guid, position,
    // tail, category.
    Util::Dictionary<Util::String, Util::Array<Util::String>> records;
    Util::Array<Util::String> record;
    for (const char* field : {kHint, "1.000000,2.000000", "left|top", "cat|x|y"}) {
        record.Append(field);
    }
    records.Add("hall", record);
    const Util::String text = MessageManagerBase::FormatShownMessages(records);
    EXPECT_EQ(std::string(text.AsCharPtr()), std::string("hall|") + kHint + "|1.000000,2.000000|lefttop|catxy|");

    const std::string good = std::string("hall|") + kHint + "|1.0,2.0|notset|notset|";
    const std::string longText(5000, 'x');
    struct Case {
        std::string text;
        std::vector<std::string> levels;
    };
    // Each case expects at most one level, so the order in which the dictionary returns its keys
    // plays no part. In the case with the bad Guid, "hall" must come from the second record, which
    // shows that skipping one group leaves the next one aligned.
    const Case cases[] = {
        {good, {"hall"}},
        {good + "a|b|c|d|", {"hall"}},                                          // 4 fields: incomplete, ignored
        {"hall|" + std::string(kHint) + "|1,2|x|y|z|w|", {"hall"}},             // 7 fields: the tail is ignored
        {"|||||", {}},                                                          // separators only
        {"hall|not-a-guid|1,2|x|y|" + good, {"hall"}},                          // bad Guid skipped
        {"notset|" + std::string(kHint) + "|1,2|x|y|", {}},                     // empty level skipped
        {"study|" + std::string(kHint) + "|1,2|" + longText + "|y|", {"study"}},
    };
    for (const Case& c : cases) {
        const auto parsed = MessageManagerBase::ParseShownMessages(Util::String(c.text.c_str()));
        std::vector<std::string> levels;
        for (int i = 0; i < parsed.Size(); i++) {
            levels.push_back(parsed.KeyAtIndex(i).AsCharPtr());
            // Four and not five, since the level has become the key.
            EXPECT_EQ(parsed.ValueAtIndex(i).Size(), 4);
        }
        // The output is cut to 80 characters so that the case with the 5000-character field does
        // not flood a failure report.
        EXPECT_EQ(levels, c.levels) << c.text.substr(0, 80);
    }
}

} // namespace

namespace {

// The manager over the windows of tests/data/views/ui/windows.xml (200 x 100
// each, apart from one another), with texts of every window type, the game
// and UI clocks stepped together.
class MessageManagerWindowsTest : public ::testing::Test {
protected:
    // The index in this array is the number the tests pass to Open: 0 is a hint, 3 a hero line, 7
    // a diary text. A new type must go at the end, with the loop's bound of 12 raised to match, or
    // the numbers in the tests shift.
    MessageManagerWindowsTest() {
        const char* const types[] = {"Hint",      "CloseUp", "Tutorial", "Hero",  "NPC",    "Dream",
                                     "Cinematic", "Diary",   "Grimoire", "Missing", "NotSet", ""};
        for (int i = 0; i < 12; i++) {
            _texts->Add(Id(i), types[i], types[i]);
        }
        _texts->Add(Id(20), "another hint", "Hint");
        _manager->OnActivate();
    }
    ~MessageManagerWindowsTest() override { _manager->OnDeactivate(); }

    // Pads the number to the twelve digits of a Guid's last group, so 20 gives a group ending in
    // 000000000020.
    static Util::Guid Id(int n) {
        Util::String text;
        text.Format("11111111-2222-3333-4444-%012d", n);
        return Util::Guid::FromStringStatic(text);
    }
    int32_t Open(int n) { return _manager->OpenMessageWindow(Id(n), 0.0f); }
    Ptr<BaseTextWindow> WindowOf(const char* type) { return _manager->GetWindow(type); }
    // Frames of 1/60 s until the window may be clicked away (at most 2 s).
    void UntilReady(const char* type) {
        for (int frame = 0; frame < 120 && !WindowOf(type)->CanClose(); frame++) {
            Step(1.0 / 60.0);
        }
        ASSERT_TRUE(WindowOf(type)->CanClose()) << type;
    }
    // Both clocks get the same step before anything is updated. The UI then runs ahead of the
    // message manager, so OnFrame sees the windows as they are in this frame.
    void Step(double seconds) {
        _scope.input.frameTime = seconds;
        _frame++;
        _time->UpdateTime(seconds, _frame);
        _scope.manager->Update();
        _manager->OnFrame();
    }

    UITest::Scope _scope{CORVANE_TEST_DATA "/views"};
    Ptr<GameTimeSource> _time = GameTimeSource::Create();
    Ptr<W2DInputManager> _input = W2DInputManager::Create();
    Ptr<TestSupport::MemoryTexts> _texts = new TestSupport::MemoryTexts();
    // Declared before the manager, and so already recording when OnActivate in the constructor
    // builds the windows and reports its warnings.
    TestSupport::ReportRecorder _reports;
    Ptr<MessageManager> _manager = MessageManager::Create();
    uint32_t _frame = 0;
};

// The window centres of the fixture layout, and a point outside every window.
const Math::float2 kHintAt(212, 134), kCloseUpAt(512, 134), kTutorialAt(812, 134), kHeroAt(212, 384),
    kDreamAt(812, 384), kOutside(1000, 740);

// Activation alone builds the windows: they are open but hidden, and each has the manager as its
// dispatcher, which is how clicks on a window's elements reach the manager. The Rtti check asks
// for the exact class, so "Cinematic" and "Diary" must be plain TextWindows and not a subclass.
TEST_F(MessageManagerWindowsTest, BuildsOneWindowOfItsTypesClassPerTitle) {
    struct Case {
        const char* type;
        const Core::Rtti* rtti;
    };
    const Case cases[] = {
        {"Hint", &HintWindow::RTTI},       {"CloseUp", &CloseUpWindow::RTTI}, {"Tutorial", &TutorialWindowBase::RTTI},
        {"Hero", &HeroWindow::RTTI},       {"NPC", &NPCWindow::RTTI},         {"Dream", &DreamWindow::RTTI},
        {"Cinematic", &TextWindow::RTTI},  {"Diary", &TextWindow::RTTI},
    };
    ASSERT_EQ(_manager->GetWindows().Size(), 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Ptr<BaseTextWindow> window = WindowOf(c.type);
        ASSERT_TRUE(window.IsValid());
        EXPECT_EQ(window->GetRtti(), c.rtti);
        EXPECT_TRUE(window->GetWindow()->IsOpen());
        EXPECT_TRUE(window->GetWindow()->IsHidden());
        EXPECT_EQ(window->GetWindow()->GetDispatcher().Get(), static_cast<Messaging::Dispatcher*>(_manager.Get()));
    }
    // The second "Hint" and the untitled window are left out with a warning naming the file.
    int warnings = 0;
    for (const auto& report : _reports.GetReports()) {
        warnings += report.text.find("'windows.xml'") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 2);
    // The four quads exist even though this test has no "character_mask" in its level.
    EXPECT_EQ(_manager->GetMaskQuads().Size(), 4);
}

TEST_F(MessageManagerWindowsTest, OpensTheTextsWindowAndRefusesWhatCannotBeShown) {
    EXPECT_EQ(Open(0), 0);
    EXPECT_TRUE(WindowOf("Hint")->IsShown());
    EXPECT_EQ(WindowOf("Hint")->GetCurrentText(), "Hint");
    EXPECT_EQ(Open(0), -1);   // shown already
    EXPECT_EQ(Open(9), -1);   // a type "windows.xml" has no window for
    EXPECT_EQ(Open(10), -1);  // "NotSet"
    EXPECT_EQ(Open(11), -1);  // no type
    // The refused calls must leave the shown message alone, so text 0 is still current after four
    // failures.
    EXPECT_EQ(_manager->GetCurrentTextId(), Id(0));

    // A newer hint replaces the shown one in the same window.
    EXPECT_EQ(Open(20), 1);
    EXPECT_TRUE(_manager->CanShowMessage(0));
    EXPECT_FALSE(_manager->CanShowMessage(1));
    EXPECT_EQ(WindowOf("Hint")->GetCurrentText(), "another hint");
    EXPECT_TRUE(WindowOf("Hint")->IsShown());
}

// The close-up is message 0 and the hint message 1. Being replaced as the current message ends the
// close-up's number but does not hide its window, unlike two hints, which share one window.
TEST_F(MessageManagerWindowsTest, ACloseUpStaysOpenBesideANewerMessage) {
    const int32_t closeUp = Open(1);
    EXPECT_EQ(Open(0), closeUp + 1);
    EXPECT_TRUE(WindowOf("CloseUp")->IsShown());
    EXPECT_TRUE(WindowOf("Hint")->IsShown());
    EXPECT_EQ(_manager->GetCurrentType(), "Hint");
    EXPECT_TRUE(_manager->CanShowMessage(closeUp));  // its waiting action ends
}

// While the tutorial is up, both ways of showing a message refuse with -1. The refusals take no
// number, so the first message after CloseTutor gets 1.
TEST_F(MessageManagerWindowsTest, ATutorialHoldsOffOtherMessagesUntilCloseTutor) {
    ASSERT_EQ(Open(2), 0);
    EXPECT_EQ(Open(0), -1);
    EXPECT_EQ(_manager->ShowMessage(Id(3), -1, -1, "", ""), -1);
    _manager->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::CloseTutor::Create()));
    EXPECT_FALSE(WindowOf("Tutorial")->IsShown());
    EXPECT_FALSE(_manager->GetCurrentTextId().IsValid());
    EXPECT_EQ(Open(0), 1);

    // A cinematic text replaces the hint without a close. Its own message, CloseCinematicWindow,
    // then hides it.
    ASSERT_EQ(Open(6), 2);
    _manager->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::CloseCinematicWindow::Create()));
    EXPECT_FALSE(WindowOf("Cinematic")->IsShown());
    EXPECT_TRUE(_manager->AcceptsMessage(W2DGameFeature::CloseCinematicWindow::MessageId));
}

// The diary text still gets number 0, so the caller sees a success, but it has ended by the time
// the call returns. An action waiting on that number therefore goes on at once.
TEST_F(MessageManagerWindowsTest, ADiaryOrGrimoireTextIsOpenedAndClosedAtOnce) {
    ASSERT_EQ(Open(7), 0);
    EXPECT_FALSE(WindowOf("Diary")->IsShown());
    EXPECT_FALSE(_manager->GetCurrentTextId().IsValid());
    EXPECT_TRUE(_manager->CanShowMessage(0));
    EXPECT_EQ(Open(8), -1);  // "Grimoire" has no window in this layout
}

// A click beside a window closes a hint and passes on to the world, while for a hero line it is
// used up. Tutorials stay in either case. Each row opens its texts, waits until they are ready,
// sends one mouse state and compares both the answer and the type left on show.
TEST_F(MessageManagerWindowsTest, ClicksCloseMessagesByTheRules) {
    struct Case {
        const char* name;
        std::vector<int> texts;  // opened in this order
        Math::float2 mouse;
        bool click;
        bool taken;           // HandleMouse's answer: the world does not get the mouse
        const char* current;  // the current type afterwards
    };
    const Case cases[] = {
        {"a click on a hint closes it", {0}, kHintAt, true, true, ""},
        {"a click beside a hint closes it and reaches the world", {0}, kOutside, true, false, ""},
        {"hovering a ready hint keeps the world's hover", {0}, kHintAt, false, true, "Hint"},
        {"a click beside a hero line closes it and is consumed", {3}, kOutside, true, true, ""},
        {"a tutorial is never closed by a click on it", {2}, kTutorialAt, true, true, "Tutorial"},
        {"nor by one beside it", {2}, kOutside, true, false, "Tutorial"},
        {"a click on a close-up window closes nothing", {1, 0}, kCloseUpAt, true, true, "Hint"},
        {"a click on a ready dream closes it", {5}, kDreamAt, true, true, ""},
        {"a click on a hero line closes it", {3}, kHeroAt, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _manager->CloseCurrentWindow();
        for (int text : c.texts) {
            ASSERT_NE(Open(text), -1);
            // Without the wait a click could fail to close a window merely because it is too new,
            // and the case would test timing instead of the rule.
            UntilReady(_manager->GetCurrentType().AsCharPtr());
        }
        // In the case {1, 0} the current type is "Hint" by now, so the close-up still open beside
        // it has to be checked by name.
        if (c.texts.front() == 1) {
            UntilReady("CloseUp");
        }
        EXPECT_EQ(_manager->HandleMouse(c.mouse, c.click), c.taken);
        EXPECT_EQ(_manager->GetCurrentType(), c.current);
        // These two can outlast a case: the close-up stays beside a newer message and the tutorial
        // ignores clicks. CloseTutor then lifts the tutorial's hold, which would make the next
        // case's Open return -1.
        WindowOf("CloseUp")->HideNow();
        WindowOf("Tutorial")->HideNow();
        _manager->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::CloseTutor::Create()));
    }
}

// No frame is stepped after opening, so the dream cannot be closed yet. HandleMouse answers false
// even for a click on the window itself, and the message stays current.
TEST_F(MessageManagerWindowsTest, AWindowNotYetReadyKeepsItsMessage) {
    ASSERT_EQ(Open(5), 0);
    EXPECT_FALSE(WindowOf("Dream")->CanClose());
    EXPECT_FALSE(_manager->HandleMouse(kDreamAt, true));
    EXPECT_FALSE(_manager->HandleMouse(kOutside, true));
    EXPECT_EQ(_manager->GetCurrentType(), "Dream");
}

// Sends the events through the window and not to the manager, so the path from window to
// dispatcher is tested too. The press closes the message, and the release is ignored.
TEST_F(MessageManagerWindowsTest, TheCloseButtonClosesTheShownMessage) {
    ASSERT_EQ(Open(0), 0);
    const Ptr<Window> window = WindowOf("Hint")->GetWindow();
    Ptr<UIEvent> released = UIEvent::Create();
    released->SetElement(window->GetRootCanvas()->FindChild("closeButton"));
    released->SetType(UIEvent::kButtonUp);
    released->SetButton(0);
    window->PostEvent(released);
    EXPECT_EQ(_manager->GetCurrentType(), "Hint");  // a release does nothing
    Ptr<UIEvent> pressed = UIEvent::Create();
    pressed->SetElement(window->GetRootCanvas()->FindChild("closeButton"));
    pressed->SetType(UIEvent::kButtonDown);
    pressed->SetButton(0);
    window->PostEvent(pressed);
    EXPECT_FALSE(WindowOf("Hint")->IsShown());
    EXPECT_FALSE(_manager->GetCurrentTextId().IsValid());
    EXPECT_EQ(_manager->GetCurrentNumber(), 2);  // raised by the close and once more
}

TEST_F(MessageManagerWindowsTest, MessageWindowsDrawAboveThePlayScreenAndBelowTheMenus) {
    ASSERT_EQ(Open(0), 0);
    const Ptr<Window> window = WindowOf("Hint")->GetWindow();
    const int menuScreens = 1940000;
    for (const Ptr<Element>& element : window->GetRootCanvas()->GetChildren()) {
        SCOPED_TRACE(element->GetName().AsCharPtr());
        // A layer of -1 means the element has none of its own, so the computed layer plus one is
        // compared instead.
        const int layer = element->GetLayer() != -1 ? element->GetLayer() : element->ComputeLayer() + 1;
        EXPECT_GT(layer, BasePlayScreenButtons::kWindowOrder);
        EXPECT_GT(layer, BaseTaskView::kWindowOrder);
        EXPECT_LT(layer, menuScreens);
    }
}

// The text is known and has the type "Hint", so the refusals come from the missing window alone.
// Mouse, frame and deactivation must also work with an empty window list.
TEST(MessageManagerEmptyLayout, ALayoutWithoutWindowsShowsNothing) {
    UITest::Scope scope{CORVANE_TEST_DATA "/views/nowindows"};
    Ptr<TestSupport::MemoryTexts> texts = new TestSupport::MemoryTexts();
    texts->Add(Util::Guid::FromStringStatic(kHint), "hint", "Hint");
    Ptr<MessageManager> manager = MessageManager::Create();
    manager->OnActivate();
    EXPECT_TRUE(manager->GetWindows().IsEmpty());
    EXPECT_EQ(manager->ShowMessage(Util::Guid::FromStringStatic(kHint), -1, -1, "", ""), -1);
    EXPECT_EQ(manager->OpenMessageWindow(Util::Guid::FromStringStatic(kHint), 0.0f), -1);
    EXPECT_FALSE(manager->HandleMouse(Math::float2(10, 10), true));
    manager->OnFrame();
    manager->OnDeactivate();
}

} // namespace

namespace {

namespace GRF = W2DGraphicsFeature;

// A level with a "character_mask" at (100, 50), 300 x 200, whose port records
// the colours, shows and hides it is sent; hero and hint windows made in code.
class CharacterMaskTest : public ManagersTest::ManagersWorld {
protected:
    CharacterMaskTest() {
        UIElementFactory::RegisterElementClasses();
        _ui->Open();
        TestSupport::AddMessageWindow(*_manager, "Hero");
        TestSupport::AddMessageWindow(*_manager, "Hint");
        _texts->Add(TestSupport::NumberedGuid(1), "line", "Hero");
        _texts->Add(TestSupport::NumberedGuid(2), "hint", "Hint");
    }
    ~CharacterMaskTest() override {
        _ui->Close();
        UIElementFactory::RegisterElementClasses();
    }
    // Call this before OnActivate, as the tests here do; a test that leaves it out has a level
    // without a mask. The port notes the names of the three listed messages in the order received,
    // and the callback keeps the colour values as well.
    void MakeMask() {
        const Ptr<Game::Entity> mask =
            Make("Item", "character_mask",
                 {Attr::Attribute(Attr::Transform, Math::matrix44::translation(100.0f, 50.0f, 0.0f)),
                  Attr::Attribute(Attr::NormalSize, Math::float4(300.0f, 200.0f, 0.0f, 0.0f))});
        _mask = new TestSupport::RecordingPort(
            {&GRF::SetColour::MessageId, &Actions::SetVisible::MessageId, &Actions::SetHidden::MessageId});
        _mask->onMessage = [this](const Ptr<Messaging::Message>& message) {
            if (message->CheckId(GRF::SetColour::MessageId)) {
                colours.push_back(message.Cast<GRF::SetColour>()->colour);
            }
        };
        mask->GetDispatcher()->AttachPort(_mask);
    }
    // Moves only the game clock and the manager, so the fades measured here do not depend on UI
    // updates.
    void Step(double seconds) {
        _frame++;
        _time->UpdateTime(seconds, _frame);
        _manager->OnFrame();
    }
    // Returns -1 while no colour has arrived, so a missing message fails the comparison and is not
    // mistaken for a clear mask.
    float Alpha() const { return colours.empty() ? -1.0f : colours.back().w(); }

    UITest::GraphicsRecorder _graphics;
    UITest::ScriptedInput _mouse;
    Ptr<UIManager> _ui = UIManager::Create();
    Ptr<UIRenderer> _renderer = UIRenderer::Create();
    Ptr<TestSupport::MemoryTexts> _texts = new TestSupport::MemoryTexts();
    Ptr<MessageManager> _manager = MessageManager::Create();
    Ptr<TestSupport::RecordingPort> _mask;
    std::vector<Math::float4> colours;
    uint32_t _frame = 0;
};

// The alpha rises by 0.2 for each 0.1 s of game time and stops at 0.6. Two steps give 0.4, five
// paused ones add nothing, the next step reaches 0.6 and the last one stays there.
TEST_F(CharacterMaskTest, AHeroLineDarkensTheMaskInUnpausedGameTimeAndClearsItAfter) {
    MakeMask();
    _manager->OnActivate();
    ASSERT_EQ(_manager->OpenMessageWindow(TestSupport::NumberedGuid(1), 0.0f), 0);
    // The mask is made visible as the line opens, before the first frame sends it a colour.
    EXPECT_EQ(_mask->received, std::vector<std::string>{"Actions::SetVisible"});
    Step(0.1);
    EXPECT_NEAR(Alpha(), 0.2f, 1e-5f);
    Step(0.1);
    _time->Pause();
    for (int i = 0; i < 5; i++) {
        Step(0.1);
    }
    EXPECT_NEAR(Alpha(), 0.4f, 1e-5f);  // frozen while paused
    _time->Continue();
    Step(0.1);
    Step(0.1);
    EXPECT_NEAR(Alpha(), 0.6f, 1e-5f);
    EXPECT_FALSE(_manager->IsMaskFadingIn());
    EXPECT_EQ(colours.back(), Math::float4(0.0f, 0.0f, 0.0f, colours.back().w()));

    // The quads around the mask (made, never put on a stage).
    const auto& quads = _manager->GetMaskQuads();
    // The quads frame the mask, which spans x 100 to 400 and y 50 to 250. The left one is 100 wide
    // and the full 667 high, the right one starts at 100 + 300 = 400, and the bottom one starts at
    // 50 + 200 = 250 and is 667 - 250 = 417 high.
    EXPECT_EQ(quads[Util::String("left")]->size, Math::float4(100, 667, 0, 1));
    EXPECT_EQ(quads[Util::String("right")]->position, Math::float4(400, 0, 0, 1));
    EXPECT_EQ(quads[Util::String("top")]->size, Math::float4(300, 50, 0, 1));
    EXPECT_EQ(quads[Util::String("bottom")]->position, Math::float4(100, 250, 0, 1));
    EXPECT_EQ(quads[Util::String("bottom")]->size, Math::float4(300, 417, 0, 1));
    EXPECT_FALSE(quads[Util::String("left")]->GetStage().IsValid());

    _manager->CloseCurrentWindow();
    EXPECT_TRUE(_manager->IsMaskFadingOut());
    for (int i = 0; i < 4; i++) {
        Step(0.1);
    }
    // The fade-out ends on white with alpha 0, not on black, and only then is the mask hidden.
    EXPECT_EQ(colours.back(), Math::float4(1, 1, 1, 0));
    EXPECT_EQ(_mask->received.back(), "Actions::SetHidden");
    EXPECT_FALSE(_manager->IsMaskFadingOut());
    _manager->OnDeactivate();
}

// Frames bring no fade forward while the game time is paused, so OnSave has to finish the veil
// itself: clear colour, mask hidden and both fade flags off, with no further frame.
TEST_F(CharacterMaskTest, ASaveWhileTheGameTimeStandsStillLeavesNoVeil) {
    // A save from the in-game menu, which stops the game time: the line closed
    // a moment before (its veil half faded out), or the line still shown.
    MakeMask();
    _manager->OnActivate();
    for (const bool closedFirst : {true, false}) {
        SCOPED_TRACE(closedFirst);
        // The second round gets a higher number than the first, so only a refusal is ruled out
        // here. The three steps after it bring the alpha to 0.6.
        ASSERT_GE(_manager->OpenMessageWindow(TestSupport::NumberedGuid(1), 0.0f), 0);
        for (int i = 0; i < 3; i++) {
            Step(0.1);
        }
        if (closedFirst) {
            _manager->CloseCurrentWindow();
            Step(0.1);
        }
        _time->Pause();
        Step(0.1);
        _manager->OnSave();
        EXPECT_EQ(colours.back(), Math::float4(1, 1, 1, 0));
        EXPECT_EQ(_mask->received.back(), "Actions::SetHidden");
        EXPECT_FALSE(_manager->IsMaskFadingOut());
        EXPECT_FALSE(_manager->IsMaskFadingIn());
        // The clock must run again, or the line opened in the second round could not darken the
        // mask.
        _time->Continue();
    }
    _manager->OnDeactivate();
}

TEST_F(CharacterMaskTest, AHintShowsAndHidesTheMaskWithinAFrameAndNoMaskMeansNoVeil) {
    MakeMask();
    _manager->OnActivate();
    ASSERT_EQ(_manager->OpenMessageWindow(TestSupport::NumberedGuid(2), 0.0f), 0);
    Step(0.1);
    // A single frame carries the whole sequence for a hint: a second colour follows the first and
    // the mask is hidden again, although the hint itself is still open.
    EXPECT_EQ(_mask->received, (std::vector<std::string>{"Actions::SetVisible", "W2DGraphicsFeature::SetColour",
                                                         "W2DGraphicsFeature::SetColour", "Actions::SetHidden"}));
    _manager->OnDeactivate();
}

// With no mask in the level, opening a hero line sets the fade-out flag and not the fade-in one,
// and a single frame clears it. The message itself is shown as usual and gets number 0.
TEST_F(CharacterMaskTest, WithoutAMaskAHeroLineFadesNothing) {
    _manager->OnActivate();
    ASSERT_EQ(_manager->OpenMessageWindow(TestSupport::NumberedGuid(1), 0.0f), 0);
    EXPECT_FALSE(_manager->IsMaskFadingIn());
    EXPECT_TRUE(_manager->IsMaskFadingOut());
    Step(0.1);
    EXPECT_FALSE(_manager->IsMaskFadingOut());
    _manager->OnDeactivate();
}

} // namespace
