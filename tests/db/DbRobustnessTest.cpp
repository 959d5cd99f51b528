#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DbFuzzExercise.h"
#include "DbTestSupport.h"

namespace {

// A run ends cleanly or with a fatal message; anything else is a crash.
bool EndedCleanlyOrFatally(int status) {
    return ::testing::ExitedWithCode(0)(status) || ::testing::ExitedWithCode(3)(status);
}

class DbRobustnessTest : public DbTest::DbFixture {};

TEST_F(DbRobustnessTest, SeedOpensAndReads) {
    const std::string seed = DbFuzz::MakeSeed(Path("seed.db4"));
    DbFuzz::OpenAndReadAll(Path("copy.db4"), seed);
}

// A bounded share of the random-mutation run; the long run is the libFuzzer
// harness in fuzz/.
TEST_F(DbRobustnessTest, MutatedFilesEndCleanlyOrFatallyNeverCrash) {
    const std::string seed = DbFuzz::MakeSeed(Path("seed.db4"));
    DbFuzz::Mutator mutator(20240611);
    for (int i = 0; i < 24; i++) {
        const std::string bytes = mutator.Mutate(seed);
        SCOPED_TRACE(i);
        EXPECT_EXIT(
            {
                DbFuzz::OpenAndReadAll(Path("mutated.db4"), bytes);
                std::_Exit(0);
            },
            EndedCleanlyOrFatally, "");
    }
}

} // namespace
