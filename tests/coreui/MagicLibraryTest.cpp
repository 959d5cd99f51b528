/*
 * Drives the particle library through its C-style functions: load a template, duplicate it, run
 * the copy and unload both. The calls that fetch textures and particles name no emitter; they act
 * on the locked particle type, so they stand between Magic_LockParticlesType and
 * Magic_UnlockParticlesType. An emitter handle of 0 means that nothing was loaded.
 */
#include "coreui/MagicLibrary.h"

#include "DemoEmitters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using CoreUITest::LoadFirstEmitter;
using CoreUITest::ReadEmitterBlob;

void ApplyModes(MagicEmitter emitter, int positionMode, int loop) {
    Magic_SetInterpolationMode(emitter, 1);
    Magic_SetEmitterPositionMode(emitter, positionMode);
    Magic_SetLoopMode(emitter, loop);
}

TEST(MagicLibraryTest, RunsAnEffectTheWayTheParticleServerDoes) {
    // The library is shared by the whole process, so the end of the test compares with this count
    // and not with 0.
    const std::uint32_t loadedBefore = Platform::ParticleLibrary::Shared().LoadedEmitterCount();
    MagicEmitter templ = LoadFirstEmitter(ReadEmitterBlob("glow.particles"));
    ASSERT_NE(templ, 0u);
    ApplyModes(templ, 0, 1);
    Magic_SetEmitterPosition(templ, 512.0f, 512.0f);

    // A click mask as the mask manager hands it over: its own pixel block.
    std::vector<std::uint8_t> mask(40 * 20, 0);
    // Row 10, column 30 of a mask 40 wide. The mask's middle is at 20, so this pixel's centre lies
    // 30.5 - 20 = 10.5 to the right of the emitter.
    mask[10 * 40 + 30] = 255;
    for (int type = 0; type < Magic_GetParticlesTypeCount(templ); ++type) {
        EXPECT_TRUE(Magic_ChangeImage(templ, -1, 40, 20, mask.data(), 1));
    }
    MagicEmitter copy = 0;
    ASSERT_TRUE(Magic_DuplicateEmitter(templ, &copy));
    ApplyModes(copy, 0, 1);
    mask.assign(mask.size(), 0);  // the engine keeps its own copy of the image

    std::vector<std::vector<const MagicTextureFrame*>> frames;
    for (int type = 0; type < Magic_GetParticlesTypeCount(copy); ++type) {
        ASSERT_TRUE(Magic_LockParticlesType(copy, type));
        frames.emplace_back();
        for (int j = 0; j < Magic_GetTextureCount(); ++j) {
            frames.back().push_back(Magic_GetTexture(j));
            EXPECT_NE(frames.back().back(), nullptr);
        }
        Magic_UnlockParticlesType();
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].size(), 2u);

    Magic_SetEmitterPosition(copy, 200.0f, 300.0f);
    for (int i = 0; i < 60; ++i) {
        EXPECT_TRUE(Magic_Update(copy, 0.016 * 1000.0));
    }

    int drawn = 0;
    for (int type = Magic_GetParticlesTypeCount(copy) - 1; type >= 0; --type) {
        ASSERT_TRUE(Magic_LockParticlesType(copy, type));
        EXPECT_TRUE(Magic_IsIntensive());
        while (const MagicParticleRecord* p = Magic_GetNextParticle()) {
            std::int32_t frame = 0;
            // The frame number is read at byte 20 of the record; memcpy does so without asking for
            // alignment. The checks after it keep the index inside the frames gathered above for
            // this type.
            std::memcpy(&frame, reinterpret_cast<const unsigned char*>(p) + 20, sizeof frame);
            ASSERT_GE(frame, 0);
            ASSERT_LT(static_cast<std::size_t>(frame), frames[type].size());
            const MagicRectangle* r = Magic_GetParticleRectangle(p, frames[type][frame]);
            ASSERT_NE(r, nullptr);
            // Born on the mask's one pixel, 10 px right of the emitter, drifting slowly.
            float centreX = (r->corners[0].x + r->corners[2].x) / 2.0f;
            // The copy stands at x 200, so 200 + 10.5 is expected; the template's 512 would fall
            // far outside the tolerance.
            EXPECT_NEAR(centreX, 210.5f, 40.0f);
            ++drawn;
        }
        Magic_UnlockParticlesType();
    }
    // Without this, a loop that met no particle would pass.
    EXPECT_GT(drawn, 0);

    EXPECT_TRUE(Magic_UnloadEmitter(copy));
    EXPECT_TRUE(Magic_UnloadEmitter(templ));
    EXPECT_EQ(Platform::ParticleLibrary::Shared().LoadedEmitterCount(), loadedBefore);
}

TEST(MagicLibraryTest, OneRunEffectReportsItsEnd) {
    MagicEmitter templ = LoadFirstEmitter(ReadEmitterBlob("sparkle.particles"));
    ASSERT_NE(templ, 0u);
    MagicEmitter copy = 0;
    ASSERT_TRUE(Magic_DuplicateEmitter(templ, &copy));
    ApplyModes(copy, 1, 0);
    bool running = true;
    int frames = 0;
    // Stops at the first false from Magic_Update or after 600 steps of 16 ms, 9.6 seconds, so an
    // effect that never ends fails the test instead of hanging it.
    for (; frames < 600 && running; ++frames) {
        running = Magic_Update(copy, 16.0);
    }
    EXPECT_FALSE(running);
    EXPECT_GT(frames, 30);  // the sparks fly for half a second at least
    EXPECT_FALSE(Magic_Update(copy, 16.0));
    Magic_UnloadEmitter(copy);
    Magic_UnloadEmitter(templ);
}

TEST(MagicLibraryTest, MalformedDataLoadsNoEmitter) {
    const char blob[] = "corvane-particles 1\nemitter broken\n type\n rate lots\n end\nend\n";
    EXPECT_EQ(LoadFirstEmitter(std::vector<char>(blob, blob + sizeof blob)), 0u);
}

} // namespace
