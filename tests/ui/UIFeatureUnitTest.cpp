/*
 * Steps a feature unit by hand through creation, activation, frames and deactivation, and checks
 * what each step does to the UI manager and renderer singletons. Creation makes both, activation
 * opens the manager, and a frame carries mouse input to the element and its record on to the
 * graphics side. Deactivation ends both singletons, and a later activation brings nothing back.
 */
#include "ui/UIFeatureUnit.h"

#include <gtest/gtest.h>

#include "UITestScope.h"
#include "support/ClassRegistration.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"

namespace {

TEST(UIFeatureUnitTest, ClassesAreRegistered) {
    TestSupport::ExpectRegistered({"UIFeatureUnit", "UIFU", "FeatureUnit"});
    TestSupport::ExpectRegistered({"UIManager", "UISV", "Core::RefCounted"});
    TestSupport::ExpectRegistered({"UIRenderer", "UIRR", "Core::RefCounted"});
}

TEST(UIFeatureUnitTest, OwnsAndOpensTheManagerWhileActive) {
    Ptr<UIFeatureUnit> unit = UIFeatureUnit::Create();
    EXPECT_EQ(UIFeatureUnit::Instance(), unit.Get());
    ASSERT_TRUE(UIManager::HasInstance());
    ASSERT_TRUE(UIRenderer::HasInstance());
    EXPECT_FALSE(UIManager::Instance()->IsOpen());
    EXPECT_TRUE(UIManager::Instance()->IsInputEnabled());

    unit->OnActivate();
    EXPECT_TRUE(UIManager::Instance()->IsOpen());
    EXPECT_TRUE(UIManager::Instance()->GetEventDispatcher().IsValid());
    unit->OnFrame();

    unit->OnDeactivate();
    // Both singletons are gone here although the test still holds the unit.
    EXPECT_FALSE(UIManager::HasInstance());
    EXPECT_FALSE(UIRenderer::HasInstance());
    unit = nullptr;
    EXPECT_FALSE(UIFeatureUnit::HasInstance());
}

TEST(UIFeatureUnitTest, AFrameRoutesTheMouseUpdatesRendersAndFlushesOnce) {
    UITest::GraphicsRecorder graphics;
    UITest::ScriptedInput input;
    Ptr<UIFeatureUnit> unit = UIFeatureUnit::Create();
    unit->OnActivate();
    UIElementFactory::RegisterElementClasses();
    Ptr<Window> window = UITest::OpenWindow();
    Ptr<Element> element = UITest::Attach(window->GetRootCanvas(), Math::float2(100, 100), Math::float2(20, 20));
    input.Mouse(100, 100);

    unit->OnFrame();
    EXPECT_EQ(UIManager::Instance()->GetElementUnderMouse(), element);
    // A single message: the first record of an id travels in the known list, without an update
    // message before it.
    EXPECT_EQ(graphics.Log(), (std::vector<std::string>{"ruie " + std::to_string(element->GetElementId())}));
    unit->OnFrame();
    EXPECT_EQ(graphics.Log().size(), 2u);  // the known list goes out every frame

    unit->OnDeactivate();
    EXPECT_FALSE(window->IsOpen());
    unit->OnActivate();  // deactivation is final: nothing to open
    unit->OnFrame();
    EXPECT_FALSE(UIManager::HasInstance());
    unit = nullptr;
    // Closing the manager empties the element class registry, so the classes are put back for
    // whatever runs next in this process.
    UIElementFactory::RegisterElementClasses();
}

} // namespace
