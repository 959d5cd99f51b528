#include "w2d/W2DQuad.h"

#include "support/ClassRegistration.h"
#include "w2d/W2DSceneFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(W2DQuadTest, IsRegistered) {
    TestSupport::ExpectRegistered({"W2D::W2DQuad", "WDQU", "W2D::W2DEntity"});
}

// A full-screen quad: its corners in clip space, kind 5, the creator's colour
// and depth; and the defaults of a quad whose creator sets neither.
TEST(W2DQuadTest, HandsOverOneClipSpaceRecordPerChange) {
    W2DTest::Scene scene;
    Ptr<W2D::W2DQuad> quad = W2D::W2DQuad::Create();
    scene.stage->AttachEntity(quad);
    scene.server->OnFrame();
    EXPECT_EQ(scene.TakeHandedOver(), 0);  // attached without a change

    quad->size = Math::float4(1024.0f, 768.0f, 0.0f, 1.0f);
    quad->changed = true;
    scene.server->OnFrame();
    const UIElementRenderData* record = scene.Record(quad->GetElementId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, 5);
    EXPECT_EQ(record->layer, 0);
    EXPECT_EQ(record->color, Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    const float left = -1.0f - 0.0009765625f;
    const float right = 1.0f - 0.0009765625f;
    const float top = 1.0f + 0.0013020834f;
    const float bottom = -1.0f + 0.0013020834f;
    const float expected[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(record->points[i].x(), expected[i][0]);
        EXPECT_FLOAT_EQ(record->points[i].y(), expected[i][1]);
    }
    EXPECT_EQ(scene.TakeHandedOver(), 1);
    scene.server->OnFrame();
    EXPECT_EQ(scene.TakeHandedOver(), 0);

    // Hiding only hands the same record over again: the quad stays on screen.
    quad->SetVisible(false);
    scene.server->OnFrame();
    EXPECT_EQ(scene.TakeHandedOver(), 1);
    EXPECT_NE(scene.Record(quad->GetElementId()), nullptr);

    // Off the stage it leaves the renderer; back on, it comes back untouched.
    scene.stage->RemoveEntity(quad);
    scene.TakeHandedOver();
    EXPECT_EQ(scene.Record(quad->GetElementId()), nullptr);
    scene.stage->AttachEntity(quad);
    scene.server->OnFrame();
    EXPECT_NE(scene.Record(quad->GetElementId()), nullptr);
}

} // namespace
