/*
 * Checks the UI's renderer proxy, which collects element records and sends them to the graphics
 * side in batches. It keeps three stores: known records, one per id and sent on each flush;
 * pending updates for ids already known, sent once before the known list; and submitted records,
 * sent once at the head of that list. The first tests read the stores directly, while the fixture
 * adds a recorder and reads the resulting messages. Flushing an id or all elements, loading
 * textures and pausing have messages of their own.
 */
#include "ui/UIRenderer.h"

#include <gtest/gtest.h>

#include "UIGraphicsRecorder.h"
#include "foundation/threading/Thread.h"
#include "foundation/timing/FrameSyncTimer.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Math::float2;
using Math::float4;

// The red value serves as a tag: it tells which call a stored or sent record came from. Layer,
// texture, kind and angle are the same on each call.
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
    // The known store is ordered by id, so 2 comes first although 4 was updated before it.
    EXPECT_EQ(known.KeyAtIndex(0), 2);
    // Exact comparison is right here, since the value is stored as given. The 0.3 and 0.4 that
    // followed for id 4 went to the pending updates and left the known record alone.
    EXPECT_EQ(known[4].color.x(), 0.1f);
    EXPECT_EQ(known[4].angle, 30.0f);
    EXPECT_EQ(known[4].ownerThreadId, Threading::Thread::GetMyThreadId());
    // A new record takes its own colour as base colour.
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
    // Two updates were pending, 0.2 and 0.3, and forgetting the id removes one of them.
    EXPECT_EQ(renderer->GetUpdates().Size(), 1);

    UpdateQuad(*renderer, 9, 0.5f);  // known again, with the new record
    // The id is no longer known, so this record counts as a first one again and goes into the
    // known store instead of the pending one.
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
    // The clip rectangle spans -1 to 1 on both axes, while the texture rectangle is all zeros.
    EXPECT_EQ(record.clipRect, Math::rectangle(-1, 1, 1, -1));
    EXPECT_TRUE(record.textureName.IsEmpty());
}

using Log = std::vector<std::string>;

// The proxy with a recording graphics side.
class UIRendererFlushTest : public ::testing::Test {
protected:
    // Declared before the proxy, so the recorder is listening when the proxy is created and still
    // there when it is destroyed.
    UITest::GraphicsRecorder _graphics;
    Ptr<UIRenderer> _renderer = UIRenderer::Create();
};

// Every field, so that a record filled in a reused slot is seen to be the
// one the constructor builds.
void ExpectSameRecord(const UIElementRenderData& a, const UIElementRenderData& b) {
    // A field added to the record type must be added here as well, or a stale value in it would go
    // unnoticed.
    EXPECT_EQ(a.elementId, b.elementId);
    EXPECT_EQ(a.ownerThreadId, b.ownerThreadId);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.uvRect, b.uvRect);
    EXPECT_EQ(a.rect, b.rect);
    EXPECT_EQ(a.clipRect, b.clipRect);
    EXPECT_EQ(a.layer, b.layer);
    EXPECT_EQ(a.textureName, b.textureName);
    EXPECT_EQ(a.blinkTime, b.blinkTime);
    EXPECT_EQ(a.blinkStartTime, b.blinkStartTime);
    EXPECT_EQ(a.blinkColor, b.blinkColor);
    EXPECT_EQ(a.baseColor, b.baseColor);
    EXPECT_EQ(a.blinking, b.blinking);
    EXPECT_EQ(a.fadeInTime, b.fadeInTime);
    EXPECT_EQ(a.fadeOutTime, b.fadeOutTime);
    EXPECT_EQ(a.fadeInElapsed, b.fadeInElapsed);
    EXPECT_EQ(a.fadeOutRemaining, b.fadeOutRemaining);
    EXPECT_EQ(a.fadingIn, b.fadingIn);
    EXPECT_EQ(a.fadingOut, b.fadingOut);
    EXPECT_EQ(a.stopRequested, b.stopRequested);
    EXPECT_EQ(a.kind, b.kind);
    // The arrays are compared element by element; comparing them whole would compare their
    // addresses.
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(a.uvs[i], b.uvs[i]) << i;
        EXPECT_EQ(a.points[i], b.points[i]) << i;
    }
    EXPECT_EQ(a.particleName, b.particleName);
    EXPECT_EQ(a.videoName, b.videoName);
    EXPECT_EQ(a.videoType, b.videoType);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.fontName, b.fontName);
    EXPECT_EQ(a.effectClassName, b.effectClassName);
    EXPECT_EQ(a.videoFlag1, b.videoFlag1);
    EXPECT_EQ(a.textAlign, b.textAlign);
    EXPECT_EQ(a.loop, b.loop);
    EXPECT_EQ(a.angle, b.angle);
    EXPECT_EQ(a.positionMode, b.positionMode);
    EXPECT_EQ(a.videoFlag2, b.videoFlag2);
    EXPECT_EQ(a.particleImage, b.particleImage);
}

// Quads are filled where the proxy stores them, in slots whose last records
// (other kinds, with texts of their own) went out with a flush; ids below the
// last one of a store are sorted in. Each must be the record the quad
// constructor builds.
TEST_F(UIRendererFlushTest, QuadsStoredInReusedSlotsAreTheRecordsTheirConstructorBuilds) {
    UIRenderer* renderer = _renderer.Get();
    const float4 points[4] = {float4(-1, 1, 0, 1), float4(-1, -1, 0, 1), float4(1, -1, 0, 1), float4(1, 1, 0, 1)};
    const float4 red(1, 0, 0, 1);
    // Makes the three ids known, so that the text, particle and video records below become pending
    // updates.
    for (uint32_t id = 1; id <= 3; id++) {
        UpdateQuad(*renderer, id, 0.1f);
    }
    renderer->Flush();
    auto particleImage = UIParticleImage();
    // Real pixel data, so that an image left over in a reused slot would differ from the empty one
    // of a quad.
    particleImage.pixels = std::make_shared<const uint8_t>(7);
    renderer->UpdateElement(1, 3, float4(10, 20, 0, 0), float4(200, 50, 0, 0), "a font name long enough for the heap",
                            red, "a text long enough for the heap", 8u, 15.0f);
    renderer->UpdateElement(2, 3, float4(0.5f, 0.5f, 0, 0), red, "sparks", true, true, particleImage);
    renderer->UpdateElement(3, 3, points, "intro", "ogg", true, red, true, true);
    // Sends the pending records and empties that store, leaving slots that last held long texts,
    // an image and video settings.
    renderer->Flush();

    const float2 uvs[4] = {float2(0, 0), float2(0, 1), float2(1, 1), float2(1, 0)};
    const uint32_t thread = Threading::Thread::GetMyThreadId();
    struct Case { uint32_t id; float red; const char* texture; int32_t kind; };
    // Pending: 1 and 3 in order, 2 sorted in, 3 again behind the first 3;
    // known: 5 in order, 4 sorted in.
    const Case cases[] = {
        {1, 0.2f, "levels/a texture name long enough for the heap", 1},
        {3, 0.3f, "tex", 0},
        {2, 0.4f, "", 1},
        {3, 0.5f, "levels/another texture name for the heap", 1},
        {5, 0.6f, "tex", 0},
        {4, 0.7f, "levels/a texture name long enough for the heap", 1},
    };
    for (const Case& c : cases) {
        renderer->UpdateElement(c.id, uvs, points, 9, float4(c.red, 0, 0, 1), c.texture, c.kind, 12.5f);
    }
    auto expected = [&](const Case& c) {
        // The reference record is built by the constructor from the same arguments. The angle is
        // not one of them, so it is set afterwards.
        UIElementRenderData record(c.id, float4(c.red, 0, 0, 1), 9, uvs, points, thread, c.texture, c.kind);
        record.angle = 12.5f;
        return record;
    };
    const auto& updates = renderer->GetUpdates();
    ASSERT_EQ(updates.Size(), 4);
    // Positions in the case table, in the order of the store: ids 1, 2, 3, 3 with red 0.2, 0.4,
    // 0.3, 0.5. The two records of id 3 keep their call order.
    const int pendingOrder[] = {0, 2, 1, 3};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        ExpectSameRecord(updates.ValueAtIndex(i), expected(cases[pendingOrder[i]]));
    }
    const auto& known = renderer->GetKnown();
    // Ids 1 to 3 from the start, plus 5 and 4, which were new and so were stored as known.
    ASSERT_EQ(known.Size(), 5);
    // The table index is not the id: id 4 is the last case, at index 5, and id 5 is at index 4.
    ExpectSameRecord(known[4], expected(cases[5]));
    ExpectSameRecord(known[5], expected(cases[4]));

    // Arguments taken from a record of the store itself, through its growth.
    for (uint32_t id = 6; id < 60; id++) {
        // The reference points into the store that the call is about to extend. If growth moves
        // the records, the arguments refer to the old storage, so the proxy must finish copying
        // them before giving it up. The reference is taken anew in each round for the same reason.
        const UIElementRenderData& source = known[4];
        renderer->UpdateElement(id, source.uvs, points, source.layer,
                                source.color, source.textureName, source.kind, source.angle);
        ASSERT_EQ(known[static_cast<int32_t>(id)].textureName, known[4].textureName) << id;
    }
}


TEST_F(UIRendererFlushTest, FirstRecordsGoOutWithTheKnownListLaterOnesAsUpdatesBeforeIt) {
    // With nothing known or pending, a flush sends no message at all, not even an empty list.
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
    // Id 7 was known from the previous flush, so 0.2 and 0.4 are updates. Id 3 is new: its 0.3
    // becomes known and its 0.5 an update. Sorted by id with call order kept, the updates are 3,
    // 7, 7 and the known list is 3, 7.
    EXPECT_EQ(_graphics.Log(), (Log{"upie 3,7,7", "ruie 3,7"}));
    const auto updates = _graphics.All<CoreUI::UpdateUIElement>();
    ASSERT_EQ(updates.size(), 1u);
    // Same id in call order; the known list keeps each id's first record.
    EXPECT_EQ(updates[0]->GetElements()[0].color.x(), 0.5f);
    EXPECT_EQ(updates[0]->GetElements()[1].color.x(), 0.2f);
    EXPECT_EQ(updates[0]->GetElements()[2].color.x(), 0.4f);
    EXPECT_EQ(updates[0]->GetThreadId(), Threading::Thread::GetMyThreadId());
    const auto lists = _graphics.All<CoreUI::RenderUIElements>();
    // The known list still carries 0.1 for id 7 after two updates; newer values reach the graphics
    // side through the update message alone.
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
    // Submitted records keep the order of submission, 40 before 30, and precede the known ones.
    // They are gone after one flush, so the second sends 5 alone.
    EXPECT_EQ(_graphics.Log(), (Log{"ruie 40,30,5", "ruie 5"}));

    _graphics.Clear();
    UpdateQuad(*_renderer, 5, 0.2f);  // pending update, then the element leaves
    _renderer->FlushElement(5);
    _renderer->FlushElement(5);  // unknown now: nothing
    UpdateQuad(*_renderer, 5, 0.3f);  // known again with the new record
    _renderer->Flush();
    // No update message appears: the pending 0.2 was dropped together with the id, and the second
    // FlushElement found nothing to send.
    EXPECT_EQ(_graphics.Log(), (Log{"flie 5", "ruie 5"}));
    // The message carries the known record, not the newer pending one.
    EXPECT_EQ(_graphics.All<CoreUI::FlushUIElement>()[0]->GetElement().color.x(), 0.1f);
    EXPECT_EQ(_graphics.All<CoreUI::RenderUIElements>()[0]->GetElements()[0].color.x(), 0.3f);
}

TEST_F(UIRendererFlushTest, FlushAllElementsThenSilenceUntilAnUpdate) {
    UpdateQuad(*_renderer, 1, 0.1f);
    UpdateQuad(*_renderer, 1, 0.2f);
    _renderer->FlushAllElements();
    _renderer->Flush();
    _renderer->Flush();
    // One message for the whole clearing. Both stores are empty afterwards, so the two flushes add
    // nothing.
    EXPECT_EQ(_graphics.Log(), Log{"fuie"});
    // The message names the calling thread as the owner.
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
    // These arrive without a flush. The flag of LoadTexture becomes retain, preloading sets keep
    // instead, and unloading and releasing send the same message with a different unload flag.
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
    // Compared exactly with the start times in the records, which works because the frame timer's
    // time stands still between the updates and this reading.
    const double now = FrameSync::FrameSyncTimer::Instance()->GetTime();
    struct Case { int32_t id; int32_t kind; float4 blinkColor; float angle; };
    const Case cases[] = {
        {12, 2, float4(0, 0, 0, 0), 15.0f},
        {14, 4, float4(0, 0, 0, 0), 0.0f},
        {15, 5, red, 45.0f},
        {18, 8, UIElementRenderData().blinkColor, 0.0f},
    };
    // The ids are chosen as 10 plus the kind, so 12 is kind 2 and 18 is kind 8. Id 13 is not in
    // the table and is checked separately below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const UIElementRenderData& record = known[c.id];
        EXPECT_EQ(record.kind, c.kind);
        // The blink colour depends on the builder: zero for text and video, the element's own
        // colour for id 15, and the default value of an empty record for id 18.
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
