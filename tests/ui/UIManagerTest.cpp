/*
 * Drives the UI manager with a scripted mouse and checks which window and element receive the
 * input, how an element is carried on the cursor, and how windows are layered, loaded and closed.
 * The input fixture builds one open window with two elements that write their hooks to a shared
 * log; a frame sets the mouse, updates the manager and returns that log. The remaining tests work
 * on a fresh scope and read the manager's lists or the recorded graphics messages. Windows need
 * the manager to exist, so the scope comes first in each test and in the fixture.
 */
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include "UITestScope.h"
#include "foundation/messaging/Dispatcher.h"
#include "foundation/messaging/Port.h"
#include "support/ReportRecorder.h"
#include "ui/Item.h"
#include "ui/ItemTaken.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Math::float2;
using Log = std::vector<std::string>;

// An element that lists the mouse hooks it receives.
class HookRecorder : public Element {
public:
    // The log is borrowed and must outlive the element.
    explicit HookRecorder(std::string name, Log* log) : _label(std::move(name)), _log(log) {}
    // The comma operator writes the note before the base hook runs. Enter, left down and left up
    // go on to Element; the other hooks end here, without base behaviour.
    void OnMouseEnter(const float2& position) override { Note("enter"), Element::OnMouseEnter(position); }
    void OnMouseLeave() override { Note("leave"); }
    void OnMouseOver() override { Note("over"); }
    void OnButton0Down(const float2& position) override { Note("down0"), Element::OnButton0Down(position); }
    void OnButton1Down(const float2&) override { Note("down1"); }
    void OnButton2Down(const float2&) override { Note("down2"); }
    void OnButton0Pressed(const float2&) override { Note("held0"); }
    void OnButton1Pressed(const float2&) override { Note("held1"); }
    void OnButton2Pressed(const float2&) override { Note("held2"); }
    void OnButton0Up(const float2& position) override { Note("up0"), Element::OnButton0Up(position); }
    void OnButton1Up(const float2&) override { Note("up1"); }
    void OnButton2Up(const float2&) override { Note("up2"); }

private:
    // Gives lines such as "A down0", the form the expected logs use.
    void Note(const char* hook) { _log->push_back(_label + " " + hook); }

    std::string _label;
    Log* _log;
};

// A root canvas that takes the mouse everywhere, as a window's background does.
class WideCanvas : public Canvas {
public:
    // With this, a point such as (600, 600), where no element lies, still counts as inside the
    // canvas, which lets the tests tell an empty spot from having no window.
    bool Inside(const float2&) const override { return true; }
};

// A port on the UI manager's dispatcher that counts the taken items.
class ItemTakenCounter : public Messaging::Port {
public:
    void SetupAcceptedMessages() override { RegisterMessage(CoreUI::ItemTaken::MessageId); }
    // Counts without looking at the message, relying on the single id registered above.
    void HandleMessage(const Ptr<Messaging::Message>&) override { ++count; }
    int count = 0;
};

// Two recording elements, A at (100, 100) and B at (300, 100), 40 pixels wide,
// in an open window; the mouse is scripted.
class UIManagerInputTest : public ::testing::Test {
protected:
    // The canvas gets its window, becomes the root and is opened before the window itself opens;
    // the elements are attached to the window once it is open.
    UIManagerInputTest() {
        _window->SetTextureName("tex");
        Ptr<Canvas> canvas(new WideCanvas());
        canvas->SetWindow(_window);
        _window->SetRootCanvas(canvas);
        canvas->Open();
        _window->Open();
        _a = Add("A", float2(100, 100));
        _b = Add("B", float2(300, 100));
    }
    // Runs before the members are destroyed, so the manager in the scope is still there when the
    // window closes.
    ~UIManagerInputTest() override { _window->Close(); }

    Ptr<Element> Add(const char* name, float2 position) {
        Ptr<Element> element(new HookRecorder(name, &_log));
        element->SetPosition(position);
        element->SetSize(float2(40, 40));
        _window->GetRootCanvas()->AttachChild(element);
        return element;
    }
    // One frame at the pixel point; returns the hooks it called.
    Log Frame(float x, float y, uint8_t down = 0, uint8_t held = 0, uint8_t up = 0) {
        // Clearing first limits the returned log to the hooks of this one frame.
        _log.clear();
        // The three button arguments are bit masks, one bit per button: 1 is button 0 alone, 7 is
        // buttons 0, 1 and 2 together.
        _scope.input.Mouse(x, y, down, held, up);
        _scope.manager->Update();
        return _log;
    }

    // Declared first, so the manager exists when the window below is created and outlasts it. The
    // log likewise comes before the elements that write to it.
    UITest::Scope _scope;
    Log _log;
    Ptr<Window> _window = Window::Create();
    Ptr<Element> _a;
    Ptr<Element> _b;
};

TEST_F(UIManagerInputTest, TheTopElementGetsItsHooksAndTheOneLeftBehindOneLeave) {
    EXPECT_EQ(Frame(100, 100), (Log{"A enter", "A over"}));
    EXPECT_TRUE(_a->IsMouseOver());
    // The position is kept as a fraction of a 1024 by 768 screen: pixel (100, 100) becomes about
    // (0.098, 0.130).
    EXPECT_EQ(_scope.manager->GetMousePosition(), float2(100.0f / 1024.0f, 100.0f / 768.0f));
    // The leave of the old element comes before the enter of the new one.
    EXPECT_EQ(Frame(300, 100), (Log{"A leave", "B enter", "B over"}));
    // Enter is called again on a frame where the mouse has not moved; it does not mark a change of
    // element, as leave does.
    EXPECT_EQ(Frame(300, 100), (Log{"B enter", "B over"}));
    // With all bits set the hooks come grouped by state, down, held, then up, and by button number
    // within each group.
    EXPECT_EQ(Frame(300, 100, 7, 7, 7), (Log{"B enter", "B over", "B down0", "B down1", "B down2", "B held0",
                                             "B held1", "B held2", "B up0", "B up1", "B up2"}) );
}

TEST_F(UIManagerInputTest, EveryElementLeftGetsItsLeaveAlsoAfterAnEmptySpot) {
    EXPECT_EQ(Frame(100, 100), (Log{"A enter", "A over"}));
    // The empty spot gives A its leave and clears the element under the mouse, so moving on to B
    // afterwards brings no second leave for A.
    EXPECT_EQ(Frame(600, 600), Log{"A leave"});
    EXPECT_EQ(_scope.manager->GetElementUnderMouse(), nullptr);
    EXPECT_EQ(Frame(300, 100), (Log{"B enter", "B over"}));
    EXPECT_EQ(Frame(600, 600), Log{"B leave"});
}

TEST_F(UIManagerInputTest, NoWindowBlockedInputOrNoMouseChangeNothing) {
    Frame(100, 100);
    _window->Hide();  // no window under the mouse now
    EXPECT_EQ(Frame(300, 100), Log{});
    // With no window found, the frame leaves the earlier state as it was: A remains the element
    // under the mouse and gets no leave, although the pointer has moved away.
    EXPECT_EQ(_scope.manager->GetElementUnderMouse(), _a);
    _window->Show();
    _window->SetInputBlocked(true);
    EXPECT_EQ(Frame(300, 100, 1), Log{});
    // Each obstacle is lifted before the next is set, so every empty log below has one cause.
    _window->SetInputBlocked(false);
    _scope.manager->SetInputEnabled(false);
    EXPECT_EQ(Frame(300, 100, 1, 1, 1), Log{});
    _scope.manager->SetInputEnabled(true);
    _scope.input.present = false;
    EXPECT_EQ(Frame(300, 100, 1), Log{});
}

// Views give their windows draw layers of their own after opening them, so
// the window opened last is not always the one drawn on top: an options
// screen opened early stands over a message window opened after it.
TEST_F(UIManagerInputTest, TheWindowDrawnOnTopTakesTheClickWhateverTheOpeningOrder) {
    // This second window also takes the mouse everywhere, so both windows are hit at the tested
    // point and layer, order and visibility must decide.
    Ptr<Window> later = Window::Create();
    later->SetTextureName("tex");
    Ptr<Canvas> canvas(new WideCanvas());
    canvas->SetWindow(later);
    later->SetRootCanvas(canvas);
    canvas->Open();
    later->Open();
    Ptr<Element> element(new HookRecorder("C", &_log));
    element->SetPosition(float2(100, 100));
    element->SetSize(float2(40, 40));
    canvas->AttachChild(element);

    struct Case {
        int firstLayer;
        int laterLayer;
        bool laterShown;
        const char* taker;
    };
    const Case cases[] = {
        {1970000, 1900000, true, "A"},  // raised above the window opened after it
        {1900000, 1970000, true, "C"},
        {1900000, 1900000, true, "C"},  // one layer: the later one is drawn over
        {1970000, 2000000, false, "A"}, // a hidden window takes nothing
    };
    // The same two windows serve all the cases, so each round sets both layers and the later
    // window's visibility afresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstLayer << " under " << c.laterLayer);
        _window->SetLayer(c.firstLayer);
        later->SetLayer(c.laterLayer);
        if (c.laterShown) {
            later->Show();
        } else {
            later->Hide();
        }
        const Ptr<Window> expected = std::string(c.taker) == "A" ? _window : later;
        // Asks the manager directly, with the point in screen fractions, before the frame checks
        // that the press goes the same way.
        EXPECT_EQ(_scope.manager->FindWindowAt(float2(100.0f / 1024.0f, 100.0f / 768.0f)), expected);
        const Log hooks = Frame(100, 100, 1);
        // The log also holds enter, over and perhaps other hooks, so the press is searched for
        // instead of comparing the whole log.
        EXPECT_NE(std::find(hooks.begin(), hooks.end(), std::string(c.taker) + " down0"), hooks.end())
            << c.taker << " got no press";
        // Moves the mouse off both elements, so the next round does not begin with one of them
        // under it.
        Frame(600, 600);
    }
    later->Close();
}

TEST_F(UIManagerInputTest, ALeftClickCarriesAPickableElementShrunkOnTheCursor) {
    struct Case { float2 size; float2 carried; };
    const Case cases[] = {
        {float2(100, 40), float2(50, 20)},
        {float2(40, 100), float2(20, 50)},
        {float2(30, 30), float2(30, 30)},
    };
    Ptr<ItemTakenCounter> counter(new ItemTakenCounter());
    // The accepted ids have to be registered by hand here, before the port is attached to the
    // dispatcher.
    counter->SetupAcceptedMessages();
    _scope.manager->GetEventDispatcher()->AttachPort(counter);
    // The size shrinks with its proportions kept: 100 by 40 is halved to 50 by 20, and 40 by 100
    // to 20 by 50, so the longer side ends at 50. An element of 30 by 30 is carried unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.x());
        _a->SetSize(c.size);
        // Needed in each round, because picking the element up clears the flag, as checked below.
        _a->SetPickable(true);
        _scope.graphics.Clear();
        Frame(100, 100, 1);
        ASSERT_EQ(_scope.manager->GetCursorElement(), _a);
        UITEST_EXPECT_PIXELS(_a->GetSize(), c.carried);
        EXPECT_FALSE(_a->IsPickable());
        // The whole log is one link message, and its offset is the same for all three sizes.
        EXPECT_EQ(_scope.graphics.Log(), Log{"letc " + std::to_string(_a->GetElementId()) + " -58 -63"});

        // A layer other than -1, so that the reset on release can be seen.
        _a->SetLayer(7);
        Frame(300, 100, 1);  // B is not pickable: the carried element goes back
        EXPECT_FALSE(_scope.manager->HasCursorElement());
        UITEST_EXPECT_PIXELS(_a->GetSize(), c.size);
        EXPECT_EQ(_a->GetLayer(), -1);
        // The element must be drawn again at its restored size and layer.
        EXPECT_TRUE(_a->IsRenderDirty());
        EXPECT_EQ(_scope.graphics.Log().back(), "unlc " + std::to_string(_a->GetElementId()));
    }
    // One message for each of the three pick-ups; putting the element back adds none.
    EXPECT_EQ(counter->count, 3);
}

TEST_F(UIManagerInputTest, ASecondPickableElementTakesThePlaceOfTheCarriedOne) {
    _a->SetPickable(true);
    _b->SetPickable(true);
    Frame(100, 100, 1);
    // Pressing on B while A is carried does both things in one frame: A gets its size back and B
    // takes its place on the cursor.
    Frame(300, 100, 1);
    EXPECT_EQ(_scope.manager->GetCursorElement(), _b);
    UITEST_EXPECT_PIXELS(_a->GetSize(), float2(40, 40));
    _scope.manager->SetCursorElement(nullptr);  // lets go on the graphics side
    EXPECT_EQ(_scope.graphics.Log().back(), "unlc " + std::to_string(_b->GetElementId()));
    _scope.manager->ReleaseCursorElement();  // nothing carried: nothing
    EXPECT_FALSE(_scope.manager->HasCursorElement());
}

TEST_F(UIManagerInputTest, ACarriedItemGoesHomeWhenReleased) {
    Ptr<Item> item = Item::Create();
    item->SetPosition(float2(500, 500));
    item->SetSize(float2(64, 64));
    item->SetHomePosition(float2(500, 500));
    _window->GetRootCanvas()->AttachChild(item);
    // The item is taken by the press without SetPickable having been called on it.
    Frame(500, 500, 1);
    ASSERT_EQ(_scope.manager->GetCursorElement(), item);
    // A is not pickable, so this press releases the item instead of exchanging it.
    Frame(100, 100, 1);
    // The size comes back at once, but the way home takes time: after the release the item is
    // marked as returning and has not arrived.
    EXPECT_FALSE(item->IsAtHome());
    EXPECT_TRUE(item->IsReturning());
    UITEST_EXPECT_PIXELS(item->GetSize(), float2(64, 64));
}

TEST(UIManagerTest, InsertWindowKeepsTheLayerAndClampsTheIndex) {
    UITest::Scope scope;
    Ptr<Window> first = UITest::OpenWindow();
    Ptr<Window> loose = Window::Create();
    loose->SetLayer(5);
    scope.manager->InsertWindow(0, loose);
    Ptr<Window> last = Window::Create();
    // With two windows attached, index 99 is clamped to 2, the end of the list.
    scope.manager->InsertWindow(99, last);
    const auto& windows = scope.manager->GetWindows();
    ASSERT_EQ(windows.Size(), 3);
    EXPECT_EQ(windows[0], loose);
    EXPECT_EQ(windows[1], first);
    EXPECT_EQ(windows[2], last);
    // Inserting leaves the layer alone, where opening a window gives it one worked out from the
    // window count.
    EXPECT_EQ(loose->GetLayer(), 5);
    // These two were never opened, so they are taken off the list by hand; the first one leaves it
    // by closing.
    scope.manager->DetachWindow(loose);
    scope.manager->DetachWindow(last);
    first->Close();
}

TEST(UIManagerTest, LoadScreenAndPauseWindowsAreDrawnAboveAndSentAtOnce) {
    UITest::Scope scope;
    Ptr<Window> game = UITest::OpenWindow();
    Ptr<Window> loading = UITest::OpenWindow("loading");
    Ptr<Element> spinner = UITest::Attach(loading->GetRootCanvas(), float2(10, 10), float2(5, 5));
    scope.manager->AttachLoadScreenWindow(loading);
    EXPECT_EQ(loading->GetLayer(), UIManager::kOverlayWindowLayer);
    // Hidden first, so that showing the load screen has something to change.
    loading->Hide();
    scope.graphics.Clear();
    {
        TestSupport::ReportRecorder recorder;
        scope.manager->ShowLoadScreen();
        EXPECT_EQ(recorder.Printed(), "UIManager::ShowLoadScreen() called\n");
    }
    // The texture request precedes the element list, and both arrive without the test running a
    // frame. The load screen's texture is requested with retain set, unlike those of the sample
    // layout.
    EXPECT_EQ(scope.graphics.Log({"ruie", "suit"}),
              (Log{"suit loading keep=0 retain=1", "ruie " + std::to_string(spinner->GetElementId())}));
    scope.manager->HideLoadScreen();
    EXPECT_TRUE(loading->IsHidden());

    Ptr<Window> pause = UITest::OpenWindow("pause");
    scope.manager->AttachPauseWindow(pause);
    EXPECT_EQ(pause->GetLayer(), UIManager::kOverlayWindowLayer);
    scope.graphics.Clear();
    scope.manager->ShowPauseWindows();
    // The pause message is the last of the two filtered kinds, so any element list sent while
    // showing the windows came before it.
    EXPECT_EQ(scope.graphics.Log({"stpa", "ruie"}).back(), "stpa 1");
    scope.manager->HidePauseWindows();
    EXPECT_EQ(scope.graphics.Log().back(), "stpa 0");
    EXPECT_TRUE(pause->IsHidden());

    scope.manager->Close();  // the loading windows close with the manager
    EXPECT_FALSE(loading->IsOpen());
    EXPECT_TRUE(scope.manager->GetLoadScreenWindows().IsEmpty());
    // Closing empties the load screen list but keeps the pause window's entry.
    EXPECT_EQ(scope.manager->GetPauseWindows().Size(), 1);
    EXPECT_FALSE(game->IsOpen());
}

TEST(UIManagerTest, LoadWindowsOpensTheSampleLayoutWithItsLayersAndTextures) {
    UITest::Scope scope(CORVANE_DEMO_DATA);
    const Util::Array<Ptr<Window>> windows = scope.manager->LoadWindows("uisample.xml", true);
    ASSERT_EQ(windows.Size(), 2);
    // The first two layers are 1000100 and 1000200, a step of 100 for each window attached.
    EXPECT_EQ(windows[0]->GetLayer(), 1000100);
    EXPECT_EQ(windows[1]->GetLayer(), 1000200);
    EXPECT_TRUE(windows[1]->IsOpen());
    // Both windows name the same texture, and each sends its own request.
    EXPECT_EQ(scope.graphics.Log({"suit"}), (Log{"suit ui/uisample keep=0 retain=0", "suit ui/uisample keep=0 retain=0"}));

    const Util::Array<Ptr<Window>> closed = scope.manager->LoadWindows("uisample.xml", false);
    EXPECT_FALSE(closed[0]->IsOpen());
    // Still the two from the first load: windows loaded without being opened are not added to the
    // list.
    EXPECT_EQ(scope.manager->GetWindows().Size(), 2);
    for (const Ptr<Window>& window : closed) {
        window->Close();
    }
}

TEST(UIManagerTest, FreedIdsComeBackBeforeFreshOnesLastFreedFirst) {
    UITest::Scope scope;
    UIManager* manager = scope.manager.Get();
    EXPECT_EQ(manager->NewElementId(), 0);
    EXPECT_EQ(manager->NewElementId(), 1);
    EXPECT_EQ(manager->NewElementId(), 2);
    manager->FreeElementId(1);
    manager->FreeElementId(2);
    // Freed ids are handed out like a stack: 1 and then 2 were freed, so 2 returns first, then 1,
    // and with none left the count goes on at 3.
    EXPECT_EQ(manager->NewElementId(), 2);
    EXPECT_EQ(manager->NewElementId(), 1);
    EXPECT_EQ(manager->NewElementId(), 3);
}

TEST(UIManagerTest, WindowLayersFollowTheCountOfAttachedWindows) {
    UITest::Scope scope;
    UIManager* manager = scope.manager.Get();
    Ptr<Window> first = UITest::OpenWindow();
    Ptr<Window> second = UITest::OpenWindow();
    EXPECT_EQ(first->GetLayer(), 1000100);
    EXPECT_EQ(second->GetLayer(), 1000200);

    {
        TestSupport::ReportRecorder recorder;
        // A second attach prints the notice and leaves both the list and the window's layer as
        // they were.
        manager->AttachWindow(first);
        EXPECT_EQ(recorder.Printed(), "Window already attached!\n");
    }
    EXPECT_EQ(manager->GetWindows().Size(), 2);
    EXPECT_EQ(first->GetLayer(), 1000100);

    first->Close();
    manager->DetachWindow(first);  // no longer attached: nothing changes
    Ptr<Window> third = UITest::OpenWindow();
    // The layer comes from the current count, not from the highest layer in use: with the first
    // window gone, the third is again number two and gets 1000000 + 2 * 100.
    EXPECT_EQ(third->GetLayer(), 1000200);  // the same as the second's
    EXPECT_EQ(manager->GetWindows()[0], second);
    EXPECT_EQ(manager->GetWindows()[1], third);
}

TEST(UIManagerTest, CloseClosesEveryOpenWindowAndEmptiesTheRegistry) {
    UITest::Scope scope;
    UIManager* manager = scope.manager.Get();
    EXPECT_TRUE(manager->GetEventDispatcher());
    EXPECT_TRUE(manager->IsInputEnabled());
    Ptr<Window> first = UITest::OpenWindow();
    Ptr<Window> second = UITest::OpenWindow();
    Ptr<Element> element = UITest::Attach(second->GetRootCanvas(), Math::float2(), Math::float2(1.0f, 1.0f));
    // Sets a hover element, so that closing has one to let go of.
    element->BeginHover();

    manager->Close();
    EXPECT_FALSE(manager->IsOpen());
    EXPECT_FALSE(first->IsOpen());
    EXPECT_FALSE(second->IsOpen());
    EXPECT_FALSE(element->IsOpen());
    EXPECT_EQ(manager->GetHoverElement(), nullptr);
    EXPECT_TRUE(manager->GetWindows().IsEmpty());
    EXPECT_FALSE(manager->GetEventDispatcher());
    // Closing also drops the registered element classes, so they must be registered again before a
    // layout can name them.
    EXPECT_FALSE(UIElementFactory::Instance()->ClassExists("Element"));
}

// A second program lifetime in the same process opens the manager again: its
// layouts must still name every element class.
TEST(UIManagerTest, OpeningAgainAfterACloseParsesLayoutsAgain) {
    UITest::Scope scope(CORVANE_DEMO_DATA);
    UIManager* manager = scope.manager.Get();
    // Each round loads the layout, closes the manager and opens it again, so the second load runs
    // on a reopened manager and the name check below follows a second reopening.
    for (int lifetime = 0; lifetime < 2; ++lifetime) {
        SCOPED_TRACE(lifetime);
        const Util::Array<Ptr<Window>> windows = manager->LoadWindows("uisample.xml", true);
        ASSERT_EQ(windows.Size(), 2);
        EXPECT_TRUE(windows[1]->IsOpen());
        manager->Close();
        manager->Open();
    }
    for (const char* name : {"Element", "Canvas", "Item", "Label", "EQuad", "Button", "AnimatedLabel",
                             "AnimatedBlendingLabel", "Rect", "Primitive", "Cursor", "ParticleElement", "VideoElement",
                             "Text", "TextInput", "BaseTextWindow"}) {
        EXPECT_TRUE(UIElementFactory::Instance()->ClassExists(name)) << name;
    }
}

} // namespace
