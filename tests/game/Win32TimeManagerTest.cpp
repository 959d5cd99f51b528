/*
 * Checks how game clocks advance, pause, and are saved and loaded. A fake counter drives the frame
 * timer, so the tests decide how long a frame lasts; the unit's frame, save and load calls reach
 * the manager, which passes the time on to its attached sources. The source tests at the start
 * need none of this and feed a source by hand.
 */
#include "game/Win32TimeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/timing/FakeCounter.h"
#include "foundation/timing/FrameSyncTimer.h"
#include "game/GameAttributes.h"
#include "game/GameDbFixture.h"
#include "game/GameTimeSource.h"

namespace {

// Pauses are counted: after two pauses and one continue the source is still paused. An update in
// that state leaves the clock at 2.0 and the frame id at 40, but keeps the frame length, which
// reads 0.5 once the last pause ends.
TEST(Win32TimeSourceTest, PausesNestAndTheFactorScalesOnlyTheClock) {
    Ptr<Win32TimeSource> source = Win32TimeSource::Create();
    EXPECT_DOUBLE_EQ(source->GetFrameTime(), 0.001);
    source->SetFactor(2.0f);
    source->UpdateTime(1.0, 40);
    // One second at factor 2 moves the clock by 2.0, while the frame time stays the unscaled 1.0.
    EXPECT_DOUBLE_EQ(source->GetTime(), 2.0);
    EXPECT_DOUBLE_EQ(source->GetFrameTime(), 1.0);
    EXPECT_EQ(source->GetFrameId(), 40u);

    source->Pause();
    source->Pause();
    source->Continue();
    source->UpdateTime(0.5, 41);
    EXPECT_TRUE(source->IsPaused());
    EXPECT_EQ(source->GetFrameTime(), 0.0);  // stored, but read as 0 while paused
    EXPECT_DOUBLE_EQ(source->GetTime(), 2.0);
    EXPECT_EQ(source->GetFrameId(), 40u);
    source->Continue();
    EXPECT_DOUBLE_EQ(source->GetFrameTime(), 0.5);
    // The count must not fall below zero, or the next pause would only bring it back to zero and
    // the source would run on.
    source->Continue();  // nothing left to continue
    source->Pause();
    EXPECT_TRUE(source->IsPaused());

    source->Reset();
    EXPECT_FALSE(source->IsPaused());
    EXPECT_EQ(source->GetTime(), 0.0);
}

TEST(Win32TimeSourceTest, GameTimeSourceIsTheThreadsOne) {
    EXPECT_FALSE(GameTimeSource::HasInstance());
    {
        Ptr<GameTimeSource> source = GameTimeSource::Create();
        EXPECT_EQ(GameTimeSource::Instance(), source.Get());
        EXPECT_TRUE(source->IsA(Win32TimeSource::RTTI));
    }
    EXPECT_FALSE(GameTimeSource::HasInstance());
}

// A frame timer on a counter the test moves, and the manager on a plain unit.
class Win32TimeManagerTest : public GameTest::GameDbFixture {
protected:
    void SetUp() override {
        _timer->StartTime();
    }
    // Moving the counter is not enough: the timer takes in the new time only when it is polled.
    void Step(double seconds) {
        _clock.AdvanceSeconds(seconds);
        _timer->UpdateTimePolling();
    }

    // Declared before the timer, so that it exists when the timer is created and is destroyed
    // after it.
    TimingTest::FakeCounter _clock;
    Ptr<FrameSync::FrameSyncTimer> _timer = FrameSync::FrameSyncTimer::Create();
    Ptr<Win32TimeManager> _manager = Win32TimeManager::Create();
    Ptr<GameTimeSource> _source = GameTimeSource::Create();
};

TEST_F(Win32TimeManagerTest, FirstFrameCountsFromActivationAndPausesAreShared) {
    // These five seconds pass before activation and must not count, or the first frame would end
    // at 5.020.
    Step(5.0);
    _unit->AttachManager(_manager);
    _manager->AttachTimeSource(_source);
    // The frame sets the factor back to 1 before it advances the clock; with 3 the time would be
    // 0.060.
    _source->SetFactor(3.0f);
    Step(0.020);
    _unit->OnFrame();
    EXPECT_NEAR(_source->GetTime(), 0.020, 1e-9);  // factor back to 1, real time since activation
    EXPECT_EQ(_source->GetFactor(), 1.0f);
    EXPECT_EQ(_source->GetFrameId(), Win32TimeManager::FrameTimerMilliseconds());
    EXPECT_EQ(_manager->GetTimeSourceByClassName("GameTimeSource"), _source.Get());
    EXPECT_EQ(_manager->GetTimeSourceByClassName("gametimesource"), nullptr);

    _manager->PauseTimeSources();
    _manager->PauseTimeSources();
    _manager->ContinueTimeSources();
    // One of two pauses is still open, so this half second is lost for good: the next frame adds
    // only its own 0.25 to 0.020.
    Step(0.5);
    _unit->OnFrame();
    EXPECT_NEAR(_source->GetTime(), 0.020, 1e-9);
    _manager->ContinueTimeSources();
    Step(0.25);
    _unit->OnFrame();
    EXPECT_NEAR(_source->GetTime(), 0.270, 1e-9);

    _manager->RemoveTimeSource(Win32TimeSource::Create());  // not attached: ignored
    EXPECT_EQ(_manager->GetNumTimeSources(), 1);
    _unit->RemoveManager(_manager);
    EXPECT_EQ(_manager->GetNumTimeSources(), 0);
}

// Milliseconds wrap in 32 bits after about 49.7 days; a frame across the wrap
// keeps its real length.
TEST_F(Win32TimeManagerTest, FramesAcrossTheCounterWrapKeepTheirLength) {
    // This is 4294967290 ms, 6 short of 2^32. Another 16 ms bring the 32-bit reading to 10, yet
    // the frame must still count as 16 ms.
    Step(4294967.290);
    _unit->AttachManager(_manager);
    _manager->AttachTimeSource(_source);
    Step(0.016);
    EXPECT_EQ(Win32TimeManager::FrameTimerMilliseconds(), 10u);
    _unit->OnFrame();
    EXPECT_NEAR(_source->GetTime(), 0.016, 1e-9);
}

TEST_F(Win32TimeManagerTest, SavesAndRestoresReadingsKeepingOtherColumns) {
    // With this conflict clause a plain insert for a stored id would replace the whole row and
    // lose its factor; the save has to keep the 0.5.
    MakeDb("game.db4", {"CREATE TABLE TimeSources (\"TimeSourceId\" TEXT PRIMARY KEY ON CONFLICT REPLACE,"
                        " \"TimeSourceTime\" REAL, \"TimeSourceFactor\" REAL)",
                        "INSERT INTO TimeSources VALUES ('GameTimeSource', 1.0, 0.5)",
                        "INSERT INTO TimeSources VALUES ('Win32TimeSource', 99.0, 1.0)"});
    OpenGameDb("game.db4");
    _unit->AttachManager(_manager);
    _manager->AttachTimeSource(_source);
    _source->UpdateTime(12.3456789, 1);
    _unit->OnSave();
    EXPECT_EQ(StoredRows("game.db4", "SELECT * FROM TimeSources ORDER BY TimeSourceId"),
              std::vector<std::string>({"GameTimeSource|12.3456792831421|0.5", "Win32TimeSource|99.0|1.0"}));

    _source->Pause();
    _source->UpdateTime(0.1, 2);
    _unit->OnLoad();
    EXPECT_EQ(_source->GetTime(), static_cast<double>(12.3456789f));
    EXPECT_FALSE(_source->IsPaused());
    // The source is no longer paused here, so the zero shows that loading cleared the stored 0.1.
    EXPECT_EQ(_source->GetFrameTime(), 0.0);
    EXPECT_EQ(_manager->GetNumTimeSources(), 1);  // the row of a source not attached changes nothing
}

TEST_F(Win32TimeManagerTest, SaveCreatesTheTableAndLoadWithoutItKeepsTheClock) {
    MakeDb("empty.db4", {"CREATE TABLE Other (\"Name\" TEXT)"});
    OpenGameDb("empty.db4");
    _unit->AttachManager(_manager);
    _manager->AttachTimeSource(_source);
    _source->UpdateTime(2.0, 1);
    _unit->OnLoad();
    EXPECT_DOUBLE_EQ(_source->GetTime(), 2.0);
    _unit->OnSave();
    // The table made by the save has no factor column, only the id and the time.
    EXPECT_EQ(StoredRows("empty.db4", "SELECT * FROM TimeSources"), std::vector<std::string>({"GameTimeSource|2.0"}));
}

} // namespace
