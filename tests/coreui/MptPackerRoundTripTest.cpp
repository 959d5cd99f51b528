/*
 * Checks that MptPacker and the engine's loader agree on the file format, and that the packer
 * refuses input whose parts do not fit together. The demo effects are packed in memory and go
 * straight through LoadPacked, and the resulting particles are compared with the expected types
 * and frames. The refusals call Pack itself and look for a telling piece of its error text.
 */
#include "mpt/MptPacker.h"

#include <gtest/gtest.h>

#include "ParticleFiles.h"
#include "coreui/MagicParticle.h"
#include "coreui/MagicParticleLoader.h"
#include "support/DataFiles.h"

namespace {

using MptTool::MptPacker;

// What the engine's loader makes of the packed bytes.
Ptr<MagicParticle> LoadPacked(const CoreUITest::Bytes& bytes, bool& ok) {
    Ptr<MagicParticle> particle = MagicParticle::Create();
    particle->SetResourceId("particles:packed.mpt");
    Ptr<Magic::MagicParticleLoader> loader = Magic::MagicParticleLoader::Create();
    particle->SetLoader(loader.Cast<Resources::ResourceLoader>());
    // The loader must already be set on the particle here, as the stream is all it is given. No
    // fixture cleans up in this suite, so the caller unloads the particle.
    ok = loader->SetupFromStream(CoreUITest::StreamOf(bytes).Cast<IO::Stream>());
    particle->SetLoader(nullptr);
    return particle;
}

TEST(MptPackerRoundTripTest, EveryDemoEffectLoadsWithItsEmitterAndEveryFrame) {
    struct Case {
        const char* name;
        // One entry per type, holding that type's number of frames: {1, 2} means two types, the
        // second with two frames.
        std::vector<int> frames;
    };
    const Case cases[] = {{"glow", {1, 2}}, {"sparkle", {4}}, {"trail", {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CoreUITest::Bytes bytes = CoreUITest::PackDemoEffect(c.name);
        ASSERT_FALSE(bytes.empty());
        // The magic number 0x4D50544C is stored lowest byte first, which reads "LTPM" at the start
        // of the file.
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "LTPM");
        EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "TPM<");
        bool ok = false;
        Ptr<MagicParticle> particle = LoadPacked(bytes, ok);
        ASSERT_TRUE(ok);
        EXPECT_NE(particle->GetEmitter(), 0u);
        ASSERT_EQ(particle->GetTextureFrames().Size(), static_cast<int>(c.frames.size()));
        for (int type = 0; type < static_cast<int>(c.frames.size()); ++type) {
            ASSERT_EQ(particle->GetTextureFrames()[type].Size(), c.frames[type]);
            for (int frame = 0; frame < c.frames[type]; ++frame) {
                ASSERT_NE(particle->GetTextureFrames()[type][frame], nullptr);
                // The index must equal the position, which shows that frames were not swapped on
                // the way.
                EXPECT_EQ(particle->GetTextureFrames()[type][frame]->index, frame);
            }
        }
        particle->Unload();
    }
}

TEST(MptPackerRoundTripTest, RefusesTextsAndFrameListsThatDoNotMatch) {
    const std::string sparkle = TestSupport::ReadDemoFile("particles/sparkle.particles");
    const std::string frames = TestSupport::ReadDemoFile("particles/sparkle.frames");
    struct Case {
        const char* what;
        std::string text;
        std::string frames;
        const char* error;
    };
    // Sparkle has one type with frames 0 to 3, so "0 4" and "1 0" each lie one step outside it.
    // Lines are appended to the demo frame list, which therefore has to end with a newline.
    const Case cases[] = {
        {"a frame missing", sparkle, "0 0 a\n0 1 b\n0 2 c\n", "misses type 0 frame 3"},
        {"a frame the emitter lacks", sparkle, frames + "0 4 e\n", "does not have"},
        {"a type the emitter lacks", sparkle, frames + "1 0 e\n", "does not have"},
        {"a frame named twice", sparkle, frames + "0 1 again\n", "twice"},
        {"a line without texture", sparkle, "0 0\n", "expected TYPE FRAME TEXTURE"},
        {"text the engine refuses", "corvane-particles 1\nemitter \"x\"\nend\n", frames, "emitter text"},
        {"text without emitter", "corvane-particles 1\n", frames, "emitter text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(MptPacker::Pack("sparkle", c.text, c.frames, out, error));
        // The text is checked as well as the result, so a case cannot pass by being refused for
        // another reason.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
