/*
 * Checks how an emitter bears, moves, ages and removes particles as time passes. Most tests build
 * a definition from a few text keys, set modes and position, call Update with a step in seconds,
 * and then look at the live particles of type 0. Numbers are chosen so that the expected result
 * can be worked out by hand. Where chance plays a part, tests compare runs with equal seeds or
 * check only the range the values must stay in.
 */
#include "platform/particles/ParticleDataParser.h"
#include "platform/particles/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::EmitterDefinition;
using Platform::ParticleDataParser;
using Platform::ParticleEmitter;
using Particle = ParticleEmitter::Particle;

// 1/64 s: exact in binary, so birth counts do not hinge on rounding.
constexpr double kStepSec = 1.0 / 64.0;

// Goes through the real parser, so a definition here carries the same defaults and limits as
// loaded data. Emitter keys and type keys are passed separately because they belong at different
// levels of the text.
std::shared_ptr<const EmitterDefinition> Define(const std::string& emitterKeys, const std::string& typeKeys) {
    std::string text = "corvane-particles 1\nemitter e\n" + emitterKeys + "\ntype\n" + typeKeys + "\nend\nend\n";
    ParticleDataParser parser;
    EXPECT_TRUE(parser.Parse(text)) << parser.Error();
    // A failed EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
    // value. The empty definition gives the caller a valid pointer, and the test still counts as
    // failed.
    if (parser.Emitters().empty()) {
        return std::make_shared<const EmitterDefinition>();
    }
    return std::make_shared<const EmitterDefinition>(parser.Emitters()[0]);
}

// Runs updates of kStepSec until the emitter ends or the time runs out;
// returns the seconds it ran, or -1 when it never ended.
double RunUntilEnded(ParticleEmitter& emitter, double limitSec) {
    for (double t = 0.0; t < limitSec; t += kStepSec) {
        if (!emitter.Update(kStepSec)) {
            // Counts the step that ended the run: if the 32nd update returns false, the result is
            // 32/64 = 0.5 s.
            return t + kStepSec;
        }
    }
    return -1.0;
}

// Compares exactly and in order, with no tolerance, because runs with equal seeds and calls must
// repeat to the last bit.
bool SameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].size != b[i].size || a[i].angle != b[i].angle ||
            a[i].colour != b[i].colour || a[i].frame != b[i].frame) {
            return false;
        }
    }
    return true;
}

TEST(ParticleEmitterTest, OneRunEndsOnceItsParticlesAreGone) {
    // Emits for 0.25 s; the last particle lives 0.5 s.
    ParticleEmitter emitter(Define("duration 0.25", "burst 3 rate 20 life 0.5 0.5"), 1);
    emitter.SetLoopMode(false);
    double endedAt = RunUntilEnded(emitter, 5.0);
    EXPECT_GE(endedAt, 0.75);
    // Emission of 0.25 s and a life of 0.5 s make 0.75 s, which is 48 steps. Two more steps are
    // allowed for the moment at which the last particle is noticed to be gone.
    EXPECT_LE(endedAt, 0.75 + 2 * kStepSec);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(emitter.Update(kStepSec));  // and false thereafter
    }
    EXPECT_EQ(emitter.LiveCount(), 0u);
}

// With no particle to wait for, the run ends with its duration. 0.5 s is 32 whole steps, so the
// time can be compared exactly.
TEST(ParticleEmitterTest, OneRunWithoutParticlesEndsWithItsEmission) {
    ParticleEmitter emitter(Define("duration 0.5", "rate 0"), 1);
    emitter.SetLoopMode(false);
    double endedAt = RunUntilEnded(emitter, 5.0);
    EXPECT_DOUBLE_EQ(endedAt, 0.5);
}

TEST(ParticleEmitterTest, LoopingNeverEndsAndKeepsEmitting) {
    ParticleEmitter emitter(Define("duration 0.25", "burst 3 life 0.1 0.1"), 1);
    // The emitter loops without being told to, so no call to SetLoopMode is needed here.
    EXPECT_EQ(RunUntilEnded(emitter, 10.0), -1.0);
    // Bursts only: between bursts the emitter may be empty, yet it goes on.
    std::size_t bursts = 0;
    for (int i = 0; i < 64; ++i) {
        emitter.Update(kStepSec);
        bursts += emitter.LiveCount() > 0 ? 1 : 0;
    }
    EXPECT_GT(bursts, 0u);
}

TEST(ParticleEmitterTest, LoopModeOnAgainRestartsAnEndedRun) {
    ParticleEmitter emitter(Define("duration 0.1", "burst 1 life 0.1 0.1"), 1);
    emitter.SetLoopMode(false);
    ASSERT_GT(RunUntilEnded(emitter, 5.0), 0.0);
    emitter.SetLoopMode(true);
    // A step of zero length is enough to start the new run and bear its burst, hence the one live
    // particle.
    EXPECT_TRUE(emitter.Update(0.0));
    EXPECT_EQ(emitter.LiveCount(), 1u);
}

// The particles have no speed and start from a point, so the emitter's position alone decides
// where they are. Following ones move with it from (100, 100) to (250, 150); the others stay where
// they were born.
TEST(ParticleEmitterTest, PositionModeDecidesWhetherParticlesFollow) {
    struct Case { bool follow; float x; float y; };
    const Case cases[] = {{false, 100.0f, 100.0f}, {true, 250.0f, 150.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.follow);
        ParticleEmitter emitter(Define("", "burst 4 life 5 5"), 1);
        emitter.SetPositionMode(c.follow);
        emitter.SetPosition(100.0f, 100.0f);
        // Bears the burst at the first position without letting time pass.
        emitter.Update(0.0);
        emitter.SetPosition(250.0f, 150.0f);
        ASSERT_EQ(emitter.Particles(0).size(), 4u);
        for (const Particle& p : emitter.Particles(0)) {
            EXPECT_FLOAT_EQ(p.x, c.x);  // at once, before the next update
            EXPECT_FLOAT_EQ(p.y, c.y);
        }
        emitter.Update(kStepSec);
        for (const Particle& p : emitter.Particles(0)) {
            EXPECT_FLOAT_EQ(p.x, c.x);
            EXPECT_FLOAT_EQ(p.y, c.y);
        }
    }
}

// Of the three cases only the first spreads its births. Particles that follow the emitter share
// its current position, so interpolation cannot show on them.
TEST(ParticleEmitterTest, InterpolationSpreadsBirthsAlongThePath) {
    struct Case { const char* why; bool interpolate; bool follow; bool spread; };
    const Case cases[] = {
        {"interpolated", true, false, true},
        {"not interpolated", false, false, false},
        {"following the emitter", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ParticleEmitter emitter(Define("", "rate 64 life 5 5"), 1);
        emitter.SetInterpolationMode(c.interpolate);
        emitter.SetPositionMode(c.follow);
        emitter.SetPosition(0.0f, 0.0f);
        // This update makes (0, 0) the start of the path. Without it the next update would be the
        // first, which has no path.
        emitter.Update(0.0);
        emitter.SetPosition(64.0f, 32.0f);
        emitter.Update(0.25);  // 16 births
        const std::vector<Particle>& particles = emitter.Particles(0);
        ASSERT_EQ(particles.size(), 16u);
        for (std::size_t i = 0; i < particles.size(); ++i) {
            // 16 births over 64 pixels are 4 pixels apart. Birth 0 comes at x = 4 and birth 15 at
            // x = 64, the end of the path; y is half of x, as the path runs to (64, 32).
            float expectedX = c.spread ? 4.0f * static_cast<float>(i + 1) : 64.0f;
            EXPECT_FLOAT_EQ(particles[i].x, expectedX) << i;
            EXPECT_FLOAT_EQ(particles[i].y, expectedX / 2.0f) << i;
        }
    }
}

TEST(ParticleEmitterTest, FirstUpdateHasNoPathToSpreadAlong) {
    // A template is placed at some default spot before its copy is placed.
    ParticleEmitter emitter(Define("", "rate 64 life 5 5"), 1);
    emitter.SetInterpolationMode(true);
    emitter.SetPosition(512.0f, 512.0f);
    emitter.SetPosition(10.0f, 20.0f);
    // Both earlier positions were set before any update, so births must not be spread from (512,
    // 512) or from the origin.
    emitter.Update(0.25);
    for (const Particle& p : emitter.Particles(0)) {
        EXPECT_FLOAT_EQ(p.x, 10.0f);
        EXPECT_FLOAT_EQ(p.y, 20.0f);
    }
}

// Uses random frames, lives, speeds, spins and angles on a moving emitter, so that a difference in
// the order of random draws would show somewhere.
TEST(ParticleEmitterTest, SameCallsGiveSameParticles) {
    auto definition = Define("shape circle 30",
                             "frames 4 random burst 10 rate 200 life 0.2 1 speed 10 90 spin -90 90 angle 0 360");
    auto run = [&](std::uint64_t seed) {
        ParticleEmitter emitter(definition, seed);
        emitter.SetInterpolationMode(true);
        for (int i = 0; i < 40; ++i) {
            emitter.SetPosition(static_cast<float>(i * 5), 100.0f);
            emitter.Update(0.016);
        }
        // Returns a copy of the list, since the emitter goes away with the call.
        return emitter.Particles(0);
    };
    std::vector<Particle> first = run(42);
    // Guards the comparisons below, which would mean little for nearly empty lists.
    ASSERT_GT(first.size(), 50u);
    EXPECT_TRUE(SameParticles(first, run(42)));
    EXPECT_FALSE(SameParticles(first, run(43)));
}

// A copy's seed depends on its source and on how many copies came before it. Two copies of one
// source therefore differ, while the first copies of two equal sources match, and so do the
// second.
TEST(ParticleEmitterTest, DuplicatesStartFreshWithSeedsOfTheirOwn) {
    auto definition = Define("", "rate 100 life 1 1 speed 10 50 direction 0 360");
    auto makeCopies = [&] {
        ParticleEmitter source(definition, 7);
        source.SetPosition(40.0f, 60.0f);
        source.Update(0.5);  // the copy does not take over this state
        std::vector<std::unique_ptr<ParticleEmitter>> copies;
        copies.push_back(source.Duplicate());
        copies.push_back(source.Duplicate());
        for (auto& copy : copies) {
            EXPECT_EQ(copy->LiveCount(), 0u);
            // The position does carry over, unlike the particles and the time that has passed.
            EXPECT_FLOAT_EQ(copy->X(), 40.0f);
            copy->Update(0.25);
        }
        return copies;
    };
    auto a = makeCopies();
    auto b = makeCopies();
    EXPECT_FALSE(SameParticles(a[0]->Particles(0), a[1]->Particles(0)));
    EXPECT_TRUE(SameParticles(a[0]->Particles(0), b[0]->Particles(0)));
    EXPECT_TRUE(SameParticles(a[1]->Particles(0), b[1]->Particles(0)));
}

TEST(ParticleEmitterTest, ParticlesAgeByTheirDefinition) {
    auto definition = Define("", "burst 1 life 1 1 speed 10 10 direction 90 90 gravity 0 20 "
                                 "size 10 30 spin 90 90 color FF0000FF 00FF00FF frames 4 cycle 0.25");
    ParticleEmitter emitter(definition, 1);
    emitter.SetLoopMode(false);
    emitter.SetPosition(100.0f, 100.0f);
    // Bears the particle at age 0, so the next step of 0.5 s takes it to exactly half its life.
    emitter.Update(0.0);
    emitter.Update(0.5);
    ASSERT_EQ(emitter.Particles(0).size(), 1u);
    const Particle& p = emitter.Particles(0)[0];
    EXPECT_NEAR(p.x, 100.0f, 1e-4);
    EXPECT_NEAR(p.y, 100.0f - 5.0f + 2.5f, 1e-4);  // up at 10 px/s, gravity pulls down
    // Half way from 10 to 30.
    EXPECT_FLOAT_EQ(p.size, 20.0f);
    // 90 degrees per second for 0.5 s is 45 degrees, or a quarter of pi: the data is in degrees,
    // the particle in radians.
    EXPECT_NEAR(p.angle, 3.14159265f / 4.0f, 1e-5);
    // Each byte is blended by itself: half way between FF and 00 is 127.5, rounded up to 80, while
    // bytes equal at both ends stay as they are.
    EXPECT_EQ(p.colour, 0x808000FFu);
    // At 0.25 s a frame, 0.5 s has passed frames 0 and 1.
    EXPECT_EQ(p.frame, 2);
    EXPECT_FALSE(emitter.Update(0.5));  // its life is over, and with it the run
    EXPECT_TRUE(emitter.Particles(0).empty());
}

TEST(ParticleEmitterTest, FrameModesPickFramesWithinTheCount) {
    struct Case { const char* mode; bool allZero; };
    const Case cases[] = {{"fixed", true}, {"random", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ParticleEmitter emitter(Define("", std::string("burst 200 life 1 1 frames 3 ") + c.mode), 3);
        emitter.Update(0.0);
        bool seen[3] = {};
        for (const Particle& p : emitter.Particles(0)) {
            // These two stop the test before a bad frame number could index outside the array.
            ASSERT_GE(p.frame, 0);
            ASSERT_LT(p.frame, 3);
            seen[p.frame] = true;
        }
        // With 200 random picks from three frames, at least one should be other than 0. The fixed
        // seed makes the outcome the same on each run.
        EXPECT_EQ(seen[1] || seen[2], !c.allZero);
    }
}

TEST(ParticleEmitterTest, MaskDecidesWhereParticlesAreBorn) {
    // 5 x 3 mask with one set pixel at (4, 2), centred on the emitter.
    std::uint8_t pixels[15] = {};
    // Row 2 of 5 pixels and column 4 give index 14, the last byte.
    pixels[2 * 5 + 4] = 255;
    ParticleEmitter emitter(Define("shape rect 1000 1000", "rate 500 life 5 5"), 1);
    emitter.SetPosition(100.0f, 100.0f);
    emitter.ChangeImage(-1, 5, 3, pixels, true);
    emitter.Update(0.25);
    ASSERT_FALSE(emitter.Particles(0).empty());
    for (const Particle& p : emitter.Particles(0)) {
        // The mask is centred, so its left edge is 2.5 pixels left of the emitter. Column 4 then
        // covers x from 101.5 to 102.5, and row 2 covers y from 100.5 to 101.5. The 1000 x 1000
        // shape no longer counts.
        EXPECT_GE(p.x, 100.0f + 4.0f - 2.5f);
        EXPECT_LT(p.x, 100.0f + 5.0f - 2.5f);
        EXPECT_GE(p.y, 100.0f + 2.0f - 1.5f);
        EXPECT_LT(p.y, 100.0f + 3.0f - 1.5f);
    }
    // A copy is born on the same mask.
    std::unique_ptr<ParticleEmitter> copy = emitter.Duplicate();
    copy->Update(0.25);
    ASSERT_FALSE(copy->Particles(0).empty());
    for (const Particle& p : copy->Particles(0)) {
        // 102 is the middle of the set pixel, so half a pixel is the furthest a birth can be; the
        // small extra allows for rounding.
        EXPECT_LT(std::fabs(p.x - 102.0f), 0.5f + 1e-4f);
    }
}

// Different arguments that all amount to no mask. Each must remove the mask set before it and
// bring the definition's own shape back, not leave the old mask in place.
TEST(ParticleEmitterTest, MaskIsClearedByAnEmptyImage) {
    std::uint8_t pixels[4] = {255, 255, 255, 255};
    std::uint8_t blank[4] = {};
    struct Case {
        const char* why;
        std::int32_t width;
        std::int32_t height;
        const std::uint8_t* pixels;
        bool apply;
    };
    const Case cases[] = {
        {"width 0", 0, 2, pixels, true},
        {"negative size", -1, -1, pixels, true},
        {"no pixels", 2, 2, nullptr, true},
        {"mode 0", 2, 2, pixels, false},
        {"no set pixel", 2, 2, blank, true},
        {"too big", 5000, 5000, pixels, true},  // refused before any pixel is read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ParticleEmitter emitter(Define("", "rate 100 life 5 5"), 1);
        emitter.SetPosition(50.0f, 50.0f);
        // A 2 x 2 mask far from a point shape: particles born off the emitter.
        std::uint8_t corner[4] = {0, 0, 0, 255};
        // Sets a working mask first. Its set pixel covers 50 to 51 in x, so births would be
        // scattered there if the second call failed to clear it.
        emitter.ChangeImage(-1, 2, 2, corner, true);
        emitter.ChangeImage(-1, c.width, c.height, c.pixels, c.apply);
        emitter.Update(0.1);
        ASSERT_FALSE(emitter.Particles(0).empty());
        for (const Particle& p : emitter.Particles(0)) {
            EXPECT_FLOAT_EQ(p.x, 50.0f);  // the point shape again
        }
    }
}

// A caller may pass the same image before every update. Doing so must not disturb the random
// sequence or the births to come, so two repeated calls have to leave the same particles as none.
TEST(ParticleEmitterTest, SameImageAgainChangesNothing) {
    std::uint8_t pixels[9] = {0, 255, 0, 255, 255, 255, 0, 255, 0};
    auto definition = Define("", "rate 200 life 5 5");
    auto run = [&](int calls) {
        ParticleEmitter emitter(definition, 5);
        emitter.ChangeImage(-1, 3, 3, pixels, true);
        emitter.Update(0.1);
        for (int i = 1; i < calls; ++i) {
            emitter.ChangeImage(-1, 3, 3, pixels, true);
        }
        emitter.Update(0.1);
        return emitter.Particles(0);
    };
    EXPECT_TRUE(SameParticles(run(1), run(3)));
}

// Looping with a duration of 0.5 s starts runs at 0, 0.5 and 1 s. The first two bursts are dead by
// 0.25 and 0.75 s, and 64 births per second with a life of 0.25 s leave 16 alive.
TEST(ParticleEmitterTest, OneLongStepLeavesWhatManyShortStepsLeave) {
    auto definition = Define("duration 0.5", "burst 5 rate 64 life 0.25 0.25");
    ParticleEmitter longStep(definition, 1);
    ParticleEmitter shortSteps(definition, 1);
    longStep.Update(1.0);
    for (int i = 0; i < 64; ++i) {
        shortSteps.Update(kStepSec);
    }
    // The births of the last quarter second live (16), and the burst of the run
    // that starts at 1 s.
    EXPECT_EQ(longStep.LiveCount(), 16u + 5u);
    EXPECT_EQ(shortSteps.LiveCount(), longStep.LiveCount());
}

// One second would hold about 100 runs of 1000 births each, and with a life of 600 s none dies
// during the test. The count must therefore stop at the cap. Steps that are not a number, negative
// or infinite must leave a looping emitter running.
TEST(ParticleEmitterTest, OddTimeStepsAreBounded) {
    ParticleEmitter emitter(Define("duration 0.01", "burst 1000 rate 10000 life 600 600"), 1);
    EXPECT_TRUE(emitter.Update(1e12));        // cut to one second
    EXPECT_TRUE(emitter.Update(std::nan("")));
    EXPECT_TRUE(emitter.Update(-5.0));
    EXPECT_TRUE(emitter.Update(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(emitter.LiveCount(), ParticleEmitter::kMaxLiveParticles);
}

} // namespace
