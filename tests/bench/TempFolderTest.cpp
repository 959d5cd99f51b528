#include "support/TempFolder.h"

#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A benchmark's temp folder, and what it wrote there, is gone once its
// program ends: `make bench` left five folders behind in TMPDIR. One that
// cannot be made ends the program saying why: an empty path would have led
// the benchmark's files into the folder it was started from.
TEST(TempFolderTest, AFolderIsGoneWhenTheProgramEndsAndOneThatCannotBeMadeSaysWhy) {
    // TMPDIR is set in the child only: the test's capture of its output makes
    // files there.
    PlatformTest::TempFolder tmp;
    EXPECT_EXIT(
        {
            setenv("TMPDIR", tmp.Path().c_str(), 1);
            for (const char* prefix : {"corvane-a", "corvane-b"}) {
                const std::string folder = BenchSupport::MakeTempFolder(prefix);
                std::filesystem::create_directories(folder + "/models");
                std::ofstream(folder + "/models/m.wmdl") << "bytes";
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));

    EXPECT_EXIT(
        {
            setenv("TMPDIR", "/proc", 1);
            BenchSupport::MakeTempFolder("corvane-a");
        },
        ::testing::ExitedWithCode(1), "cannot make the benchmark's temp folder '/proc/corvane-a-[^']*': ");
}

} // namespace
