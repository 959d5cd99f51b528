/*
 * Checks how packed particle files become live emitters, texture tables and draw batches. Several
 * tests build bytes with MptPacker, feed them to a MagicParticleLoader through the fixture's Load,
 * and compare the MagicParticle with the engine's emitter found by its handle. Others put a file
 * in the sandbox and go through MagicServer or the particle's own Load. They share the
 * process-wide ParticleLibrary, so emitters have to be unloaded before a test ends, and two tests
 * compare its emitter count before and after. Files that end the process are tried in death tests,
 * while the mutation run turns such ends into exceptions.
 */
#include "coreui/MagicParticle.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "DrawListTestSupport.h"
#include "ParticleFiles.h"
#include "coreui/MagicParticleLoader.h"
#include "platform/particles/ParticleLibrary.h"
#include "support/FuzzMutation.h"

namespace {

using CoreUITest::Bytes;
using MptTool::MptPacker;

// A two-type emitter: type 0 with two frames, type 1 with one.
const char* const kTwoTypes =
    "corvane-particles 1\n"
    "emitter \"two\"\n"
    "  type\n    frames 2 cycle 0.05\n    burst 4\n    life 5 5\n  end\n"
    "  type\n    intensive 1\n    burst 2\n    life 5 5\n  end\n"
    "end\n";

// Counts reports, not occurrences: a report that holds the text twice still adds 1. Any substring
// matches, so callers pass enough of the line to tell two reports apart.
int CountReports(const TestSupport::ReportRecorder& reports, const std::string& text) {
    int count = 0;
    for (const auto& report : reports.GetReports()) {
        count += report.text.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Carries no data: the mutation run needs to know just that a fatal report came, and a type of its
// own keeps the catch there from taking other exceptions.
struct MagicParticleFatal {};

// Throwing keeps control from returning to the code that reported the error, while other kinds of
// report return and the load goes on. Install it just where a matching catch encloses the
// reporting code.
void MagicParticleThrowOnError(Core::ReportKind kind, const char*, va_list) {
    if (kind == Core::ReportKind::Error) {
        throw MagicParticleFatal();
    }
}

// The table {2, 1} and the three frames must agree with kTwoTypes, which has two frames in type 0
// and one in type 1. Change them together: the loader refuses an emitter with more types or frames
// than the table holds.
Bytes TwoTypeFile() {
    Bytes bytes;
    MptPacker::PutHeader(bytes);
    MptPacker::PutStart(bytes, 0, "two");
    MptPacker::PutTable(bytes, {2, 1});
    MptPacker::PutFrame(bytes, 0, 0, "particles/star_0");
    MptPacker::PutFrame(bytes, 0, 1, "particles/star_1");
    MptPacker::PutFrame(bytes, 1, 0, "particles/dot");
    MptPacker::PutEmitterData(bytes, kTwoTypes);
    MptPacker::PutEnd(bytes);
    return bytes;
}

class MagicParticleTest : public DrawListTest::Fixture {
protected:
    // The particle the loader made of the bytes; ok tells whether it took them.
    Ptr<MagicParticle> Load(const Bytes& bytes, bool& ok) {
        Ptr<MagicParticle> particle = MagicParticle::Create();
        particle->SetResourceId("particles:test.mpt");
        Ptr<Magic::MagicParticleLoader> loader = Magic::MagicParticleLoader::Create();
        // SetupFromStream is handed the stream alone, so the loader has to be tied to its particle
        // before the call.
        particle->SetLoader(loader.Cast<Resources::ResourceLoader>());
        ok = loader->SetupFromStream(CoreUITest::StreamOf(bytes).Cast<IO::Stream>());
        // The tie is undone after a refusal as well, so the particle does not keep the loader
        // beyond this call.
        particle->SetLoader(nullptr);
        // Refused particles are kept too, and a test that leaves early through an ASSERT still has
        // its particle unloaded in TearDown.
        _loaded.Append(particle);
        return particle;
    }
    void TearDown() override {
        // Unloading comes before the base fixture's teardown, so the emitters are given back while
        // what the base set up still stands.
        for (const Ptr<MagicParticle>& particle : _loaded) {
            particle->Unload();
        }
        _loaded.Clear();
        DrawListTest::Fixture::TearDown();
    }
    // Looks the emitter up by the particle's handle. The tests use the result without a null
    // check, so call this for a particle whose emitter has loaded.
    Platform::ParticleEmitter* Engine(const MagicParticle& particle) {
        return Platform::ParticleLibrary::Shared().FindEmitter(particle.GetEmitter());
    }
    std::string Root() const { return _shaderData.GetSandbox().Path(); }

    Util::Array<Ptr<MagicParticle>> _loaded;
};

TEST_F(MagicParticleTest, ReadsTablesFramesAndEmitter) {
    Open();
    bool ok = false;
    Ptr<MagicParticle> particle = Load(TwoTypeFile(), ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(particle->GetEmitter(), 0u);
    ASSERT_EQ(particle->GetTextures().Size(), 2);
    EXPECT_EQ(particle->GetTextures()[0].Size(), 2);
    // The file holds the bare name "particles/star_1"; the "textures:" prefix and the ".jpg"
    // ending are added on loading.
    EXPECT_EQ(particle->GetTextures()[0][1]->GetResourceId(), Util::String("textures:particles/star_1.jpg"));
    EXPECT_EQ(particle->GetTextures()[1][0]->GetResourceId(), Util::String("textures:particles/dot.jpg"));
    EXPECT_NE(particle->GetTextureFrames()[0][1], nullptr);
    EXPECT_EQ(particle->GetTextureFrames()[0][1]->index, 1);
    EXPECT_FLOAT_EQ(Engine(*particle)->X(), 512.0f);
}

TEST_F(MagicParticleTest, FileShapesTheLoaderAccepts) {
    Open();
    // Each case must be accepted; emitter and types tell what the particle holds afterwards, where
    // types is the number of rows in its texture table.
    struct Case {
        const char* what;
        Bytes bytes;
        bool emitter;
        int types;
    };
    Bytes endsAfterVersion;
    MptPacker::PutHeader(endsAfterVersion);

    Bytes afterEnd = TwoTypeFile();
    MptPacker::PutUInt(afterEnd, 0xDEADBEEF);  // an unknown tag, fatal if it were read

    // The frame stands between the two tables and so belongs to the first. The second table has
    // one type with three frames, and star_0 must not show up in it.
    Bytes secondTable;
    MptPacker::PutHeader(secondTable);
    MptPacker::PutTable(secondTable, {2, 1});
    MptPacker::PutFrame(secondTable, 0, 0, "particles/star_0");
    MptPacker::PutTable(secondTable, {3});
    MptPacker::PutEnd(secondTable);

    Bytes anyStart;
    MptPacker::PutHeader(anyStart);
    // The explicit length 8 counts the two odd bytes, the space and "weird". The space also ends
    // the \xFF escape, which would otherwise go on through any hex digits after it.
    MptPacker::PutStart(anyStart, 0xFFFFFFFF, std::string("\x01\xFF weird", 8));
    MptPacker::PutEnd(anyStart);

    Bytes noNul;  // the emitter text without its closing NUL, at the very end of the file
    MptPacker::PutHeader(noNul);
    MptPacker::PutTable(noNul, {2, 1});
    MptPacker::PutEmitterData(noNul, kTwoTypes, false);

    // The key "bogus" makes the engine refuse the text, yet the file itself is accepted: the table
    // of one type stays and the emitter handle is 0.
    Bytes refusedText;
    MptPacker::PutHeader(refusedText);
    MptPacker::PutTable(refusedText, {1});
    MptPacker::PutEmitterData(refusedText, "corvane-particles 1\nemitter \"x\"\n  type\n    bogus 1\n  end\nend\n");

    Case cases[] = {
        {"ends after the version", endsAfterVersion, false, 0},
        {"blocks after the end block", afterEnd, true, 2},
        {"a second table drops the first", secondTable, false, 1},
        {"a start block of any value and name", anyStart, false, 0},
        {"emitter data without NUL", noNul, true, 2},
        {"emitter text the engine refuses", refusedText, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        Ptr<MagicParticle> particle = Load(c.bytes, ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(particle->GetEmitter() != 0, c.emitter);
        EXPECT_EQ(particle->GetTextures().Size(), c.types);
    }
    bool ok = false;
    // The loop above checks just the number of types, so the file is loaded again to look at the
    // frames inside the new table.
    Ptr<MagicParticle> retabled = Load(secondTable, ok);
    ASSERT_EQ(retabled->GetTextures()[0].Size(), 3);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(retabled->GetTextures()[0][frame].IsValid());  // the frame named before is gone
    }
    // Only emitter data that holds no emitter prints the line.
    EXPECT_EQ(CountReports(_reports, "Can't load particle: particles:test.mpt"), 1);
}

TEST_F(MagicParticleTest, BrokenTablesAndShortReadsAreRefused) {
    Open();
    // Taken before the first load and compared at the end: a refusal that comes after good emitter
    // data must not leave an emitter behind in the library.
    const uint32_t live = Platform::ParticleLibrary::Shared().LoadedEmitterCount();
    // Builds a header followed by the case's own blocks. No end block is needed, since a file may
    // stop after any whole block, so each refusal comes from the blocks themselves.
    auto file = [](auto build) {
        Bytes bytes;
        MptPacker::PutHeader(bytes);
        build(bytes);
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes truncated = TwoTypeFile();
    // Thirty bytes are more than the closing tag, so the cut reaches back into the emitter text
    // and the blob is shorter than its stated size.
    truncated.resize(truncated.size() - 30);
    // Two cases write numbers by hand. An empty table ends with its four-byte type count, which is
    // cut off and replaced by 0xFFFFFFFF; the huge blob states 0x7FFFFFFF bytes with none behind
    // them. Both counts have to be refused rather than believed.
    const Case cases[] = {
        {"frame before any table", file([](Bytes& b) { MptPacker::PutFrame(b, 0, 0, "x"); })},
        {"type outside the table",
         file([](Bytes& b) { MptPacker::PutTable(b, {1}); MptPacker::PutFrame(b, 1, 0, "x"); })},
        {"frame outside the table",
         file([](Bytes& b) { MptPacker::PutTable(b, {1}); MptPacker::PutFrame(b, 0, 1, "x"); })},
        {"emitter before the table", file([](Bytes& b) { MptPacker::PutEmitterData(b, kTwoTypes); })},
        {"emitter with more types", file([](Bytes& b) { MptPacker::PutTable(b, {2}); MptPacker::PutEmitterData(b, kTwoTypes); })},
        {"emitter with more frames",
         file([](Bytes& b) { MptPacker::PutTable(b, {1, 1}); MptPacker::PutEmitterData(b, kTwoTypes); })},
        {"table shrunk after the emitter",
         file([](Bytes& b) {
             MptPacker::PutTable(b, {2, 1});
             MptPacker::PutEmitterData(b, kTwoTypes);
             // The emitter fitted the table {2, 1} when it was read. This table leaves one type
             // for an emitter of two, so the match has to hold for the later table as well.
             MptPacker::PutTable(b, {2});
         })},
        {"nine types", file([](Bytes& b) { MptPacker::PutTable(b, std::vector<uint32_t>(9, 1)); })},
        {"257 frames", file([](Bytes& b) { MptPacker::PutTable(b, {257}); })},
        {"huge type count", file([](Bytes& b) { MptPacker::PutTable(b, {}); b.resize(b.size() - 4); MptPacker::PutUInt(b, 0xFFFFFFFF); })},
        {"huge blob size", file([](Bytes& b) { MptPacker::PutTable(b, {1}); MptPacker::PutUInt(b, MagicParticle::kTagEmitterData); MptPacker::PutUInt(b, 0x7FFFFFFF); })},
        {"truncated", truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected answer, so the check below rests on what the
        // loader returned.
        bool ok = true;
        Ptr<MagicParticle> particle = Load(c.bytes, ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(particle->GetEmitter(), 0u);
        // A refusal leaves no half-read state: the truncated file had already delivered its table
        // and all its frames.
        EXPECT_EQ(particle->GetTextures().Size(), 0);
    }
    EXPECT_EQ(Platform::ParticleLibrary::Shared().LoadedEmitterCount(), live);
}

using MagicParticleDeathTest = MagicParticleTest;

// The suite name ends in DeathTest, which makes GoogleTest run it ahead of the other suites, while
// the alias keeps the same fixture.
TEST_F(MagicParticleDeathTest, WrongMagicVersionOrTagIsFatal) {
    // In this style the child starts the test binary afresh and runs the test again up to the
    // EXPECT_EXIT, so all the setup above that line happens in the child too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Bytes magic;
    MptPacker::PutHeader(magic, 0x12345678);
    Bytes version;
    // The first number is the right magic, so the version 2 is what stops the load.
    MptPacker::PutHeader(version, 0x4D50544C, 2);
    Bytes tag;
    MptPacker::PutHeader(tag);
    // The number is stored lowest byte first, 58 55 4E 4B, which reads "XUNK" in the file. The
    // report spells it from the highest byte down, hence 'KNUX' below.
    MptPacker::PutUInt(tag, 0x4B4E5558);  // "XUNK"
    bool ok = false;
    EXPECT_EXIT(Load(magic, ok), testing::ExitedWithCode(3), "test.mpt' is not a mpt binary file!");
    EXPECT_EXIT(Load(version, ok), testing::ExitedWithCode(3), "test.mpt' has wrong version!");
    EXPECT_EXIT(Load(tag, ok), testing::ExitedWithCode(3), "unknown data tag 'KNUX' in '.*test.mpt'!");
}

TEST_F(MagicParticleTest, ServerLoadsANameOnceAndHandsOutIndependentCopies) {
    CoreUITest::PutFile(CoreUITest::EffectPath(Root(), "sparkle/sparkle"), CoreUITest::PackDemoEffect("sparkle"));
    Open();
    Magic::MagicServer& server = *Magic::MagicServer::Instance();
    Ptr<MagicParticle> first = server.CreateParticle("sparkle/sparkle", false, false, UIParticleImage());
    // A second read would end the process, because the server stops on a file it cannot open.
    // Getting a second particle therefore shows that it was copied from memory.
    std::filesystem::remove(CoreUITest::EffectPath(Root(), "sparkle/sparkle"));  // no second read
    Ptr<MagicParticle> second = server.CreateParticle("sparkle/sparkle", false, false, UIParticleImage());
    ASSERT_TRUE(first.IsValid());
    ASSERT_TRUE(second.IsValid());
    // These particles did not come through the fixture's Load, so they are handed to TearDown by
    // hand.
    _loaded.Append(first);
    _loaded.Append(second);
    EXPECT_TRUE(server.HasParticle("sparkle/sparkle"));
    EXPECT_NE(first->GetEmitter(), second->GetEmitter());
    EXPECT_FALSE(first->GetLoop());
    EXPECT_EQ(first->GetTextures()[0][3], second->GetTextures()[0][3]);  // shared textures
    EXPECT_EQ(first->GetTextures()[0][3]->GetClientCount(), 3);          // template and two copies

    // 0.016 s reaches the engine as 16 ms: the burst has aged exactly that long.
    first->Update(0, 0.016);
    const auto& particles = Engine(*first)->Particles(0);
    ASSERT_FALSE(particles.empty());
    EXPECT_NEAR(particles.front().ageSec, 0.016f, 1e-6f);
    EXPECT_TRUE(Engine(*second)->Particles(0).empty());  // the copy has not moved

    // The one-shot effect ends; the copy reports it.
    bool running = true;
    // The limit of 200 steps, or 3.2 s of effect time, keeps the test from hanging if the effect
    // does not end; running then stays true and the check fails.
    for (int frame = 0; frame < 200 && running; ++frame) {
        running = first->Update(0, 0.016);
    }
    EXPECT_FALSE(running);
}

TEST_F(MagicParticleTest, LoadsThroughTheIoThreadWhenAsked) {
    CoreUITest::PutFile(CoreUITest::EffectPath(Root(), "glow/glow"), CoreUITest::PackDemoEffect("glow"));
    Open();
    // Built by hand because the fixture's Load calls the loader directly, which passes by the
    // file, the resource state and the IO thread.
    Ptr<MagicParticle> particle = MagicParticle::Create();
    particle->SetResourceId("particles:glow/glow.mpt");
    particle->SetLoader(Ptr<Resources::ResourceLoader>(Magic::MagicParticleLoader::Create()));
    particle->SetAsyncEnabled(true);
    _loaded.Append(particle);
    EXPECT_EQ(particle->Load(), Resources::Resource::Pending);
    // Calling Load again while the resource is pending is how its progress is polled.
    EXPECT_TRUE(TestSupport::WaitFor([&] { return particle->Load() != Resources::Resource::Pending; }));
    EXPECT_EQ(particle->GetState(), Resources::Resource::Loaded);
    EXPECT_NE(particle->GetEmitter(), 0u);
    EXPECT_EQ(particle->GetTextures().Size(), 2);
    // The loader is let go after the wait, since the pending load still works through it.
    particle->SetLoader(nullptr);
}

// A file with a header alone is accepted by the loader but gives no emitter, and the server turns
// that into a null particle instead of ending the process.
TEST_F(MagicParticleTest, ServerAnswersNullForAnEffectWithoutEmitter) {
    Bytes empty;
    MptPacker::PutHeader(empty);
    CoreUITest::PutFile(CoreUITest::EffectPath(Root(), "empty/empty"), empty);
    Open();
    Magic::MagicServer& server = *Magic::MagicServer::Instance();
    EXPECT_FALSE(server.CreateParticle("empty/empty", true, false, UIParticleImage()).IsValid());
    // Asked again, the server must fail and report again, hence the count of 2. The loader's own
    // line would name "particles:empty/empty.mpt", so it does not match the text counted here.
    EXPECT_FALSE(server.CreateParticle("empty/empty", true, false, UIParticleImage()).IsValid());
    EXPECT_EQ(CountReports(_reports, "Can't load particle: empty/empty"), 2);
}

// A frame before any table makes the loader refuse the file. Unlike an accepted file without
// emitter, which yields null, a refusal ends the process with code 3.
TEST_F(MagicParticleDeathTest, ServerEndsOnAFileThatFailsToLoad) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Bytes broken;
    MptPacker::PutHeader(broken);
    MptPacker::PutFrame(broken, 0, 0, "x");
    CoreUITest::PutFile(CoreUITest::EffectPath(Root(), "broken/broken"), broken);
    Open();
    EXPECT_EXIT(Magic::MagicServer::Instance()->CreateParticle("broken/broken", true, false, UIParticleImage()),
                testing::ExitedWithCode(3), "W2DEntity: failed to load particle 'broken/broken'!");
}

// Only the shipped data names an effect: a file that is not there, or that
// cannot be read, stops the game naming it and why.
TEST_F(MagicParticleDeathTest, ServerEndsOnAFileItCannotOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Open();
    // The directory takes the very path of the .mpt file, so the path exists but cannot be read as
    // a file.
    std::filesystem::create_directories(CoreUITest::EffectPath(Root(), "folder/folder"));
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"gone/gone", "no such file"},
        {"folder/folder", "the file cannot be read"},  // a directory where the file should be
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_EXIT takes a regular expression: the parentheses are escaped to be taken
        // literally, and ".*" stands for the sandbox's own path.
        const std::string message = std::string("MagicParticleLoader: can't open particle file 'particles:") + c.name +
                                    ".mpt' \\(.*/export_win32/w2dmodels/particles/" + c.name + ".mpt: " + c.reason +
                                    "\\)!";
        EXPECT_EXIT(Magic::MagicServer::Instance()->CreateParticle(c.name, true, false, UIParticleImage()),
                    testing::ExitedWithCode(3), message);
    }
}

TEST_F(MagicParticleTest, PositionModeReachesTheEngineOnlyWhenItChanges) {
    Open();
    bool ok = false;
    Ptr<MagicParticle> particle = Load(TwoTypeFile(), ok);
    // The first step gives birth to the burst; without it Particles(0) would be empty and front()
    // undefined.
    particle->Update(0, 0.01);
    // The engine is switched behind the particle's back: setting the mode the
    // particle already holds must not reach the engine and undo that.
    Magic_SetEmitterPositionMode(particle->GetEmitter(), 1);
    particle->SetPositionMode(false);
    const float before = Engine(*particle)->Particles(0).front().x;
    // The emitter starts at x 512, so this moves it by 100. In mode 1 the living particles move
    // along, and the step of 0.001 s keeps their own motion within the tolerance of 1.
    particle->SetPixelPosition(612.0f, 512.0f);
    particle->Update(0, 0.001);
    EXPECT_NEAR(Engine(*particle)->Particles(0).front().x - before, 100.0f, 1.0f);  // still mode 1
    particle->SetPositionMode(true);
    particle->SetPositionMode(false);  // a change: the engine hears it
    const float after = Engine(*particle)->Particles(0).front().x;
    // Another 100 pixels, but the engine has left mode 1, so the particle already born stays where
    // it was.
    particle->SetPixelPosition(712.0f, 512.0f);
    particle->Update(0, 0.001);
    EXPECT_NEAR(Engine(*particle)->Particles(0).front().x - after, 0.0f, 1.0f);
}

TEST_F(MagicParticleTest, DrawBatchesRunsOfEqualFramesTypeByTypeFromTheLast) {
    CoreUITest::PutFramePictures(Root());
    Open();
    bool ok = false;
    Ptr<MagicParticle> particle = Load(TwoTypeFile(), ok);
    ASSERT_TRUE(ok);
    // The wait drives the graphics itself: each poll does a round of its work before asking
    // whether the textures have come.
    EXPECT_TRUE(TestSupport::WaitFor([&] {
        _graphics->DoWork();
        return particle->AreTexturesLoaded();
    }));
    Util::Array<CoreUI::RenderBatch> batches;
    // A vertex takes nine floats, so the buffer has room for the 16384 vertices that Draw is told
    // it may write.
    std::vector<float> vertices(16384 * 9);
    // Nothing alive yet: no batch at all.
    EXPECT_EQ(particle->Draw(batches, 0, nullptr, vertices.data(), 0.5f, 16384, Math::matrix44()), 0);
    EXPECT_EQ(batches.Size(), 0);

    // Type 0 cycles its two frames every 0.05 s from birth; its burst of four
    // is born at once, so all share a frame. Type 1 (intense) has one frame.
    particle->Update(0, 0.01);
    // The six particles, four and two, make 6 * 6 = 36 vertices. The 12 offsets the batches'
    // numbers but not the buffer: type 1 starts at 12 with 2 * 6 vertices, type 0 at 24 with 4 *
    // 6, and the first vertex written is still vertices[0].
    const int written = particle->Draw(batches, 12, nullptr, vertices.data(), 0.5f, 16384, Math::matrix44());
    EXPECT_EQ(written, 6 * 6);
    ASSERT_EQ(batches.Size(), 2);
    EXPECT_EQ(batches[0].firstVertex, 12u);  // type 1 first
    EXPECT_EQ(batches[0].vertexCount, 12u);
    EXPECT_EQ(batches[0].texture, particle->GetTextures()[1][0]);
    EXPECT_EQ(batches[0].shader, Magic::MagicServer::Instance()->GetIntenseShader());
    EXPECT_EQ(batches[1].firstVertex, 24u);
    EXPECT_EQ(batches[1].vertexCount, 24u);
    EXPECT_EQ(batches[1].shader, Magic::MagicServer::Instance()->GetNormalShader());
    EXPECT_TRUE(batches[1].shader.IsValid());
    EXPECT_FLOAT_EQ(vertices[2], 0.5f);  // z
    EXPECT_FLOAT_EQ(vertices[7], 0.0f);  // first vertex: corner 1, (0, 0)

    // Frames now alternate by age: each run of equal frames is a batch of its own.
    particle->SetLoop(true);
    Magic_SetLoopMode(particle->GetEmitter(), 1);
    Magic_SetEmitterPosition(particle->GetEmitter(), 512.0f, 384.0f);
    // With the earlier 0.01 s the first burst is now 0.07 s old, past the 0.05 s cycle.
    particle->Update(0, 0.03);
    particle->Update(0, 0.03);
    batches.Clear();
    particle->Draw(batches, 0, nullptr, vertices.data(), 0.0f, 16384, Math::matrix44());
    int type0Batches = 0;
    for (const CoreUI::RenderBatch& batch : batches) {
        // The shader tells the types apart, as type 1 is drawn with the intense one.
        if (batch.shader == Magic::MagicServer::Instance()->GetNormalShader()) {
            ++type0Batches;
        }
    }
    const auto& live = Engine(*particle)->Particles(0);
    int runs = 0;
    for (size_t i = 0; i < live.size(); ++i) {
        // The expected number comes from the engine's own list: a run starts at the first particle
        // and wherever the frame differs from the one before. Frames 0 0 1 1 0 would make three
        // runs.
        runs += (i == 0 || live[i].frame != live[i - 1].frame) ? 1 : 0;
    }
    EXPECT_EQ(type0Batches, runs);
    for (int b = 0; b + 1 < batches.Size(); ++b) {
        // Batches lie end to end, with neither gap nor overlap in the vertices they name.
        EXPECT_EQ(batches[b].firstVertex + batches[b].vertexCount, batches[b + 1].firstVertex);
    }

    // The room the caller gives is never exceeded: whole quads that fit.
    batches.Clear();
    // Twenty vertices hold three quads of six; the two left over are not used.
    EXPECT_EQ(particle->Draw(batches, 0, nullptr, vertices.data(), 0.0f, 20, Math::matrix44()), 18);
}

// Bounded mutation run over packed effects: each mutant loads, is refused, or
// ends with a fatal report; never a crash, hang or runaway allocation (the
// sanitizer build checks). Each mutant runs on a thread of its own, where a
// fatal report becomes an exception.
TEST(MagicParticleMutationTest, MutatedFilesLoadOrAreRefused) {
    const char* const tokens[] = {"TPM<", "TPM>", "TCTM", "RTTP", "RBTP", "\xFF\xFF\xFF\xFF", "\x08\x00\x00\x00",
                                  "\x00\x01\x00\x00", "emitter", "type", "end", "frames 9"};
    // The fixed seed gives the same mutants in the same order on every run, so a failing round can
    // be repeated.
    std::mt19937 random(35u);
    const Bytes seeds[] = {CoreUITest::PackDemoEffect("glow"), CoreUITest::PackDemoEffect("sparkle"), TwoTypeFile()};
    const uint32_t live = Platform::ParticleLibrary::Shared().LoadedEmitterCount();
    int loaded = 0;
    int refused = 0;
    int fatal = 0;
    for (int round = 0; round < 1500; ++round) {
        const Bytes& seed = seeds[round % 3];
        const std::string mutant = TestSupport::Mutate(std::string(seed.begin(), seed.end()), random, tokens);
        // Joined at once, so threads do not overlap and the counters captured by reference need no
        // lock.
        std::thread([&] {
            Core::SetReportSink(&MagicParticleThrowOnError);
            Ptr<MagicParticle> particle = MagicParticle::Create();
            particle->SetResourceId("particles:mutant.mpt");
            Ptr<Magic::MagicParticleLoader> loader = Magic::MagicParticleLoader::Create();
            particle->SetLoader(loader.Cast<Resources::ResourceLoader>());
            try {
                const bool ok = loader->SetupFromStream(
                    CoreUITest::StreamOf(Bytes(mutant.begin(), mutant.end())).Cast<IO::Stream>());
                // A mutant may be accepted without an emitter, and then there is nothing to step
                // or draw.
                if (ok && particle->GetEmitter() != 0) {
                    particle->Update(0, 0.05);
                    Util::Array<CoreUI::RenderBatch> batches;
                    std::vector<float> vertices(600 * 9);
                    particle->Draw(batches, 0, nullptr, vertices.data(), 0.0f, 600, Math::matrix44());
                }
                ok ? ++loaded : ++refused;
            } catch (const MagicParticleFatal&) {
                ++fatal;
            }
            // The throwing sink goes first: the cleanup below stands outside the try, where a
            // throw would end the process.
            Core::SetReportSink(nullptr);
            particle->SetLoader(nullptr);
            // Reached after all three outcomes, so an emitter made before a fatal report is given
            // back as well and the count at the end can match.
            particle->Unload();
        }).join();
    }
    // Each outcome must occur at least once; otherwise the run would not have exercised that path.
    // New seeds or tokens can shift these numbers.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(fatal, 0);
    EXPECT_EQ(Platform::ParticleLibrary::Shared().LoadedEmitterCount(), live);
}

} // namespace
