#include "app/FrameTimeLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A play frame that blocks (a synced write: little CPU, a long wall time) and
// a loading frame that uploads (much CPU) must each be named, apart from the
// frames that cost the most of the other clock or of the other kind.
TEST(FrameTimeLogTest, SummaryNamesTheLongestFrameOfEachKindByCpuAndByWallClock) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("corvane-frametimes-" + std::to_string(getpid()) + ".txt");
    App::FrameTimeLog log;
    std::string error;
    ASSERT_TRUE(log.Open(path.string(), error)) << error;
    struct Case { int frame; bool loading; int64_t cpuMs; int64_t wallMs; };
    // Each mark ends the frame that began at the one before; the first only starts.
    const Case marks[] = {
        {0, false, 0, 0},
        {1, false, 4, 5},     // play
        {2, false, 6, 7},     // play: the most CPU of play
        {3, false, 1, 40},    // play, blocked: the longest wall of play
        {4, true, 2, 3},      // loading (it starts here)
        {5, true, 30, 32},    // loading: the most CPU of all
        {6, true, 1, 50},     // loading, waiting on the device
        {7, false, 3, 4},     // still loading: the screen was up at its start
        {8, false, 5, 6},     // play
    };
    int64_t cpuNs = 1000000000;
    int64_t wallNs = 2000000000;
    for (const Case& c : marks) {
        cpuNs += c.cpuMs * 1000000;
        wallNs += c.wallMs * 1000000;
        log.Mark(c.frame, "hall", c.loading, cpuNs, wallNs);
    }
    struct Expected { App::FrameTimeLog::Kind kind; double cpuMs; int cpuFrame; double wallMs; int wallFrame; };
    const Expected expected[] = {
        {App::FrameTimeLog::Play, 6.0, 2, 40.0, 3},
        {App::FrameTimeLog::Loading, 30.0, 5, 50.0, 6},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.kind);
        EXPECT_DOUBLE_EQ(log.GetLongestCpu(e.kind).ms, e.cpuMs);
        EXPECT_EQ(log.GetLongestCpu(e.kind).frame, e.cpuFrame);
        EXPECT_DOUBLE_EQ(log.GetLongestWall(e.kind).ms, e.wallMs);
        EXPECT_EQ(log.GetLongestWall(e.kind).frame, e.wallFrame);
    }
    ASSERT_TRUE(log.Write());
    std::ifstream file(path);
    std::string line;
    std::string last;
    int frames = 0;
    while (std::getline(file, line)) {
        frames += line.rfind("#", 0) == 0 ? 0 : 1;
        last = line;
    }
    std::filesystem::remove(path);
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(last,
              "# 8 frames, 52.0 ms main-thread CPU, 147.0 ms wall; longest play frame: 6.000 ms CPU (frame 2), "
              "40.000 ms wall (frame 3); longest loading frame: 30.000 ms CPU (frame 5), 50.000 ms wall (frame 6)");
}

} // namespace
