/*
 * Exercises how views handle their windows and child views: lookup by name, visibility, input
 * flags, frames and teardown, ending with layouts that fail to load. A container's windows come
 * from its layout file; tests then attach some of them to plain managers to build small view
 * trees. The fixture files the views it must tear down in two lists, and its destructor
 * deactivates panels before screens. Panels that record calls write into one log owned by the
 * fixture, and tests compare whole entries to see which calls travelled down the tree.
 */
#include "views/ViewContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ClassRegistration.h"
#include "ui/UITestScope.h"
#include "views/BaseMainMenuView.h"
#include "views/ViewManager.h"

namespace {

using Log = std::vector<std::string>;

// A panel that logs the calls its owner makes.
class RecordingPanel : public ViewManager {
public:
    // The log is borrowed: it must outlive each call made on the panel, including the deactivation
    // done in the fixture's destructor.
    RecordingPanel(Log* log, std::string name) : _log(log), _name(std::move(name)) {}
    // Unlike the overrides below, this one does not pass the call on to ViewManager, so a frame
    // stops here.
    void OnFrame() override { Note("frame"); }
    // The note comes before the base call, so a panel's entry precedes whatever its own children
    // log during the same call.
    void Show() override { Note("show"), ViewManager::Show(); }
    void Hide() override { Note("hide"), ViewManager::Hide(); }
    void EnableInput() override { Note("enable"), ViewManager::EnableInput(); }
    void DisableInput() override { Note("disable"), ViewManager::DisableInput(); }
    void OnDeactivate() override { Note("deactivate"), ViewManager::OnDeactivate(); }

private:
    // Entries read like "panel show", with one space between; the tests compare these strings
    // exactly.
    void Note(const char* call) { _log->push_back(_name + " " + call); }

    Log* _log;
    std::string _name;
};

// Screens load layouts from tests/data/views/ui.
class ViewFrameworkTest : public ::testing::Test {
protected:
    // Views that hold windows are deactivated at the end: until then each
    // window keeps its view alive.
    template <class VIEW>
    Ptr<VIEW> Track(const Ptr<VIEW>& view) {
        // Stored under the base type so that one list serves every kind of view, while the caller
        // gets its concrete type back.
        _views.push_back(view.template Cast<ViewManager>());
        return view;
    }
    // The layout name has to be set before OnActivate, which loads the windows from it. The screen
    // is filed for teardown, so a test need not deactivate it, though it may.
    Ptr<ViewContainer> Screen(const char* layout) {
        Ptr<ViewContainer> screen = ViewContainer::Create();
        screen->SetLayoutFile(layout);
        screen->OnActivate();
        _screens.push_back(screen);
        return screen;
    }
    ~ViewFrameworkTest() override {
        // Runs in the destructor's body because recording panels still write to _log here, and
        // _log is the first member to be destroyed. A nested panel can be reached twice, through
        // its parent and through this list, so a second OnDeactivate must do no harm.
        for (const Ptr<ViewManager>& view : _views) {
            view->OnDeactivate();
        }
        for (const Ptr<ViewContainer>& screen : _screens) {
            screen->OnDeactivate();
        }
    }

    UITest::Scope _scope{CORVANE_TEST_DATA "/views"};
    std::vector<Ptr<ViewManager>> _views;
    std::vector<Ptr<ViewContainer>> _screens;
    Log _log;
};

// Identifies a window by the name of its first element, since window names repeat: three.xml has
// two windows called "a". A valid window needs at least one element in its root canvas.
std::string ElementOf(const Ptr<Window>& window) {
    if (!window.IsValid()) {
        return "null";
    }
    return window->GetRootCanvas()->GetChildren()[0]->GetName().AsCharPtr();
}

TEST(ViewClassesTest, AreRegisteredWithTheirCodesAndParents) {
    // Each row holds the class name, its four-character code and the name of its parent class.
    const TestSupport::RegisteredClass classes[] = {
        {"ViewManager", "VIEW", "Game::Manager"},
        {"ViewContainer", "VICO", "ViewManager"},
        {"BaseMainMenuView", "BMMV", "ViewContainer"},
        {"BasePlayScreenView", "BSPV", "ViewContainer"},
        {"BaseOptionsView", "OPTV", "ViewContainer"},
        {"BaseCreditsView", "BCDV", "ViewContainer"},
        {"BaseLoadingView", "BLDV", "ViewContainer"},
        {"CorvaneLoadingView", "JLDV", "BaseLoadingView"},
        {"BaseEscapeView", "ESCP", "ViewContainer"},
        {"ChoosePlayerView", "CHPL", "ViewContainer"},
        {"BasePauseView", "BPDV", "ViewContainer"},
        {"BaseSurveyView", "SURV", "ViewContainer"},
        {"AfterGameView", "AFGA", "ViewContainer"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST_F(ViewFrameworkTest, CursorsWalkTheNamesAndWindowsInOrder) {
    Ptr<ViewManager> panel = Track(Ptr<ViewManager>(ViewManager::Create()));
    panel->AddWindowName("left");
    panel->AddWindowName("right");
    // Two names but four calls: reading past the end is allowed and does not wrap around to
    // "left".
    const char* names[] = {"left", "right", "", ""};
    for (const char* name : names) {
        EXPECT_EQ(panel->GetNextWindowName(), Util::String(name));
    }

    Ptr<ViewContainer> screen = Screen("three.xml");
    for (const Ptr<Window>& window : screen->GetOwnWindows()) {
        panel->AttachWindow(window);
    }
    // Three windows, five calls: at the end this cursor stays on the last window, where the name
    // cursor runs out.
    const char* elements[] = {"first", "second", "third", "third", "third"};
    for (const char* element : elements) {
        EXPECT_EQ(ElementOf(panel->GetNextWindow()), element);
    }
    // Attaching made the panel the window's dispatcher, although the screen still lists the window
    // among its own.
    EXPECT_EQ(screen->GetOwnWindows()[0]->GetDispatcher().Get(), panel.Get());
}

#ifndef NDEBUG
// With assertions on, the call ends the process with code 3, so it runs in the child process of a
// death test.
TEST_F(ViewFrameworkTest, NextWindowOfAViewWithoutWindowsAsserts) {
    Ptr<ViewManager> empty = ViewManager::Create();
    EXPECT_EXIT(empty->GetNextWindow(), ::testing::ExitedWithCode(3), "has no windows");
}
#else
// With NDEBUG defined the same call returns an invalid pointer instead, which a caller has to
// check for.
TEST_F(ViewFrameworkTest, NextWindowOfAViewWithoutWindowsIsNull) {
    EXPECT_FALSE(Ptr<ViewManager>(ViewManager::Create())->GetNextWindow().IsValid());
}
#endif

TEST_F(ViewFrameworkTest, FindWindowPrefersOwnWindowsThenChildrenDepthFirst) {
    // screen (three.xml: a, b, a) > panel (child.xml's "a" and "c") > nested (x)
    Ptr<ViewContainer> screen = Screen("three.xml");
    // Serves only as a source of windows; it never becomes part of the searched tree itself.
    Ptr<ViewContainer> childLayout = Screen("child.xml");
    Ptr<ViewManager> panel = Track(Ptr<ViewManager>(ViewManager::Create()));
    Ptr<ViewManager> nested = Track(Ptr<ViewManager>(ViewManager::Create()));
    Ptr<ViewManager> later = Track(Ptr<ViewManager>(ViewManager::Create()));
    panel->AttachWindow(childLayout->GetOwnWindows()[0]);
    nested->AttachWindow(childLayout->GetOwnWindows()[1]);
    later->AttachWindow(screen->GetOwnWindows()[1]);
    panel->AttachChildView(nested);
    screen->AttachChildView(panel);
    screen->AttachChildView(later);

    struct Case {
        const char* name;
        const char* element;
    };
    const Case cases[] = {
        {"a", "first"},  // own window before the child's of the same name, and the first of two
        {"b", "second"},
        {"c", "deep"},   // the first child's own child before the second child
        {"x", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ElementOf(screen->FindWindow(c.name)), c.element);
    }
    // The search starts at the view it is called on, so the panel finds its own "a", which the
    // screen's window of that name hid above.
    EXPECT_EQ(ElementOf(panel->FindWindow("a")), "childs");
    EXPECT_EQ(ElementOf(panel->FindWindow("c")), "deep");
}

// A container's Show and Hide differ from those of a plain manager: they leave attached windows
// and child views alone. The next test shows the manager's side.
TEST_F(ViewFrameworkTest, ContainerShowsAndHidesItsOwnWindowsOnly) {
    Ptr<ViewContainer> screen = Screen("three.xml");
    Ptr<ViewContainer> other = Screen("child.xml");
    Ptr<Window> attached = other->GetOwnWindows()[0];
    Ptr<RecordingPanel> panel = Track(Ptr<RecordingPanel>(new RecordingPanel(&_log, "panel")));
    panel->AttachWindow(other->GetOwnWindows()[1]);
    screen->AttachWindow(attached);
    screen->AttachChildView(panel.Cast<ViewManager>());

    screen->Hide();
    EXPECT_FALSE(screen->IsVisible());
    for (const Ptr<Window>& window : screen->GetOwnWindows()) {
        EXPECT_TRUE(window->IsHidden());
    }
    EXPECT_FALSE(attached->IsHidden());
    EXPECT_FALSE(other->GetOwnWindows()[1]->IsHidden());
    // The panel notes each Show and Hide it gets, so an empty log proves that neither was passed
    // down.
    EXPECT_TRUE(_log.empty());

    // Hidden by hand, so that a Show which wrongly reached attached windows would be noticed.
    attached->Hide();
    screen->Show();
    EXPECT_TRUE(screen->IsVisible());
    for (const Ptr<Window>& window : screen->GetOwnWindows()) {
        EXPECT_FALSE(window->IsHidden());
    }
    EXPECT_TRUE(attached->IsHidden());
    EXPECT_TRUE(_log.empty());

    // A window handed to a panel leaves the screen's own windows.
    Ptr<Window> moved = screen->GetOwnWindows()[1];
    // The local pointer keeps the window alive once it has left the list. Three windows minus this
    // one leaves the two counted below.
    screen->RemoveOwnWindow(moved);
    screen->Hide();
    EXPECT_FALSE(moved->IsHidden());
    EXPECT_EQ(screen->GetOwnWindows().Size(), 2);
}

TEST_F(ViewFrameworkTest, ManagerShowsWindowsAndChildrenAndFramesVisibleChildrenOnly) {
    Ptr<ViewContainer> layout = Screen("child.xml");
    Ptr<ViewManager> view = Track(Ptr<ViewManager>(ViewManager::Create()));
    Ptr<RecordingPanel> shown(new RecordingPanel(&_log, "shown"));
    Ptr<RecordingPanel> hidden(new RecordingPanel(&_log, "hidden"));
    view->AttachWindow(layout->GetOwnWindows()[0]);
    view->AttachChildView(shown.Cast<ViewManager>());
    view->AttachChildView(hidden.Cast<ViewManager>());

    view->Hide();
    EXPECT_TRUE(layout->GetOwnWindows()[0]->IsHidden());
    view->Show();
    EXPECT_FALSE(layout->GetOwnWindows()[0]->IsHidden());
    EXPECT_TRUE(view->IsVisible());
    // Hides one child after the parent's Show made both visible. The log is then cleared, because
    // this call alone has already left "hidden hide" in it.
    hidden->Hide();
    _log.clear();

    view->OnFrame();
    EXPECT_EQ(_log, (Log{"shown frame"}));
}

TEST_F(ViewFrameworkTest, InputFlagsFollowEnableAndDisableOnly) {
    Ptr<ViewContainer> layout = Screen("child.xml");
    Ptr<ViewManager> view = Track(Ptr<ViewManager>(ViewManager::Create()));
    Ptr<RecordingPanel> panel(new RecordingPanel(&_log, "panel"));
    Ptr<Window> window = layout->GetOwnWindows()[0];
    view->AttachWindow(window);
    view->AttachChildView(panel.Cast<ViewManager>());

    // New: the flag is false although the window takes the mouse.
    EXPECT_FALSE(view->IsInputEnabled());
    EXPECT_FALSE(window->IsInputBlocked());

    // One call blocks the attached window and reaches the child panel. Blocking input does not
    // hide the window.
    view->DisableInput();
    EXPECT_FALSE(view->IsInputEnabled());
    EXPECT_FALSE(panel->IsInputEnabled());
    EXPECT_TRUE(window->IsInputBlocked());
    EXPECT_FALSE(window->IsHidden());

    view->EnableInput();
    EXPECT_TRUE(view->IsInputEnabled());
    EXPECT_TRUE(panel->IsInputEnabled());
    EXPECT_FALSE(window->IsInputBlocked());
    EXPECT_EQ(_log, (Log{"panel disable", "panel enable"}));
}

TEST_F(ViewFrameworkTest, ActivationAndDeactivationLeaveTheActiveFlag) {
    Ptr<ViewContainer> screen = Screen("three.xml");
    // The flag does not tell whether a view was activated: this loaded screen reports false, while
    // the panel below still reports true after its deactivation.
    EXPECT_FALSE(screen->IsActive());
    EXPECT_EQ(screen->GetOwnWindows().Size(), 3);

    Ptr<ViewManager> panel = ViewManager::Create();
    panel->OnActivate();
    Ptr<RecordingPanel> child(new RecordingPanel(&_log, "child"));
    panel->AttachChildView(child.Cast<ViewManager>());
    Ptr<Window> window = screen->GetOwnWindows()[0];
    panel->AttachWindow(window);
    // Closes the attached window, empties both lists and passes the call to the child. The window
    // is also the screen's first own window, so the screen later meets one that is already closed.
    panel->OnDeactivate();
    EXPECT_TRUE(panel->IsActive());
    EXPECT_FALSE(window->IsOpen());
    EXPECT_TRUE(panel->GetWindows().IsEmpty());
    EXPECT_TRUE(panel->GetChildViews().IsEmpty());
    EXPECT_EQ(_log, (Log{"child deactivate"}));

    // The screen closes the windows it still holds open, once.
    Ptr<Window> own = screen->GetOwnWindows()[1];
    screen->OnDeactivate();
    // Checked through the local pointer, since the screen's list is empty by now.
    EXPECT_FALSE(own->IsOpen());
    EXPECT_TRUE(screen->GetOwnWindows().IsEmpty());
}

TEST_F(ViewFrameworkTest, EmptyLayoutNameLoadsAndShowsNothing) {
    Ptr<ViewContainer> screen = Screen("");
    EXPECT_TRUE(screen->GetOwnWindows().IsEmpty());
    // Visibility is a flag of the view itself, not derived from its windows, so a screen with none
    // still reports visible.
    screen->Show();
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_FALSE(screen->FindWindow("a").IsValid());
}

TEST_F(ViewFrameworkTest, MenuScreenStartsHiddenWithItsWindowLookedUp) {
    Ptr<BaseMainMenuView> menu = BaseMainMenuView::Create();
    menu->SetLayoutFile("mainmenu.xml");
    menu->OnActivate();
    ASSERT_EQ(menu->GetOwnWindows().Size(), 3);
    for (const auto& window : menu->GetOwnWindows()) {
        EXPECT_TRUE(window->IsHidden());
    }
    EXPECT_FALSE(menu->IsVisible());
    // The menu is in neither teardown list, so the test deactivates it itself; its windows would
    // otherwise keep it alive.
    menu->OnDeactivate();
}

TEST_F(ViewFrameworkTest, BadLayoutsAreFatalAndNameTheFile) {
    struct Case {
        const char* layout;
        const char* message;
    };
    // The first layout loads but lacks the window the menu looks up, so the message names class,
    // file and window. For the other two it is enough that the file's name appears.
    const Case cases[] = {
        {"wrongtitle.xml", "BaseMainMenuView: layout 'wrongtitle.xml' has no window 'menu'"},
        {"missing.xml", "missing.xml"},
        {"broken.xml", "broken.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        Ptr<BaseMainMenuView> menu = BaseMainMenuView::Create();
        menu->SetLayoutFile(c.layout);
        // The activation happens in the death test's child process, so this process opens no
        // windows and has nothing to deactivate.
        EXPECT_EXIT(menu->OnActivate(), ::testing::ExitedWithCode(3), c.message);
    }
}

} // namespace
