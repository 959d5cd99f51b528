#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"

#include <string>
#include <vector>

namespace {

using App::FramePacer;

TEST(FramePacerTest, PaceFollowsTheDisplayUnlessScriptedOrSynced) {
    struct Case {
        bool scripted, verticalSync;
        uint32_t refreshHz;
        double intervalSec;
    };
    const Case cases[] = {
        {false, false, 60, 1.0 / 60.0},
        {false, false, 75, 1.0 / 75.0},
        {false, false, 0, 1.0 / 60.0},  // a display that does not say
        {false, true, 60, 0.0},         // the presentation waits for the display
        {true, false, 60, 0.0},         // fixed steps as fast as they go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scripted << " " << c.verticalSync << " " << c.refreshHz);
        EXPECT_DOUBLE_EQ(FramePacer::ChooseIntervalSec(c.scripted, c.verticalSync, c.refreshHz), c.intervalSec);
    }
}

TEST(FramePacerTest, FramesWaitForTheirTurnsAndALateOneStartsAnew) {
    // The times (ms) at which frames end, and the sleeps that follow (ms), at 10 ms a frame.
    struct Case {
        const char* what;
        std::vector<int64_t> endsMs;
        std::vector<int64_t> sleepsMs;
    };
    const Case cases[] = {
        {"quick frames keep the grid", {0, 2, 11, 23}, {0, 8, 9, 7}},
        {"a little late: the next turn catches up", {0, 13, 17}, {0, 0, 3}},
        {"a long load: turns start anew", {0, 50, 52}, {0, 0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int64_t nextTurn = 0;
        std::vector<int64_t> sleeps;
        for (int64_t endMs : c.endsMs) {
            sleeps.push_back(FramePacer::NextDelayNs(endMs * 1000000 + 1, 10000000, nextTurn) / 1000000);
        }
        EXPECT_EQ(sleeps, c.sleepsMs);
    }
}

TEST(FramePacerTest, PacedFramesTakeAtLeastTheirTurns) {
    FramePacer pacer;
    pacer.SetIntervalSec(0.005);
    const int64_t startNs = Platform::Clock::SystemNanoseconds();
    // The first turn starts the grid; each later one waits for its own.
    for (int frame = 0; frame < 4; ++frame) {
        pacer.WaitForTurn();
    }
    EXPECT_GE(Platform::Clock::SystemNanoseconds() - startNs, 3 * 5000000);
}

} // namespace
