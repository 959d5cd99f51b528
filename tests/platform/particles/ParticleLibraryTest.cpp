/*
 * Checks the handle-based interface that callers use in place of emitter objects. A text is opened
 * as a file, emitters are found and loaded from it by name, and each is then updated and read
 * through its handle. Reading goes through a lock: one type of one emitter is selected in the
 * library, and the calls for textures and particles act on that selection. The tests also hold the
 * library to its answers for dead handles, bad indexes and full tables, and to the memory layout
 * of its records.
 */
#include "platform/particles/ParticleLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using Platform::ParticleLibrary;
using Handle = ParticleLibrary::Handle;

// The first emitter has only a burst, so particles exist after an update of 0 ms, and its two
// equal colours make the value independent of age. The second has two types with different frame
// counts, which shows which of them is locked.
const char* const kTwoEmitters = R"(corvane-particles 1
emitter first
    type
        burst 3
        color 80402010 80402010
    end
end
emitter second
    type
        intensive 1
        frames 2 fixed
        rate 50
        life 0.5 0.5
    end
    type
        frames 3 fixed
    end
end
)";

// Each test gets a library of its own, so handles, counts and the lock do not carry over from one
// test to the next.
class ParticleLibraryTest : public ::testing::Test {
protected:
    Handle Open(const char* text) {
        Handle file = 0;
        EXPECT_TRUE(_library.OpenFileInMemory(text, &file));
        return file;
    }

    Handle Load(Handle file, const char* name) {
        Handle emitter = 0;
        EXPECT_TRUE(_library.LoadEmitter(file, name, &emitter)) << name;
        return emitter;
    }

    // Uses the library's single lock: a type locked before the call is no longer locked
    // afterwards.
    int CountParticles(Handle emitter, int type) {
        EXPECT_TRUE(_library.LockParticlesType(emitter, type));
        int count = 0;
        while (_library.GetNextParticle() != nullptr) {
            ++count;
        }
        _library.UnlockParticlesType();
        return count;
    }

    ParticleLibrary _library;
};

TEST_F(ParticleLibraryTest, FindsAndLoadsEmittersByName) {
    Handle file = Open(kTwoEmitters);
    ASSERT_NE(file, 0u);

    ParticleLibrary::FindRecord find;
    const char* name = _library.FindFirst(file, &find, 3);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "first");
    EXPECT_EQ(find.flags & 2u, 2u);
    std::uint32_t firstField = 0;
    std::memcpy(&firstField, &find, sizeof firstField);  // callers read the flags there
    // The flags must stay the first member of the record, because callers read them from its
    // start.
    EXPECT_EQ(firstField, 2u);
    name = _library.FindNext(file, &find);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "second");
    EXPECT_EQ(_library.FindNext(file, &find), nullptr);
    // Asking again after the end keeps giving null and does not start over.
    EXPECT_EQ(_library.FindNext(file, &find), nullptr);

    // The last argument chooses what to find: 1 asks for folders alone, while 3 also takes in
    // emitters.
    EXPECT_EQ(_library.FindFirst(file, &find, 1), nullptr);  // folders only: there are none

    Handle emitter = Load(file, "second");
    EXPECT_NE(emitter, 0u);
    EXPECT_EQ(_library.GetParticlesTypeCount(emitter), 2);

    // Starts at a value other than 0, so the check below proves that a failed load writes 0 to it.
    Handle missing = 7;
    EXPECT_FALSE(_library.LoadEmitter(file, "third", &missing));
    EXPECT_EQ(missing, 0u);
    EXPECT_FALSE(_library.LoadEmitter(file, nullptr, &missing));
}

// Both a parse error and a null text must reset the handle and leave no file open.
TEST_F(ParticleLibraryTest, MalformedDataGivesNoFile) {
    Handle file = 5;
    EXPECT_FALSE(_library.OpenFileInMemory("corvane-particles 1 emitter e type rate x end end", &file));
    EXPECT_EQ(file, 0u);
    file = 5;
    EXPECT_FALSE(_library.OpenFileInMemory(nullptr, &file));
    EXPECT_EQ(file, 0u);
    EXPECT_EQ(_library.OpenFileCount(), 0u);
}

// A loaded emitter holds what it needs by itself. Closing the file ends searches and loads through
// its handle, while emitters already loaded go on running.
TEST_F(ParticleLibraryTest, ClosingTheFileKeepsItsEmitters) {
    Handle file = Open(kTwoEmitters);
    Handle emitter = Load(file, "second");
    ParticleLibrary::FindRecord find;
    const char* name = _library.FindFirst(file, &find, 3);
    ASSERT_NE(name, nullptr);

    EXPECT_TRUE(_library.CloseFile(file));
    EXPECT_FALSE(_library.CloseFile(file));
    EXPECT_EQ(_library.OpenFileCount(), 0u);
    EXPECT_EQ(_library.FindFirst(file, &find, 3), nullptr);
    Handle again = 0;
    EXPECT_FALSE(_library.LoadEmitter(file, "second", &again));

    EXPECT_TRUE(_library.Update(emitter, 100.0));
    // 50 births per second for 100 ms make 5, and a life of 0.5 s keeps them all.
    EXPECT_EQ(CountParticles(emitter, 0), 5);
    EXPECT_TRUE(_library.LockParticlesType(emitter, 1));
    EXPECT_EQ(_library.GetTextureCount(), 3);
    _library.UnlockParticlesType();
}

TEST_F(ParticleLibraryTest, UnloadedHandlesStayDeadWhenSlotsAreReused) {
    Handle file = Open(kTwoEmitters);
    Handle old = Load(file, "first");
    EXPECT_TRUE(_library.UnloadEmitter(old));
    EXPECT_FALSE(_library.UnloadEmitter(old));
    Handle reused = Load(file, "first");
    EXPECT_NE(reused, old);
    // The low 20 bits of a handle are its slot and the bits above change with each reuse. That is
    // how a handle kept too long is told apart from the slot's new owner.
    EXPECT_EQ(reused & 0xFFFFFu, old & 0xFFFFFu);  // same slot, new generation

    EXPECT_FALSE(_library.Update(old, 16.0));
    EXPECT_EQ(_library.GetParticlesTypeCount(old), 0);
    EXPECT_FALSE(_library.LockParticlesType(old, 0));
    EXPECT_FALSE(_library.SetEmitterPosition(old, 1.0f, 2.0f));
    Handle copy = 9;
    EXPECT_FALSE(_library.DuplicateEmitter(old, &copy));
    EXPECT_EQ(copy, 0u);
    // 0 is never a valid handle, which lets callers use it for "none".
    EXPECT_FALSE(_library.Update(0, 16.0));
    EXPECT_EQ(_library.LoadedEmitterCount(), 1u);
}

TEST_F(ParticleLibraryTest, DuplicateIsIndependent) {
    Handle file = Open(kTwoEmitters);
    Handle source = Load(file, "second");
    // Set before duplicating, because the copy takes over the mode and position its source has at
    // that moment.
    _library.SetLoopMode(source, 0);
    _library.SetEmitterPosition(source, 300.0f, 200.0f);
    Handle copy = 0;
    ASSERT_TRUE(_library.DuplicateEmitter(source, &copy));
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, source);

    EXPECT_TRUE(_library.Update(copy, 100.0));
    EXPECT_EQ(CountParticles(copy, 0), 5);
    EXPECT_EQ(CountParticles(source, 0), 0);  // the source did not move on

    ASSERT_TRUE(_library.LockParticlesType(copy, 0));
    const ParticleLibrary::Particle* p = _library.GetNextParticle();
    ASSERT_NE(p, nullptr);
    // Type 0 has no speed and no shape, so its particles stay exactly where the emitter was.
    EXPECT_FLOAT_EQ(p->x, 300.0f);  // position taken over
    EXPECT_FLOAT_EQ(p->y, 200.0f);
    _library.UnlockParticlesType();

    EXPECT_TRUE(_library.UnloadEmitter(source));
    // The copy keeps running, and ends because it took over loop mode 0.
    bool running = true;
    // At most 200 updates of 16 ms, or 3.2 s, so an emitter that wrongly loops fails the test and
    // does not hang it.
    for (int i = 0; i < 200 && running; ++i) {
        running = _library.Update(copy, 16.0);
    }
    EXPECT_FALSE(running);
}

// With nothing locked, these calls answer false, 0 or null. A failed lock must be just as
// harmless.
TEST_F(ParticleLibraryTest, PerTypeCallsActOnTheLockedType) {
    Handle file = Open(kTwoEmitters);
    Handle emitter = Load(file, "second");

    // Nothing locked.
    EXPECT_FALSE(_library.IsIntensive());
    EXPECT_EQ(_library.GetTextureCount(), 0);
    EXPECT_EQ(_library.GetTexture(0), nullptr);
    EXPECT_EQ(_library.GetNextParticle(), nullptr);
    EXPECT_FALSE(_library.LockParticlesType(emitter, 2));
    EXPECT_FALSE(_library.LockParticlesType(emitter, -1));

    ASSERT_TRUE(_library.LockParticlesType(emitter, 0));
    EXPECT_TRUE(_library.IsIntensive());
    EXPECT_EQ(_library.GetTextureCount(), 2);
    ASSERT_NE(_library.GetTexture(1), nullptr);
    EXPECT_EQ(_library.GetTexture(1)->index, 1);
    EXPECT_EQ(_library.GetTexture(2), nullptr);
    EXPECT_EQ(_library.GetTexture(-1), nullptr);

    // Locks another type with no unlock in between: the new lock simply replaces the old one.
    ASSERT_TRUE(_library.LockParticlesType(emitter, 1));
    EXPECT_FALSE(_library.IsIntensive());
    EXPECT_EQ(_library.GetTextureCount(), 3);

    // Unloading the locked emitter leaves nothing locked.
    EXPECT_TRUE(_library.UnloadEmitter(emitter));
    EXPECT_EQ(_library.GetTextureCount(), 0);
    EXPECT_EQ(_library.GetNextParticle(), nullptr);
}

TEST_F(ParticleLibraryTest, WalksParticlesOldestFirst) {
    Handle file = Open(kTwoEmitters);
    Handle emitter = Load(file, "second");
    for (int i = 0; i < 8; ++i) {
        // Eight steps of 1/64 s make 0.125 s.
        _library.Update(emitter, 15.625);  // exact in binary: no rounding at the births
    }
    ASSERT_TRUE(_library.LockParticlesType(emitter, 0));
    // Older than any particle here, so the first comparison holds.
    float previousAge = 1e9f;
    int count = 0;
    while (const ParticleLibrary::Particle* p = _library.GetNextParticle()) {
        EXPECT_LE(p->ageSec, previousAge);
        previousAge = p->ageSec;
        ++count;
    }
    // 50 x 0.125 is 6.25, and only whole births count.
    EXPECT_EQ(count, 6);  // 50 per second for 0.125 s
    EXPECT_EQ(_library.GetNextParticle(), nullptr);
    _library.UnlockParticlesType();
}

TEST_F(ParticleLibraryTest, RecordCarriesColourAndFrameAtTheirOffsets) {
    Handle file = Open(kTwoEmitters);
    Handle emitter = Load(file, "first");
    _library.Update(emitter, 0.0);
    ASSERT_TRUE(_library.LockParticlesType(emitter, 0));
    const ParticleLibrary::Particle* p = _library.GetNextParticle();
    ASSERT_NE(p, nullptr);
    std::uint32_t colour = 0;
    std::int32_t frame = -1;
    // Reads by byte offset, as a caller with its own record layout would. Moving the colour from
    // offset 16 or the frame from offset 20 breaks such callers even if the code still compiles.
    std::memcpy(&colour, reinterpret_cast<const unsigned char*>(p) + 16, 4);
    std::memcpy(&frame, reinterpret_cast<const unsigned char*>(p) + 20, 4);
    EXPECT_EQ(colour, 0x80402010u);
    EXPECT_EQ(frame, 0);
    _library.UnlockParticlesType();
}

TEST_F(ParticleLibraryTest, RectangleCornersFollowTheTextureCoordinates) {
    ParticleLibrary::Particle p;
    p.x = 100.0f;
    p.y = 50.0f;
    p.size = 20.0f;
    ParticleLibrary::TextureFrame wide{0, 1.0f, 0.5f};
    struct Case {
        const char* why;
        float angle;
        const ParticleLibrary::TextureFrame* frame;
        float corners[4][2];
    };
    const float kQuarterTurn = 1.57079633f;
    const Case cases[] = {
        // corner 0 = texture (1, 0) top right, 1 = (0, 0) top left,
        // 2 = (0, 1) bottom left, 3 = (1, 1) bottom right; y grows down.
        {"upright", 0.0f, nullptr, {{110, 40}, {90, 40}, {90, 60}, {110, 60}}},
        {"aspect from the frame", 0.0f, &wide, {{110, 45}, {90, 45}, {90, 55}, {110, 55}}},
        {"quarter turn clockwise", kQuarterTurn, nullptr, {{110, 60}, {110, 40}, {90, 40}, {90, 60}}},
    };
    // Size 20 puts the corners 10 from the centre (100, 50); the frame's height of 0.5 makes that
    // 5 in y, hence 45 and 55. A quarter turn takes corner 0 from offset (10, -10) to (10, 10),
    // which is (110, 60).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        p.angle = c.angle;
        const ParticleLibrary::Rectangle* r = _library.GetParticleRectangle(&p, c.frame);
        ASSERT_NE(r, nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(r->corners[i].x, c.corners[i][0], 1e-4) << "corner " << i;
            EXPECT_NEAR(r->corners[i].y, c.corners[i][1], 1e-4) << "corner " << i;
        }
    }
    // Eight floats without padding, so the corners can be read as one flat array.
    static_assert(sizeof(ParticleLibrary::Rectangle) == 8 * sizeof(float));
    EXPECT_EQ(_library.GetParticleRectangle(nullptr, nullptr), nullptr);
}

TEST_F(ParticleLibraryTest, CapsLoadedEmitters) {
    Handle file = Open(kTwoEmitters);
    Handle emitter = 0;
    std::uint32_t loaded = 0;
    while (_library.LoadEmitter(file, "first", &emitter)) {
        ++loaded;
        // Ends the loop if the cap is not kept, which would otherwise load without limit.
        ASSERT_LE(loaded, ParticleLibrary::kMaxEmitters);
    }
    EXPECT_EQ(emitter, 0u);
    EXPECT_EQ(loaded, ParticleLibrary::kMaxEmitters);
}

// Type -1 means all types, and 0 and 1 are the ones this emitter has. Anything else is refused, as
// is handle 0.
TEST_F(ParticleLibraryTest, ChangeImageChecksItsEmitterAndType) {
    Handle file = Open(kTwoEmitters);
    Handle emitter = Load(file, "second");
    const std::uint8_t pixels[4] = {0, 255, 0, 0};
    EXPECT_TRUE(_library.ChangeImage(emitter, -1, 2, 2, pixels, 1));
    EXPECT_TRUE(_library.ChangeImage(emitter, 1, 2, 2, pixels, 1));
    EXPECT_FALSE(_library.ChangeImage(emitter, 2, 2, 2, pixels, 1));
    EXPECT_FALSE(_library.ChangeImage(emitter, -2, 2, 2, pixels, 1));
    EXPECT_FALSE(_library.ChangeImage(0, -1, 2, 2, pixels, 1));
}

TEST(ParticleLibrarySharedTest, IsOneEngineForTheProgram) {
    EXPECT_EQ(&ParticleLibrary::Shared(), &ParticleLibrary::Shared());
}

} // namespace
