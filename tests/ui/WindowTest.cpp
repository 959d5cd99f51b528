/*
 * Drives real windows and elements through the UI test scope and checks what comes out: pixel
 * positions, layer numbers, the texture log and posted events. Most tests start from the fixture's
 * window, which is already open when the test body begins, and hang elements on its root canvas.
 * Rendering hands an element's texture to the renderer, hiding takes it back, and closing detaches
 * the window from its manager. Event tests need a dispatcher with a port attached and set on the
 * window before an element is touched, because earlier events are dropped.
 */
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <vector>

#include "UITestScope.h"
#include "foundation/messaging/Dispatcher.h"
#include "foundation/messaging/Port.h"
#include "ui/UIEvent.h"

namespace {

using Math::float2;

// A view's port that lists the UI events it is handed.
class UIEventRecorder : public Messaging::Port {
public:
    void SetupAcceptedMessages() override { RegisterMessage(UIEvent::MessageId); }
    // The downcast is unchecked. It relies on UIEvent being the one message id registered above,
    // so registering another message here needs a check of the id first.
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        const UIEvent* event = static_cast<const UIEvent*>(message.Get());
        events.push_back({event->GetElement().Get(), event->GetType(), event->GetButton()});
    }
    struct Seen {
        // A bare address used for comparison only. The test keeps its own Ptr to the element while
        // it compares.
        const Element* element;
        uint32_t type;
        uint32_t button;
    };
    std::vector<Seen> events;
};

class WindowTest : public UITest::WindowTest {
protected:
    std::vector<std::string> Textures() const { return _scope.graphics.Log({"suit", "unui"}); }
};

TEST_F(WindowTest, AlignmentAnchorsTheLaidOutTree) {
    struct Case {
        uint32_t xAlign;
        uint32_t yAlign;
        float2 expected;  // pixels of a child written at (10, 20) under a canvas at the origin
    };
    // The child's own offset is added to an anchor on the 1024 x 768 screen. Right and down give
    // 10 + 1024 and 20 + 768, the centre gives 10 + 512 and 20 + 384. The unaligned values land on
    // the centre as well.
    const Case cases[] = {
        {Window::RightSide, Window::DownSide, float2(1034.0f, 788.0f)},
        {Window::LeftSide, Window::UpSide, float2(10.0f, 20.0f)},
        {Window::CenterX, Window::CenterY, float2(522.0f, 404.0f)},
        {Window::UnalignedX, Window::UnalignedY, float2(522.0f, 404.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xAlign);
        Ptr<Window> window = UITest::OpenWindow();
        Ptr<Element> child = UITest::Attach(window->GetRootCanvas(), float2(10.0f, 20.0f), float2(4.0f, 4.0f));
        window->SetXAlign(c.xAlign);
        window->SetYAlign(c.yAlign);
        // The setters come first, since the expected position is read only after this call has
        // moved the tree.
        window->ApplyAlignment();
        EXPECT_EQ(child->GetPosition(), c.expected);
        window->Close();
    }
}

TEST_F(WindowTest, KeywordsAndTheirValues) {
    EXPECT_EQ(Window::StringToXAlign("RightSide"), 3u);
    EXPECT_EQ(Window::StringToYAlign("UnalignedY"), 0u);
    EXPECT_EQ(Window::XAlignToString(1), Util::String("LeftSide"));
    EXPECT_EQ(Window::YAlignToString(2), Util::String("CenterY"));
    EXPECT_EQ(Window::FindXAlign("rightside"), -1);  // case matters
}

TEST(WindowDeathTest, UnknownAlignmentsAreFatal) {
    EXPECT_EXIT(Window::StringToXAlign("Middle"), ::testing::ExitedWithCode(3), "Wrong X alignment set!");
    EXPECT_EXIT(Window::YAlignToString(4), ::testing::ExitedWithCode(3), "Wrong Y alignment set!");
    // The braces make the block one statement, so the window is created in the child process that
    // is expected to exit with code 3.
    EXPECT_EXIT(
        {
            Ptr<Window> window = Window::Create();
            window->SetXAlign(7);
            window->ApplyAlignment();
        },
        ::testing::ExitedWithCode(3), "Invalid X windowalignment!");
}

TEST_F(WindowTest, HideAndShowHandTheTextureToTheRenderer) {
    Ptr<Element> child = UITest::Attach(_root, float2(100.0f, 100.0f), float2(10.0f, 10.0f));
    _window->Render();
    ASSERT_EQ(_scope.renderer->GetKnown().Size(), 1);

    _window->Hide();
    EXPECT_TRUE(_window->IsHidden());
    EXPECT_EQ(_scope.renderer->GetKnown().Size(), 0);
    _window->SetDeferTextureUnload(false);
    _window->Hide();  // already hidden: no flag changes, the texture still goes back
    EXPECT_TRUE(_window->IsHidden());
    // The first Hide, with the deferral still at its default, logs unload=0. The second, with
    // deferral off, logs unload=1.
    EXPECT_EQ(Textures(), (std::vector<std::string>{"unui tex unload=0", "unui tex unload=1"}));

    // Rendering a hidden window must not register the texture again. The list fills only with the
    // Render that follows Show.
    _window->Render();
    EXPECT_EQ(_scope.renderer->GetKnown().Size(), 0);
    _window->Show();
    EXPECT_FALSE(_window->IsHidden());
    EXPECT_EQ(Textures().back(), "suit tex keep=0 retain=1");
    _window->Render();
    EXPECT_EQ(_scope.renderer->GetKnown().Size(), 1);
}

TEST_F(WindowTest, AHiddenWindowIsNeverInside) {
    UITest::Attach(_root, float2(512.0f, 384.0f), float2(100.0f, 100.0f));
    // The point is a fraction of the screen: 0.5 of 1024 x 768 is (512, 384), where the element
    // was attached.
    EXPECT_TRUE(_window->Inside(float2(0.5f, 0.5f)));
    _window->Hide();
    EXPECT_FALSE(_window->Inside(float2(0.5f, 0.5f)));
}

TEST_F(WindowTest, OpenAndCloseAttachToTheManager) {
    EXPECT_TRUE(_window->IsOpen());
    // The fixture's window takes the first step above the base, so the second window opened here
    // gets two steps.
    EXPECT_EQ(_window->GetLayer(), UIManager::kWindowLayerBase + UIManager::kWindowLayerStep);
    Ptr<Window> second = UITest::OpenWindow();
    EXPECT_EQ(second->GetLayer(), UIManager::kWindowLayerBase + 2 * UIManager::kWindowLayerStep);
    second->Close();
    EXPECT_FALSE(second->IsOpen());
    EXPECT_EQ(second->GetRootCanvas(), nullptr);
    EXPECT_EQ(_scope.manager->GetWindows().Size(), 1);
    // A closed window no longer updates or renders anything.
    second->Update();
    second->Render();
}

TEST_F(WindowTest, ElementsPostUIEventsThroughTheWindowsDispatcher) {
    Ptr<Element> element = UITest::Attach(_root, float2(100.0f, 100.0f), float2(10.0f, 10.0f));
    Ptr<UIEventRecorder> port = new UIEventRecorder();
    port->SetupAcceptedMessages();

    element->OnMouseEnter(float2());  // no dispatcher yet: dropped
    Ptr<Messaging::Dispatcher> dispatcher = Messaging::Dispatcher::Create();
    dispatcher->AttachPort(port);
    _window->SetDispatcher(dispatcher);

    element->OnMouseEnter(float2());
    element->OnMouseOver();
    element->OnButton0Down(float2());
    EXPECT_TRUE(element->IsPressed());
    EXPECT_TRUE(element->IsMouseOver());
    element->OnButton0Up(float2());
    EXPECT_FALSE(element->IsPressed());
    element->OnMouseLeave();
    element->OnButton1Down(float2());  // posts nothing

    // Enter, over, down, up and leave arrive as types 7, 9, 11, 12 and 8. Events that involve no
    // button carry 4, and button 0 carries 0.
    const UIEventRecorder::Seen expected[] = {
        {element.Get(), 7, 4}, {element.Get(), 9, 4}, {element.Get(), 11, 0}, {element.Get(), 12, 0},
        {element.Get(), 8, 4}};
    // This has to stop the test on a mismatch, as the loop below indexes both lists by the
    // expected length.
    ASSERT_EQ(port->events.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(port->events[i].element, expected[i].element);
        EXPECT_EQ(port->events[i].type, expected[i].type);
        EXPECT_EQ(port->events[i].button, expected[i].button);
    }
    _window->SetDispatcher(nullptr);
}

TEST(UIEventTest, StartsWithoutButtonOrKey) {
    Ptr<UIEvent> event = UIEvent::Create();
    EXPECT_EQ(event->GetType(), 0u);
    // Button 0 is a real button, so an event without one starts at 4 instead of zero.
    EXPECT_EQ(event->GetButton(), 4u);
    EXPECT_EQ(event->GetKey(), 137u);
    EXPECT_EQ(event->GetElement(), nullptr);
    EXPECT_TRUE(event->CheckId(UIEvent::MessageId));
}

} // namespace
