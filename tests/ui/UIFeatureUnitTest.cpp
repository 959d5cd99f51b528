#include "ui/UIFeatureUnit.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(UIManager::HasInstance());
    EXPECT_FALSE(UIRenderer::HasInstance());
    unit = nullptr;
    EXPECT_FALSE(UIFeatureUnit::HasInstance());
}

TEST(UIFeatureUnitTest, RendererRecordsTextureRequestsInOrder) {
    Ptr<UIRenderer> renderer = UIRenderer::Create();
    renderer->PreloadTexture("levels/hall");
    renderer->UnloadTexture("levels/hall");
    const auto& requests = renderer->GetTextureRequests();
    ASSERT_EQ(requests.Size(), 2);
    EXPECT_EQ(requests[0].kind, UIRenderer::TextureRequest::Kind::Preload);
    EXPECT_EQ(requests[1].kind, UIRenderer::TextureRequest::Kind::Unload);
    EXPECT_EQ(requests[1].name, Util::String("levels/hall"));
}

} // namespace
