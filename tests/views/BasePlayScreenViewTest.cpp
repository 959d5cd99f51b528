#include "views/BasePlayScreenView.h"

#include "support/ClassRegistration.h"

#include <gtest/gtest.h>

namespace {

TEST(BasePlayScreenViewTest, IsTheSingletonWhileItLivesAndFindsPanelsByName) {
    TestSupport::ExpectRegistered({"BasePlayScreenView", "BSPV", "ViewContainer"});
    EXPECT_FALSE(BasePlayScreenView::HasInstance());  // no play screen: callers get null
    {
        Ptr<BasePlayScreenView> screen = BasePlayScreenView::Create();
        EXPECT_EQ(BasePlayScreenView::Instance(), screen.Get());
        Ptr<ViewManager> buttons = ViewManager::Create();
        screen->AddPanel("buttons", buttons);
        EXPECT_EQ(screen->FindPanel("buttons"), buttons);
        EXPECT_FALSE(screen->FindPanel("tasks").IsValid());
        EXPECT_FALSE(screen->IsTaskPanelOpen());
        screen->ShowLights(true, false);
        EXPECT_TRUE(screen->IsLeftLightShown());
        EXPECT_FALSE(screen->IsRightLightShown());
    }
    EXPECT_FALSE(BasePlayScreenView::HasInstance());
}

} // namespace
