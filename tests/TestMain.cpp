#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    // Every run of a test binary, under CTest or by hand, keeps to the build
    // tree: no real home or data folders, no crash reports, no dialogs, no
    // display and no sound card. The drivers are chosen here whatever a
    // desktop session names (SDL_VIDEODRIVER=wayland, a DISPLAY); a test
    // that needs another sets it itself.
    const std::string home = CORVANE_TEST_HOME;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("TMPDIR", (home + "/tmp").c_str(), 1);
    setenv("CORVANE_NO_CRASH_REPORT", "1", 0);
    setenv("CORVANE_NO_DIALOG", "1", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Threads exist in many tests; the re-executing death-test style is safe with them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
