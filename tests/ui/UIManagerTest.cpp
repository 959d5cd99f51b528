#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include "UITestScope.h"
#include "foundation/messaging/Dispatcher.h"
#include "support/ReportRecorder.h"

namespace {

TEST(UIManagerTest, FreedIdsComeBackBeforeFreshOnesLastFreedFirst) {
    UITest::Scope scope;
    UIManager* manager = scope.manager.Get();
    EXPECT_EQ(manager->NewElementId(), 0);
    EXPECT_EQ(manager->NewElementId(), 1);
    EXPECT_EQ(manager->NewElementId(), 2);
    manager->FreeElementId(1);
    manager->FreeElementId(2);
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
        manager->AttachWindow(first);
        EXPECT_EQ(recorder.Printed(), "Window already attached!\n");
    }
    EXPECT_EQ(manager->GetWindows().Size(), 2);
    EXPECT_EQ(first->GetLayer(), 1000100);

    first->Close();
    manager->DetachWindow(first);  // no longer attached: nothing changes
    Ptr<Window> third = UITest::OpenWindow();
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
    element->BeginHover();

    manager->Close();
    EXPECT_FALSE(manager->IsOpen());
    EXPECT_FALSE(first->IsOpen());
    EXPECT_FALSE(second->IsOpen());
    EXPECT_FALSE(element->IsOpen());
    EXPECT_EQ(manager->GetHoverElement(), nullptr);
    EXPECT_TRUE(manager->GetWindows().IsEmpty());
    EXPECT_FALSE(manager->GetEventDispatcher());
    EXPECT_FALSE(UIElementFactory::Instance()->ClassExists("Element"));

    UIElementFactory::RegisterElementClasses();
    EXPECT_TRUE(UIElementFactory::Instance()->ClassExists("Element"));
    EXPECT_TRUE(UIElementFactory::Instance()->ClassExists("Canvas"));
}

} // namespace
