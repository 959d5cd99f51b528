#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Direct runs of a test binary behave as under CTest: no crash reports,
    // no dialogs, no display.
    setenv("CORVANE_NO_CRASH_REPORT", "1", 0);
    setenv("CORVANE_NO_DIALOG", "1", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Threads exist in many tests; the re-executing death-test style is safe with them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
