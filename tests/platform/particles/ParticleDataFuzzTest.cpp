#include "ParticleDataExercise.h"

#include "support/DataFiles.h"
#include "support/FuzzMutation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A bounded random-input run over mutations of the sample emitters: every
// input must open or be refused without a crash, a hang or a runaway
// allocation (the sanitizer build checks the first and the last). The longer
// coverage-guided run is the libFuzzer harness in fuzz/.
TEST(ParticleDataFuzzTest, MutatedSamplesOpenOrAreRefused) {
    const std::vector<std::string> seeds = {
        TestSupport::ReadDemoFile("particles/sparkle.particles"), TestSupport::ReadDemoFile("particles/glow.particles"),
        TestSupport::ReadDemoFile("particles/trail.particles")};
    const char* const tokens[] = {
        "emitter", "type", "end", "rate", "burst", "life", "frames", "cycle", "random", "shape", "circle",
        "rect", "duration", "\"", "#", "-1", "0", "1e9", "99999999999", "nan", "inf", "0.0001", "10000",
        "1000", "600", "FFFFFFFF", "\n", " ", "\t", "\x01", "\xff", "corvane-particles 1"};
    std::mt19937 random(20240601u);
    int opened = 0;
    const int kRounds = 20000;
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = TestSupport::Mutate(seeds[random() % seeds.size()], random, tokens, true);
        SCOPED_TRACE(text);
        opened += ParticleTests::ExerciseEmitterData(text, static_cast<std::uint32_t>(random())) ? 1 : 0;
    }
    // Both outcomes must have been reached, or the run tested little.
    EXPECT_GT(opened, 0);
    EXPECT_LT(opened, kRounds);
    RecordProperty("opened", opened);
}

} // namespace
