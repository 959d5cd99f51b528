/*
 * Checks the clocks and the conversions between calendar fields, Unix time and file times, which
 * count 100 ns ticks from 1 January 1601 in an unsigned 64-bit number. Fixed instants and range
 * limits are compared exactly. Checks against the running clock rely on the order of the readings
 * and allow for rounding. Tests of local time set TZ through ZoneScope, which changes the whole
 * process until it is destroyed.
 */
#include "platform/Clock.h"
#include "platform/FileTime.h"
#include "platform/SystemTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using Platform::FileTime;
using Platform::SystemTime;

// Takes int so that the tables can use plain literals. The default weekday of 0 need not fit the
// date: 15 January 2009 was a Thursday, and the zone test below converts it with 0.
SystemTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0, int dow = 0) {
    SystemTime st;
    st.year = static_cast<uint16_t>(y);
    st.month = static_cast<uint16_t>(mo);
    st.day = static_cast<uint16_t>(d);
    st.hour = static_cast<uint16_t>(h);
    st.minute = static_cast<uint16_t>(mi);
    st.second = static_cast<uint16_t>(s);
    st.milliseconds = static_cast<uint16_t>(ms);
    st.dayOfWeek = static_cast<uint16_t>(dow);
    return st;
}

TEST(ClockTest, PerformanceCounterIsMonotonicNanoseconds) {
    EXPECT_EQ(Platform::Clock::PerformanceFrequency(), 1000000000);
    int64_t previous = Platform::Clock::PerformanceCounter();
    for (int i = 0; i < 1000; ++i) {
        int64_t now = Platform::Clock::PerformanceCounter();
        EXPECT_GE(now, previous);
        previous = now;
    }
    uint64_t ms = Platform::Clock::SteadyMilliseconds();
    // The milliseconds are read first, so the later counter, divided down to milliseconds, cannot
    // be smaller if both follow the same clock.
    EXPECT_LE(ms, static_cast<uint64_t>(Platform::Clock::PerformanceCounter() / 1000000));
}

TEST(FileTimeTest, KnownInstantsConvertBothWays) {
    struct Case { SystemTime st; uint64_t fileTime; };
    // As an example, the leap day is 951827415.25 s after 1970; adding the 11644473600 s between
    // 1601 and 1970 gives 12596301015.25 s, or 125963010152500000 ticks.
    const Case cases[] = {
        {Make(1601, 1, 1, 0, 0, 0, 0, 1), 0},                                     // a Monday
        {Make(1970, 1, 1, 0, 0, 0, 0, 4), FileTime::kUnixEpoch},                  // a Thursday
        {Make(2000, 2, 29, 12, 30, 15, 250, 2), 125963010152500000ULL},           // leap day, Tuesday
        {Make(2009, 3, 7, 14, 5, 9, 0, 6), 128809083090000000ULL},                // a Saturday
        {Make(30827, 12, 31, 23, 59, 59, 999, 5), 0x7FFF35F4F06C58F0ULL},         // the last valid year, a Friday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileTime);
        uint64_t ft = 1;
        ASSERT_TRUE(FileTime::FromSystemTime(c.st, ft));
        EXPECT_EQ(ft, c.fileTime);
        SystemTime back;
        ASSERT_TRUE(FileTime::ToSystemTime(c.fileTime, back));
        EXPECT_EQ(back, c.st);
    }
}

TEST(FileTimeTest, InvalidFieldsAreRefusedWithoutTouchingTheResult) {
    // Each entry puts one field out of range. February 29 fails because 2001 is no leap year, and
    // second 60 is refused, so leap seconds cannot be expressed.
    const SystemTime bad[] = {
        Make(1600, 12, 31), Make(2001, 2, 29), Make(2000, 13, 1), Make(2000, 0, 1), Make(2000, 4, 31),
        Make(2000, 1, 0),   Make(2000, 1, 1, 24), Make(2000, 1, 1, 0, 60), Make(2000, 1, 1, 0, 0, 60),
        Make(2000, 1, 1, 0, 0, 0, 1000),
    };
    for (const SystemTime& st : bad) {
        // An arbitrary marker: finding it unchanged shows that a refused conversion wrote nothing.
        uint64_t ft = 77;
        EXPECT_FALSE(FileTime::FromSystemTime(st, ft));
        EXPECT_EQ(ft, 77u);
    }
    SystemTime last;
    ASSERT_TRUE(FileTime::ToSystemTime(FileTime::kMaxConvertible, last));
    EXPECT_EQ(last.year, 30828);
    EXPECT_EQ(last.month, 9);
    EXPECT_EQ(last.day, 14);
    EXPECT_EQ(last.milliseconds, 477);
    SystemTime st = Make(1999, 1, 1);
    // The top bit is set, so the value no longer fits a signed 64-bit number; it must be refused
    // with st left as it was.
    EXPECT_FALSE(FileTime::ToSystemTime(0x8000000000000000ULL, st));
    EXPECT_EQ(st, Make(1999, 1, 1));
}

TEST(FileTimeTest, UnixSecondsRoundTripAtHundredNanosecondResolution) {
    EXPECT_EQ(FileTime::FromUnix(0, 0), FileTime::kUnixEpoch);
    // Exactly the start of 1601, hence tick 0. One second earlier would be negative, which an
    // unsigned result cannot hold.
    EXPECT_EQ(FileTime::FromUnix(-11644473600LL, 0), 0u);
    EXPECT_EQ(FileTime::FromUnix(-11644473601LL, 0), 0u);  // before 1601: clamped
    const uint64_t ft = FileTime::FromUnix(1234567890, 123456789);
    // 1234567890 s are 12345678900000000 ticks and 123456789 ns add 1234567; the remaining 89 ns
    // do not make a tick.
    EXPECT_EQ(ft, FileTime::kUnixEpoch + 12345678901234567ULL);
    int64_t s;
    int64_t ns;
    FileTime::ToUnix(ft, s, ns);
    EXPECT_EQ(s, 1234567890);
    EXPECT_EQ(ns, 123456700);  // below 100 ns is lost
}

TEST(FileTimeTest, NowAgreesWithUniversalCalendar) {
    SystemTime before = SystemTime::UniversalNow();
    // Read between the two calendar readings, so it has to fall between them once they are
    // converted.
    uint64_t now = FileTime::Now();
    SystemTime after = SystemTime::UniversalNow();
    SystemTime fromNow;
    ASSERT_TRUE(FileTime::ToSystemTime(now, fromNow));
    uint64_t b = 0;
    uint64_t a = 0;
    before.dayOfWeek = 0;
    after.dayOfWeek = 0;
    ASSERT_TRUE(FileTime::FromSystemTime(before, b));
    ASSERT_TRUE(FileTime::FromSystemTime(after, a));
    EXPECT_LE(b, now);
    // The calendar reading stops at milliseconds and may lie up to 1 ms behind the true time;
    // 10000 ticks make up for that.
    EXPECT_LE(now, a + 10000);
    EXPECT_GE(fromNow.year, 2020);
}

// Runs the body with TZ set, restoring the zone afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        _had = old != nullptr;
        if (_had) {
            // Copied, because the setenv below may invalidate the pointer that getenv returned.
            _old = old;
        }
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ; without it, some conversions may go on using the
        // old zone.
        tzset();
    }
    ~ZoneScope() {
        if (_had) {
            setenv("TZ", _old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Kept apart from the text because an unset TZ means the system's zone, while an empty one
    // means UTC.
    bool _had = false;
    std::string _old;
};

TEST(FileTimeTest, LocalConversionsUseTheOffsetInForceAtThatInstant) {
    // POSIX zone strings count west as positive, so CET-1 is one hour ahead of UTC. Summer time
    // runs from the last Sunday in March to the last in October. Spelling out the rule avoids the
    // need for an installed zone database.
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const uint64_t hour = 3600 * FileTime::kTicksPerSecond;
    struct Case { SystemTime utc; uint64_t offset; };
    const Case cases[] = {
        {Make(2009, 1, 15, 12), hour},      // winter: UTC+1
        {Make(2009, 7, 15, 12), 2 * hour},  // summer: UTC+2
    };
    for (const Case& c : cases) {
        uint64_t utc = 0;
        ASSERT_TRUE(FileTime::FromSystemTime(c.utc, utc));
        uint64_t local = 0;
        ASSERT_TRUE(FileTime::UniversalToLocal(utc, local));
        EXPECT_EQ(local - utc, c.offset);
        uint64_t back = 0;
        ASSERT_TRUE(FileTime::LocalToUniversal(local, back));
        EXPECT_EQ(back, utc);
    }
}

TEST(FileTimeTest, ZoneShiftsPastEitherEndFailInsteadOfWrapping) {
    const uint64_t twoHours = 2 * 3600 * FileTime::kTicksPerSecond;
    struct Case { const char* zone; uint64_t fileTime; bool toLocal; bool converts; };
    // Two hours are 72000000000 ticks. Added to the largest 64-bit value they would wrap; added to
    // 0x7FFFFFFFFFFFFFFF they pass the signed range but still fit unsigned. Taken from 0 they
    // would fall before 1601.
    const Case cases[] = {
        {"UTC-2", ~0ULL, true, false},                 // east of UTC: wrapped to 1601 before
        {"UTC-2", 0x7FFFFFFFFFFFFFFFULL, true, true},  // a signed overflow before
        {"UTC+2", 0, true, false},                     // west of UTC: before 1601
        {"UTC-2", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ZoneScope zone(c.zone);
        uint64_t out = 77;
        const bool ok = c.toLocal ? FileTime::UniversalToLocal(c.fileTime, out)
                                  : FileTime::LocalToUniversal(c.fileTime, out);
        EXPECT_EQ(ok, c.converts);
        // The only row that converts moves forward by two hours, so adding is enough; a converting
        // row that goes back in time would need another expectation.
        EXPECT_EQ(out, c.converts ? c.fileTime + twoHours : 77u);
    }
}

TEST(SystemTimeTest, LocalNowMatchesUniversalNowShiftedByTheZone) {
    ZoneScope zone("UTC-3");
    SystemTime utc = SystemTime::UniversalNow();
    SystemTime local = SystemTime::LocalNow();
    uint64_t u = 0;
    uint64_t l = 0;
    utc.dayOfWeek = 0;
    local.dayOfWeek = 0;
    ASSERT_TRUE(FileTime::FromSystemTime(utc, u));
    ASSERT_TRUE(FileTime::FromSystemTime(local, l));
    // Signed before the subtraction, so that a local time behind UTC gives a negative difference
    // and not a huge one.
    const int64_t diffSeconds = (static_cast<int64_t>(l) - static_cast<int64_t>(u)) /
                                static_cast<int64_t>(FileTime::kTicksPerSecond);
    // The clocks are read one after the other, so a second may turn over in between; hence the
    // tolerance.
    EXPECT_NEAR(static_cast<double>(diffSeconds), 3 * 3600.0, 2.0);
}

} // namespace
