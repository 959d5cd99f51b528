#include "ui/UIRenderer.h"

#include <gtest/gtest.h>

#include "UIGraphicsRecorder.h"
#include "foundation/threading/Thread.h"
#include "foundation/timing/FrameSyncTimer.h"

#include <string>
#include <vector>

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

using Log = std::vector<std::string>;

// The proxy with a recording graphics side.
class UIRendererFlushTest : public ::testing::Test {
protected:
    UITest::GraphicsRecorder _graphics;
    Ptr<UIRenderer> _renderer = UIRenderer::Create();
};

TEST_F(UIRendererFlushTest, FirstRecordsGoOutWithTheKnownListLaterOnesAsUpdatesBeforeIt) {
    _renderer->Flush();  // nothing known: silence
    EXPECT_EQ(_graphics.Log(), Log{});

    UpdateQuad(*_renderer, 7, 0.1f);
    _renderer->Flush();
    EXPECT_EQ(_graphics.Log(), Log{"ruie 7"});

    _graphics.Clear();
    UpdateQuad(*_renderer, 7, 0.2f);
    UpdateQuad(*_renderer, 3, 0.3f);
    UpdateQuad(*_renderer, 7, 0.4f);
    UpdateQuad(*_renderer, 3, 0.5f);
    _renderer->Flush();
    EXPECT_EQ(_graphics.Log(), (Log{"upie 3,7,7", "ruie 3,7"}));
    const auto updates = _graphics.All<CoreUI::UpdateUIElement>();
    ASSERT_EQ(updates.size(), 1u);
    // Same id in call order; the known list keeps each id's first record.
    EXPECT_EQ(updates[0]->GetElements()[0].color.x(), 0.5f);
    EXPECT_EQ(updates[0]->GetElements()[1].color.x(), 0.2f);
    EXPECT_EQ(updates[0]->GetElements()[2].color.x(), 0.4f);
    EXPECT_EQ(updates[0]->GetThreadId(), Threading::Thread::GetMyThreadId());
    const auto lists = _graphics.All<CoreUI::RenderUIElements>();
    EXPECT_EQ(lists.back()->GetElements()[1].color.x(), 0.1f);

    // The messages hold copies: later changes in the proxy do not reach them.
    UpdateQuad(*_renderer, 3, 0.9f);
    EXPECT_EQ(updates[0]->GetElements()[0].color.x(), 0.5f);
}

TEST_F(UIRendererFlushTest, SubmittedRecordsGoFirstOnceAndFlushedIdsComeBack) {
    UpdateQuad(*_renderer, 5, 0.1f);
    _renderer->SubmitElement(40, Math::rectangle(0, 0, 1, 1), 1, float4(1, 1, 1, 1));
    _renderer->SubmitElement(30, Math::rectangle(0, 0, 1, 1), 1, float4(1, 1, 1, 1));
    _renderer->Flush();
    _renderer->Flush();
    EXPECT_EQ(_graphics.Log(), (Log{"ruie 40,30,5", "ruie 5"}));

    _graphics.Clear();
    UpdateQuad(*_renderer, 5, 0.2f);  // pending update, then the element leaves
    _renderer->FlushElement(5);
    _renderer->FlushElement(5);  // unknown now: nothing
    UpdateQuad(*_renderer, 5, 0.3f);  // known again with the new record
    _renderer->Flush();
    EXPECT_EQ(_graphics.Log(), (Log{"flie 5", "ruie 5"}));
    EXPECT_EQ(_graphics.All<CoreUI::FlushUIElement>()[0]->GetElement().color.x(), 0.1f);
    EXPECT_EQ(_graphics.All<CoreUI::RenderUIElements>()[0]->GetElements()[0].color.x(), 0.3f);
}

TEST_F(UIRendererFlushTest, FlushAllElementsThenSilenceUntilAnUpdate) {
    UpdateQuad(*_renderer, 1, 0.1f);
    UpdateQuad(*_renderer, 1, 0.2f);
    _renderer->FlushAllElements();
    _renderer->Flush();
    _renderer->Flush();
    EXPECT_EQ(_graphics.Log(), Log{"fuie"});
    EXPECT_EQ(_graphics.All<CoreUI::FlushAllUIElements>()[0]->GetOwnerId(), Threading::Thread::GetMyThreadId());
    UpdateQuad(*_renderer, 2, 0.1f);
    _renderer->Flush();
    EXPECT_EQ(_graphics.Log().back(), "ruie 2");
}

TEST_F(UIRendererFlushTest, TextureAndPauseRequestsGoAtOnce) {
    _renderer->LoadTexture("a", false);
    _renderer->LoadTexture("b", true);
    _renderer->PreloadTexture("c");
    _renderer->LoadGrayTexture("d");
    _renderer->UnloadTexture("e");
    _renderer->ReleaseTexture("f");
    _renderer->SetPause(true);
    _renderer->SetPause(false);
    EXPECT_EQ(_graphics.Log(), (Log{"suit a keep=0 retain=0", "suit b keep=0 retain=1", "suit c keep=1 retain=0",
                                    "lugt d", "unui e unload=1", "unui f unload=0", "stpa 1", "stpa 0"}));
}

TEST_F(UIRendererFlushTest, EveryKindIsBuiltByItsBuilderWithBlinkAndFadeCleared) {
    const float4 points[4] = {float4(-1, 1, 0, 1), float4(-1, -1, 0, 1), float4(1, -1, 0, 1), float4(1, 1, 0, 1)};
    const float4 red(1, 0, 0, 1);
    _renderer->UpdateElement(12, 3, float4(10, 20, 0, 0), float4(200, 50, 0, 0), "arial", red, "hello", 8u, 15.0f);
    _renderer->UpdateElement(13, 3, float4(0.5f, 0.5f, 0, 0), red, "sparks", true, false, UIParticleImage());
    _renderer->UpdateElement(14, 3, points, "intro", "ogg", true, red, false, true);
    _renderer->UpdateElement(15, 3, points, red, 45.0f);
    _renderer->UpdateElement(18, 3, points, "PageTurn");
    const auto& known = _renderer->GetKnown();
    const double now = FrameSync::FrameSyncTimer::Instance()->GetTime();
    struct Case { int32_t id; int32_t kind; float4 blinkColor; float angle; };
    const Case cases[] = {
        {12, 2, float4(0, 0, 0, 0), 15.0f},
        {14, 4, float4(0, 0, 0, 0), 0.0f},
        {15, 5, red, 45.0f},
        {18, 8, UIElementRenderData().blinkColor, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const UIElementRenderData& record = known[c.id];
        EXPECT_EQ(record.kind, c.kind);
        EXPECT_EQ(record.blinkColor, c.blinkColor);
        EXPECT_EQ(record.angle, c.angle);
        EXPECT_FALSE(record.blinking);
        EXPECT_EQ(record.blinkStartTime, now);
        EXPECT_EQ(record.ownerThreadId, Threading::Thread::GetMyThreadId());
    }
    EXPECT_EQ(known[12].text, Util::String("hello"));
    EXPECT_EQ(known[13].kind, 3);
    EXPECT_EQ(known[13].particleName, Util::String("sparks"));
    EXPECT_TRUE(known[14].videoFlag1);
    EXPECT_TRUE(known[14].loop);
    EXPECT_EQ(known[18].effectClassName, Util::String("PageTurn"));
}

} // namespace
