#include "ui/UIRenderer.h"

#include <gtest/gtest.h>

#include "foundation/threading/Thread.h"

namespace {

using Math::float2;
using Math::float4;

void UpdateQuad(UIRenderer& renderer, uint32_t id, float red) {
    const float2 uvs[4] = {float2(0, 0), float2(0, 1), float2(1, 1), float2(1, 0)};
    const float4 points[4] = {float4(-1, 1, 0, 1), float4(-1, -1, 0, 1), float4(1, -1, 0, 1), float4(1, 1, 0, 1)};
    renderer.UpdateElement(id, uvs, points, 5, float4(red, 0, 0, 1), "tex", 0, 30.0f);
}

TEST(UIRendererTest, TheFirstRecordOfAnIdIsKnownLaterOnesArePending) {
    Ptr<UIRenderer> renderer = UIRenderer::Create();
    EXPECT_EQ(UIRenderer::Instance(), renderer.Get());
    UpdateQuad(*renderer, 4, 0.1f);
    UpdateQuad(*renderer, 2, 0.2f);
    UpdateQuad(*renderer, 4, 0.3f);
    UpdateQuad(*renderer, 4, 0.4f);

    const auto& known = renderer->GetKnown();
    ASSERT_EQ(known.Size(), 2);
    EXPECT_EQ(known.KeyAtIndex(0), 2);
    EXPECT_EQ(known[4].color.x(), 0.1f);
    EXPECT_EQ(known[4].angle, 30.0f);
    EXPECT_EQ(known[4].ownerThreadId, Threading::Thread::GetMyThreadId());
    EXPECT_EQ(known[4].baseColor, known[4].color);
    const auto& updates = renderer->GetUpdates();
    ASSERT_EQ(updates.Size(), 2);
    EXPECT_EQ(updates.ValueAtIndex(0).color.x(), 0.3f);  // equal ids keep their order
    EXPECT_EQ(updates.ValueAtIndex(1).color.x(), 0.4f);
    EXPECT_TRUE(renderer->IsKnownChanged());
    EXPECT_TRUE(renderer->IsUpdatesChanged());
}

TEST(UIRendererTest, FlushElementForgetsTheIdAndOnePendingUpdate) {
    Ptr<UIRenderer> renderer = UIRenderer::Create();
    renderer->FlushElement(9);  // unknown: nothing
    EXPECT_FALSE(renderer->IsKnownChanged());

    UpdateQuad(*renderer, 9, 0.1f);
    UpdateQuad(*renderer, 9, 0.2f);
    UpdateQuad(*renderer, 9, 0.3f);
    renderer->FlushElement(9);
    EXPECT_FALSE(renderer->GetKnown().Contains(9));
    EXPECT_EQ(renderer->GetUpdates().Size(), 1);

    UpdateQuad(*renderer, 9, 0.5f);  // known again, with the new record
    EXPECT_EQ(renderer->GetKnown()[9].color.x(), 0.5f);
}

TEST(UIRendererTest, SubmittedRecordsAreKindZeroWithoutTextureRectangle) {
    Ptr<UIRenderer> renderer = UIRenderer::Create();
    renderer->SubmitElement(3, Math::rectangle(0, 0, 1, 1), 12, float4(1, 1, 1, 1));
    ASSERT_EQ(renderer->GetSubmitted().Size(), 1);
    const UIElementRenderData& record = renderer->GetSubmitted()[0];
    EXPECT_EQ(record.kind, 0);
    EXPECT_EQ(record.layer, 12);
    EXPECT_EQ(record.uvRect, float4(0, 0, 0, 0));
    EXPECT_EQ(record.clipRect, Math::rectangle(-1, 1, 1, -1));
    EXPECT_TRUE(record.textureName.IsEmpty());
}

} // namespace
