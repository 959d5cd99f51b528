#include "coreui/PageLeaf.h"

#include "DrawListTestSupport.h"
#include "coreui/PageLeafHard.h"
#include "graphics/display/DisplayDevice.h"
#include "platform/gfx/fake/FakeTexture.h"
#include "render/D3D9Texture.h"
#include "render/SharedResourceServer.h"
#include "support/ClassRegistration.h"
#include "ui/EffectFinished.h"
#include "ui/UIAnimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using DrawListTest::Record;

constexpr float kPageLeafTestNaN = std::numeric_limits<float>::quiet_NaN();

float ClipX(float x) {
    return 2.0f * x / 1024.0f - 1.0f - 1.0f / 1024.0f;
}
// The page turns shift y by half a pixel down (the soft page) or up (its curl
// and the hard turn).
float ClipY(float y, float halfPixel) {
    return 1.0f - 2.0f * y / 768.0f + halfPixel / 768.0f;
}

// The page turns on the fake device: created by the draw list from kind-8
// records, rendered into a buffer of the test's own with the identity screen.
class PageLeafTest : public DrawListTest::Fixture {
protected:
    // Adds an effect record of the class under the id and returns the effect.
    template <class EFFECT>
    EFFECT& Add(const char* className, uint32_t id) {
        UIElementRenderData record = Record(id, 1, "", 8);
        record.effectClassName = className;
        record.videoFlag1 = true;
        RenderElements({record});
        const int index = Renderer().GetEffects().FindIndex(static_cast<int32_t>(id));
        EXPECT_NE(index, -1);
        return static_cast<EFFECT&>(*Renderer().GetEffects().ValueAtIndex(index));
    }
    void Remove(uint32_t id) { Renderer().RemoveElement(Record(id, 1, "", 8), false); }
    // Renders the effect into `vertices` with that much room.
    uint32_t Draw(CoreUIEffectBase& effect, uint32_t room = 16384, uint32_t firstVertex = 0) {
        batches.Clear();
        vertices.assign(16384 * 9, -7.0f);
        Ptr<CoreGraphics::VertexBuffer> none;
        const Math::matrix44 identity;
        return effect.Render(batches, firstVertex, none, vertices.data(), 0.25f, room, &identity);
    }
    const float* Vertex(uint32_t index) const { return vertices.data() + index * 9; }
    // The fake device's name for the texture the effect's screen copy is in.
    static std::string CopyName(PageLeaf& effect) {
        const auto* texture =
            dynamic_cast<const Platform::Gfx::FakeTagged*>(effect.GetTexture()->GetResourcePointer()->GetD3D9Texture());
        return texture != nullptr ? texture->Tag() : std::string();
    }
    // Every float that was written is finite.
    void ExpectFinite(uint32_t count) const {
        for (uint32_t i = 0; i < count * 9; ++i) {
            ASSERT_TRUE(std::isfinite(vertices[i])) << "float " << i;
        }
    }
    std::vector<uint32_t> BatchSizes() const {
        std::vector<uint32_t> sizes;
        for (const CoreUI::RenderBatch& batch : batches) {
            sizes.push_back(batch.vertexCount);
        }
        return sizes;
    }

    Util::Array<CoreUI::RenderBatch> batches;
    std::vector<float> vertices;
};

TEST_F(PageLeafTest, BothTurnsAreRegisteredEffectsThatCaptureTheScreenIntoTheirSharedTexture) {
    TestSupport::ExpectRegistered({"PageLeaf", "PAG_", "Core::RefCounted"});
    TestSupport::ExpectRegistered({"PageLeafHard", "PAH_", "Core::RefCounted"});
    Open();
    PageLeaf& soft = Add<PageLeaf>("PageLeaf", 1);
    PageLeafHard& hard = Add<PageLeafHard>("PageLeafHard", 2);
    const struct {
        const char* id;
        const Ptr<Resources::ManagedTexture>& texture;
    } captures[] = {{"page_leaf_effect", soft.GetTexture()}, {"page_leaf_hard_effect", hard.GetTexture()}};
    for (const auto& capture : captures) {
        SCOPED_TRACE(capture.id);
        ASSERT_TRUE(capture.texture.IsValid());
        EXPECT_TRUE(Resources::SharedResourceServer::Instance()->HasSharedResource(capture.id));
        const Ptr<Direct3D9::D3D9Texture> texture = capture.texture->GetResourcePointer();
        ASSERT_TRUE(texture.IsValid());
        EXPECT_EQ(texture->GetResourceId(), Resources::ResourceId(capture.id));
        EXPECT_EQ(texture->GetState(), Resources::Resource::Loaded);
        EXPECT_EQ(texture->GetWidth(), 1024u);
        EXPECT_EQ(texture->GetHeight(), 768u);
    }
    EXPECT_EQ(soft.GetFoldX(), 1024.0f);
    EXPECT_EQ(hard.GetCorner(), Math::float2(1024.0f, 0.0f));
    // Windowed: no margins, the virtual screen is the capture.
    EXPECT_EQ(soft.GetCaptureSize(), Math::float2(1024.0f, 768.0f));
    EXPECT_EQ(soft.GetMarginUV(), Math::float2(0.0f, 0.0f));
}

TEST_F(PageLeafTest, TheEdgeTravelsLeftAndTheCurlGrowsUpTo250Pixels) {
    Open();
    PageLeaf& leaf = Add<PageLeaf>("PageLeaf", 1);
    const struct {
        double step;
        float edge, left, right;
    } cases[] = {
        {0.0, 1024.0f, 1024.0f, 1024.0f},  // before the first update: the whole page, no curl
        {0.5, 724.0f, 686.5f, 799.0f},     // curl 150
        {0.5, 424.0f, 361.5f, 549.0f},     // curl 300, held at 250
        {1.0, -176.0f, -238.5f, -51.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        if (c.step > 0.0) {
            EXPECT_TRUE(leaf.Update(c.step));
        }
        EXPECT_FLOAT_EQ(leaf.GetFoldX(), c.edge);
        ASSERT_EQ(Draw(leaf, 16384, 30), 18u);
        ExpectFinite(18);
        // The page: 0 .. edge, top to bottom, white, the picture inside the margins.
        EXPECT_FLOAT_EQ(Vertex(0)[0], ClipX(0.0f));
        EXPECT_FLOAT_EQ(Vertex(1)[0], ClipX(c.edge));
        EXPECT_FLOAT_EQ(Vertex(0)[1], ClipY(0.0f, 1.0f));
        EXPECT_FLOAT_EQ(Vertex(2)[1], ClipY(768.0f, 1.0f));
        EXPECT_FLOAT_EQ(Vertex(4)[7], c.edge / 1024.0f);
        EXPECT_FLOAT_EQ(Vertex(4)[8], 1.0f);
        // Both curl quads span left .. right, half a pixel higher.
        for (uint32_t quad : {6u, 12u}) {
            EXPECT_FLOAT_EQ(Vertex(quad)[0], ClipX(c.left));
            EXPECT_FLOAT_EQ(Vertex(quad + 1)[0], ClipX(c.right));
            EXPECT_FLOAT_EQ(Vertex(quad)[1], ClipY(0.0f, -1.0f));
            EXPECT_FLOAT_EQ(Vertex(quad + 4)[1], ClipY(768.0f, -1.0f));
        }
        // The shading mirrors the strip, black at its left edge.
        EXPECT_FLOAT_EQ(Vertex(6)[3], 0.0f);
        EXPECT_FLOAT_EQ(Vertex(6)[7], c.right / 1024.0f);
        EXPECT_FLOAT_EQ(Vertex(7)[3], 1.0f);
        EXPECT_FLOAT_EQ(Vertex(7)[7], c.left / 1024.0f);
        // The overlay is half transparent and narrower.
        EXPECT_FLOAT_EQ(Vertex(12)[6], 0.5f);
        EXPECT_FLOAT_EQ(Vertex(12)[7], c.right * 0.6f / 1024.0f);
        EXPECT_FLOAT_EQ(Vertex(13)[7], c.left * 0.6f / 1024.0f);
        for (uint32_t i = 0; i < 18; ++i) {
            EXPECT_EQ(Vertex(i)[2], 0.25f);
        }
    }
    ASSERT_EQ(batches.Size(), 3);
    EXPECT_EQ(BatchSizes(), (std::vector<uint32_t>{6, 6, 6}));
    EXPECT_EQ(batches[0].firstVertex, 30u);
    EXPECT_EQ(batches[2].firstVertex, 42u);
    EXPECT_FALSE(batches[0].shader.IsValid());
    EXPECT_EQ(batches[1].shader.Get(), Renderer().GetQuadShader().Get());
    EXPECT_EQ(batches[2].shader.Get(), Magic::MagicServer::Instance()->GetNormalShader().Get());
    for (const CoreUI::RenderBatch& batch : batches) {
        EXPECT_EQ(batch.texture.Get(), leaf.GetTexture().Get());
    }
}

TEST_F(PageLeafTest, TheTurnEndsOnceTheEdgeHasPassedMinus400) {
    Open();
    PageLeaf& leaf = Add<PageLeaf>("PageLeaf", 1);
    leaf.SetFoldX(-399.9f);
    EXPECT_TRUE(leaf.Update(0.0));
    EXPECT_EQ(leaf.GetFoldX(), 1024.0f);
    leaf.SetFoldX(-400.0f);
    EXPECT_FALSE(leaf.Update(0.1));
    EXPECT_EQ(leaf.GetFoldX(), -400.0f);

    // At 60 frames a second the end comes 1424 / 600 s after the start.
    PageLeaf& timed = Add<PageLeaf>("PageLeaf", 2);
    int frames = 0;
    while (timed.Update(1.0 / 60.0) && frames < 1000) {
        ++frames;
    }
    EXPECT_NEAR(timed.GetElapsed(), 1424.0f / 600.0f, 2.0f / 60.0f);
    // Ended, it still draws its last place, off the left of the screen.
    EXPECT_EQ(Draw(timed), 18u);
    EXPECT_LT(Vertex(7)[0], -1.0f);
}

TEST_F(PageLeafTest, AFullScreenCaptureMapsTheVirtualScreenInsideTheMargins) {
    Open();
    Fullscreen(1280, 1024, 128.0f, 128.0f);
    PageLeaf& leaf = Add<PageLeaf>("PageLeaf", 1);
    EXPECT_EQ(leaf.GetCaptureSize(), Math::float2(1280.0f, 1024.0f));
    EXPECT_EQ(leaf.GetMarginPixels(), Math::float2(128.0f, 128.0f));
    EXPECT_FLOAT_EQ(leaf.GetMarginUV().x(), 0.1f);
    EXPECT_FLOAT_EQ(leaf.GetMarginUV().y(), 0.125f);
    leaf.Update(0.5);  // edge at 724, curl 686.5 .. 799
    ASSERT_EQ(Draw(leaf), 18u);
    EXPECT_FLOAT_EQ(Vertex(0)[7], 0.1f);
    EXPECT_FLOAT_EQ(Vertex(0)[8], 0.125f);
    EXPECT_FLOAT_EQ(Vertex(4)[7], (1024.0f * 724.0f / 1024.0f + 128.0f) / 1280.0f);
    EXPECT_FLOAT_EQ(Vertex(4)[8], 0.875f);
    EXPECT_FLOAT_EQ(Vertex(12)[7], 799.0f * 0.6f / 1024.0f + 0.1f);
    EXPECT_FLOAT_EQ(Vertex(13)[7], 686.5f * 0.6f / 1024.0f - 0.1f);
    EXPECT_FLOAT_EQ(Vertex(12)[8], 0.125f);
    EXPECT_FLOAT_EQ(Vertex(14)[8], 0.875f);
}

TEST_F(PageLeafTest, TwoTurnsShareTheLaterCaptureUntilBothAreGone) {
    Open();
    PageLeaf& first = Add<PageLeaf>("PageLeaf", 1);
    // By the device's name for it: the freed copy's address may be handed out again.
    const std::string firstCopy = CopyName(first);
    PageLeaf& second = Add<PageLeaf>("PageLeaf", 2);
    const Ptr<Resources::Resource> shared = first.GetTexture()->GetResource();
    EXPECT_EQ(shared.Get(), second.GetTexture()->GetResource().Get());
    EXPECT_NE(first.GetTexture().Get(), second.GetTexture().Get());
    // The second start copied the screen again into the one texture.
    EXPECT_NE(CopyName(first), firstCopy);
    Remove(1);
    EXPECT_TRUE(Resources::SharedResourceServer::Instance()->HasSharedResource("page_leaf_effect"));
    EXPECT_EQ(shared->GetState(), Resources::Resource::Loaded);
    Remove(2);
    EXPECT_FALSE(Resources::SharedResourceServer::Instance()->HasSharedResource("page_leaf_effect"));
    EXPECT_NE(shared->GetState(), Resources::Resource::Loaded);
}

TEST_F(PageLeafTest, ALostDeviceEndsTheSoftTurnAndEmptiesBoth) {
    Open();
    PageLeaf& soft = Add<PageLeaf>("PageLeaf", 1);
    PageLeafHard& hard = Add<PageLeafHard>("PageLeafHard", 2);
    Ptr<CoreUI::EffectFinished> finished = CoreUI::EffectFinished::Create();
    finished->SetElementId(1);
    Send(finished.Cast<Messaging::Message>());
    Renderer().Render(0, 1.0);
    Renderer().Render(0, 1.1);
    EXPECT_FALSE(finished->GetFinished());

    Renderer().OnLostDevice();
    EXPECT_FALSE(soft.GetTexture().IsValid());
    EXPECT_FALSE(hard.GetTexture().IsValid());
    EXPECT_FALSE(Resources::SharedResourceServer::Instance()->HasSharedResource("page_leaf_effect"));
    EXPECT_FALSE(Resources::SharedResourceServer::Instance()->HasSharedResource("page_leaf_hard_effect"));
    Renderer().OnResetDevice();
    Renderer().Render(0, 1.2);
    EXPECT_TRUE(finished->GetFinished());
    EXPECT_TRUE(finished->Handled());
    EXPECT_FALSE(soft.Update(0.1));
    EXPECT_TRUE(hard.Update(0.1));
    EXPECT_EQ(Draw(soft), 0u);
    EXPECT_EQ(Draw(hard), 0u);
    EXPECT_EQ(batches.Size(), 0);
}

TEST_F(PageLeafTest, AScreenTheDeviceCannotCopyTurnsNoBlankPage) {
    Open();
    Backend().GetLog().Script("Device::CreateTexture", {Platform::Gfx::Results::InvalidCall,
                                                        Platform::Gfx::Results::InvalidCall});
    PageLeaf& soft = Add<PageLeaf>("PageLeaf", 1);
    PageLeafHard& hard = Add<PageLeafHard>("PageLeafHard", 2);
    EXPECT_FALSE(soft.GetTexture().IsValid());
    EXPECT_FALSE(hard.GetTexture().IsValid());
    EXPECT_FALSE(Resources::SharedResourceServer::Instance()->HasSharedResource("page_leaf_effect"));
    EXPECT_FALSE(soft.Update(0.1));
    EXPECT_EQ(Draw(soft), 0u);
    hard.SetCorner(Math::float2(200.0f, 60.0f));
    EXPECT_EQ(Draw(hard), 0u);
}

TEST_F(PageLeafTest, WithTooLittleRoomNeitherTurnWritesAnything) {
    Open();
    PageLeaf& soft = Add<PageLeaf>("PageLeaf", 1);
    PageLeafHard& hard = Add<PageLeafHard>("PageLeafHard", 2);
    EXPECT_EQ(Draw(soft, 17), 0u);
    EXPECT_EQ(Vertex(0)[0], -7.0f);
    EXPECT_EQ(Draw(soft, 18), 18u);
    hard.SetCorner(Math::float2(200.0f, 60.0f));
    EXPECT_EQ(Draw(hard, 17), 0u);
    EXPECT_EQ(batches.Size(), 0);
    EXPECT_EQ(Vertex(0)[0], -7.0f);
    EXPECT_EQ(Draw(hard, 18), 18u);
    hard.SetCorner(Math::float2(0.0f, 0.0f));
    EXPECT_EQ(Draw(hard, 5), 0u);
    EXPECT_EQ(Draw(hard, 6), 6u);
}

TEST_F(PageLeafTest, TheHardTurnFoldsThePageIntoOneTwoOrThreeBatches) {
    Open();
    PageLeafHard& hard = Add<PageLeafHard>("PageLeafHard", 1);
    const struct {
        const char* what;
        Math::float2 corner;
        std::vector<uint32_t> sizes;
    } cases[] = {
        {"the first frame's corner on the top edge", {1024.0f, 0.0f}, {6}},
        {"the corner on the anchor", {0.0f, 0.0f}, {6}},
        {"on the left edge", {0.0f, 300.0f}, {6}},
        {"behind the anchor", {-50.0f, 80.0f}, {6}},
        {"not a number", {kPageLeafTestNaN, 100.0f}, {6}},
        {"too far for a float", {3e38f, 3e38f}, {6}},
        {"both rectangles", {200.0f, 60.0f}, {12, 3, 3}},
        {"the fold reaches the bottom", {500.0f, 150.0f}, {6, 3, 3}},
        {"the flat part reaches the right edge", {1500.0f, 450.0f}, {0, 3, 3}},
        {"the turn's end", {2000.0f, 600.0f}, {0, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hard.SetCorner(c.corner);
        uint32_t total = 0;
        for (uint32_t size : c.sizes) {
            total += size;
        }
        ASSERT_EQ(Draw(hard, 16384, 12), total);
        ExpectFinite(total);
        EXPECT_EQ(BatchSizes(), c.sizes);
        EXPECT_EQ(batches[0].firstVertex, 12u);
        if (c.sizes.size() == 1) {
            // The flat page: the whole capture, white.
            EXPECT_FALSE(batches[0].shader.IsValid());
            EXPECT_FLOAT_EQ(Vertex(4)[0], ClipX(1024.0f));
            EXPECT_FLOAT_EQ(Vertex(4)[1], ClipY(768.0f, -1.0f));
            EXPECT_FLOAT_EQ(Vertex(4)[7], 1.0f);
            EXPECT_FLOAT_EQ(Vertex(4)[8], 1.0f);
            continue;
        }
        EXPECT_EQ(batches[1].firstVertex, 12u + c.sizes[0]);
        EXPECT_EQ(batches[0].shader.Get(), Magic::MagicServer::Instance()->GetNormalShader().Get());
        EXPECT_EQ(batches[1].shader.Get(), Magic::MagicServer::Instance()->GetNormalShader().Get());
        EXPECT_EQ(batches[2].shader.Get(), Renderer().GetQuadShader().Get());
        // The flap's lifted corner is black.
        const float* lifted = Vertex(total - 1);
        EXPECT_FLOAT_EQ(lifted[0], ClipX(c.corner.x()));
        EXPECT_FLOAT_EQ(lifted[1], ClipY(c.corner.y(), -1.0f));
        EXPECT_EQ(lifted[3], 0.0f);
        EXPECT_EQ(lifted[6], 1.0f);
    }
}

TEST_F(PageLeafTest, TheFoldLineIsThePerpendicularBisectorOfAnchorAndCorner) {
    Open();
    PageLeafHard& hard = Add<PageLeafHard>("PageLeafHard", 1);
    // Corner (200, 60): d^2 = 43600, the line meets the top edge at
    // d^2 / 400 = 109 and the left edge at d^2 / 120 = 363.33.
    hard.SetCorner(Math::float2(200.0f, 60.0f));
    ASSERT_EQ(Draw(hard), 18u);
    const float y0 = 43600.0f / 120.0f;
    // Right rectangle from Xc = 200, then the lower one from Y0, as tall as the page.
    EXPECT_FLOAT_EQ(Vertex(0)[0], ClipX(200.0f));
    EXPECT_FLOAT_EQ(Vertex(0)[7], 200.0f / 1024.0f);
    // (Y0 comes through the angle: a few float steps from the exact value.)
    constexpr float kNear = 1e-5f;
    EXPECT_NEAR(Vertex(6)[1], ClipY(y0, -1.0f), kNear);
    EXPECT_NEAR(Vertex(10)[1], ClipY(y0 + 768.0f, -1.0f), kNear);
    EXPECT_NEAR(Vertex(10)[8], (y0 + 768.0f) / 768.0f, kNear);
    // The flat triangle (Xc, Y0), (Xc, 0), (0, Y0).
    EXPECT_FLOAT_EQ(Vertex(12)[0], ClipX(200.0f));
    EXPECT_NEAR(Vertex(12)[1], ClipY(y0, -1.0f), kNear);
    EXPECT_FLOAT_EQ(Vertex(14)[0], ClipX(0.0f));
    EXPECT_NEAR(Vertex(14)[8], y0 / 768.0f, kNear);
    // The flap (0, Y0), (X0, 0), corner, all at texture (0, 0).
    EXPECT_FLOAT_EQ(Vertex(15)[0], ClipX(0.0f));
    EXPECT_NEAR(Vertex(16)[0], ClipX(109.0f), kNear);
    EXPECT_FLOAT_EQ(Vertex(16)[1], ClipY(0.0f, -1.0f));
    for (uint32_t i = 15; i < 18; ++i) {
        EXPECT_EQ(Vertex(i)[7], 0.0f);
        EXPECT_EQ(Vertex(i)[8], 0.0f);
    }

    // Corner (500, 150): the line would meet the left edge at 908.33, below
    // the page; the flap's lower vertex lies on the bottom edge at
    // s0 = (768 - 908.33) / tan(pi/2 - a) = (768 - 908.33) * 500 / 150.
    hard.SetCorner(Math::float2(500.0f, 150.0f));
    ASSERT_EQ(Draw(hard), 12u);
    EXPECT_NEAR(Vertex(9)[0], ClipX((768.0f - 272500.0f / 300.0f) * 500.0f / 150.0f), 1e-4f);
    EXPECT_FLOAT_EQ(Vertex(9)[1], ClipY(768.0f, -1.0f));
    EXPECT_FLOAT_EQ(Vertex(8)[1], ClipY(768.0f, -1.0f));  // the flat triangle's third corner (0, H)
}

TEST_F(PageLeafTest, TheHardTurnsCornerMovesStraightTo2000By600InTwoSeconds) {
    Open();
    PageLeafHard& hard = Add<PageLeafHard>("PageLeafHard", 1);
    ASSERT_TRUE(hard.GetAnimator().IsValid());
    const struct {
        double step;
        Math::float2 corner;
    } steps[] = {{0.0, {0.0f, 0.0f}}, {0.5, {500.0f, 150.0f}}, {1.0, {1500.0f, 450.0f}}, {1.0, {2000.0f, 600.0f}},
                 {3.0, {2000.0f, 600.0f}}};
    for (const auto& s : steps) {
        EXPECT_TRUE(hard.Update(s.step));
        EXPECT_NEAR(hard.GetCorner().x(), s.corner.x(), 1e-3f);
        EXPECT_NEAR(hard.GetCorner().y(), s.corner.y(), 1e-3f);
    }
}

} // namespace
