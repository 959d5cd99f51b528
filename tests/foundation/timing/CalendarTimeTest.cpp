/*
 * Tests calendar times as text and as numbers: formatting through tags, month and weekday names,
 * and conversion to and from file times, the Win32 structure and local time. Make() builds most of
 * the inputs. Failure has two forms: a time that cannot be converted gives zero or the default
 * time, while an unknown name ends the process.
 */
#include "foundation/timing/CalendarTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/SystemTime.h"

namespace {

using Timing::CalendarTime;

// The weekday is not a parameter, so it stays at the default of 6 whatever the date. Impossible
// dates can be built too, and are rejected only on conversion.
CalendarTime Make(int y, int mo, int d, int h, int mi, int s, int ms) {
    CalendarTime t;
    t.SetYear(y);
    t.SetMonth(mo);
    t.SetDay(d);
    t.SetHour(h);
    t.SetMinute(mi);
    t.SetSecond(s);
    t.SetMillisecond(ms);
    return t;
}

TEST(CalendarTimeTest, DefaultFormatsAsTheFirstOfJuly1972) {
    EXPECT_EQ(CalendarTime::Format("{YEAR}_{MONTH}_{DAY}_{HOUR}_{MINUTE}_{SECOND}", CalendarTime()),
              "1972_07_01_00_00_00");
    EXPECT_EQ(CalendarTime().GetWeekday(), 6);
}

TEST(CalendarTimeTest, FormatPadsAndReplacesEveryTag) {
    struct Case { const char* format; const char* expected; int millisecond; };
    const Case cases[] = {
        {"{MILLISECOND}", "007", 7},
        {"{MILLISECOND}", "042", 42},
        {"{MILLISECOND}", "500", 500},
        {"no tags at all", "no tags at all", 0},
        {"{DAY}.{MONTH}.{YEAR} {HOUR}:{MINUTE}:{SECOND}", "09.03.2009 14:05:09", 0},
        {"{WEEKDAY}, {WEEKDAY}!", "Saturday, Saturday!", 0},  // every occurrence
        {"{year} {MONTH", "{year} {MONTH", 0},                 // not tags
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CalendarTime t = Make(2009, 3, 9, 14, 5, 9, c.millisecond);
        // Format prints the stored weekday and does not work it out from the date: 9 March 2009
        // was a Monday, yet the output says Saturday.
        t.SetWeekday(6);
        EXPECT_EQ(CalendarTime::Format(c.format, t), c.expected);
    }
}

TEST(CalendarTimeTest, MonthAndWeekdayNames) {
    EXPECT_EQ(CalendarTime::MonthToString(1), "January");
    EXPECT_EQ(CalendarTime::MonthToString(12), "December");
    // Months count from 1 and weekdays from 0, so 0 is out of range here but means Sunday below.
    // Numbers out of range give an empty string.
    EXPECT_EQ(CalendarTime::MonthToString(0), "");
    EXPECT_EQ(CalendarTime::MonthToString(13), "");
    EXPECT_EQ(CalendarTime::WeekdayToString(0), "Sunday");
    EXPECT_EQ(CalendarTime::WeekdayToString(6), "Saturday");
    EXPECT_EQ(CalendarTime::WeekdayToString(7), "");
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(CalendarTime::StringToMonth(CalendarTime::MonthToString(m)), m);
    }
    for (int d = 0; d <= 6; ++d) {
        EXPECT_EQ(CalendarTime::StringToWeekday(CalendarTime::WeekdayToString(d)), d);
    }
}

TEST(CalendarTimeDeathTest, UnknownNamesAreFatal) {
    // Names must match exactly: lower case and short forms are both refused. The backslashes
    // escape the parentheses, since the expected message is a regular expression.
    EXPECT_EXIT(CalendarTime::StringToMonth("january"), testing::ExitedWithCode(3),
                "CalendarTime::StringToMonth\\(\\): invalid month string 'january'!");
    EXPECT_EXIT(CalendarTime::StringToWeekday("Sun"), testing::ExitedWithCode(3),
                "CalendarTime::StringToWeekday\\(\\): invalid weekday string 'Sun'!");
}

TEST(CalendarTimeTest, FileTimesRoundTripFieldByField) {
    const CalendarTime t = Make(2009, 3, 7, 14, 5, 9, 250);
    const uint64_t ft = CalendarTime::SystemTimeToFileTime(t);
    // File times count units of 100 nanoseconds from the start of 1601. This value is
    // 12880908309.25 seconds, or 149084 whole days, which reach 7 March 2009, plus 50709.25
    // seconds, which is 14:05:09.250.
    EXPECT_EQ(ft, 128809083092500000ULL);
    const CalendarTime back = CalendarTime::FileTimeToSystemTime(ft);
    EXPECT_EQ(CalendarTime::Format("{YEAR}-{MONTH}-{DAY} {HOUR}:{MINUTE}:{SECOND}.{MILLISECOND} {WEEKDAY}", back),
              "2009-03-07 14:05:09.250 Saturday");

    const Platform::SystemTime st = CalendarTime::ToWin32SystemTime(back);
    EXPECT_EQ(st.dayOfWeek, 6);
    const CalendarTime again = CalendarTime::FromWin32SystemTime(st);
    EXPECT_EQ(CalendarTime::SystemTimeToFileTime(again), ft);
}

TEST(CalendarTimeTest, UnconvertibleTimesGiveZeroOrTheDefault) {
    EXPECT_EQ(CalendarTime::SystemTimeToFileTime(Make(2009, 2, 29, 0, 0, 0, 0)), 0u);
    EXPECT_EQ(CalendarTime::SystemTimeToFileTime(Make(1972, 7, 1, -1, 0, 0, 0)), 0u);
    // Cut to 16 bits, this year would become 2009 and pass as a valid date.
    EXPECT_EQ(CalendarTime::SystemTimeToFileTime(Make(65536 + 2009, 3, 7, 0, 0, 0, 0)), 0u);  // no wrap
    EXPECT_EQ(CalendarTime::Format("{YEAR}", CalendarTime::FileTimeToSystemTime(~0ULL)), "1972");
}

TEST(CalendarTimeTest, LocalTimeUsesTheZone) {
    const char* old = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer from getenv; afterwards the
    // pointer is only compared with null.
    const std::string saved = old != nullptr ? old : "";
    // The sign in a POSIX zone is reversed: UTC-2 lies two hours ahead of universal time, so 14:00
    // local is 12:00 universal.
    setenv("TZ", "UTC-2", 1);
    tzset();
    const CalendarTime local = Make(2009, 3, 7, 14, 0, 0, 0);
    const uint64_t universal = CalendarTime::LocalTimeToFileTime(local);
    EXPECT_EQ(universal, CalendarTime::SystemTimeToFileTime(Make(2009, 3, 7, 12, 0, 0, 0)));
    EXPECT_EQ(CalendarTime::Format("{HOUR}", CalendarTime::FileTimeToLocalTime(universal)), "14");
    // A variable that was not set must be removed again, as an empty one is not the same thing.
    if (old != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(CalendarTimeTest, NowIsAPlausibleDate) {
    const CalendarTime utc = CalendarTime::GetSystemTime();
    const CalendarTime local = CalendarTime::GetLocalTime();
    EXPECT_GE(utc.GetYear(), 2020);
    EXPECT_GE(local.GetYear(), 2020);
    EXPECT_NE(CalendarTime::SystemTimeToFileTime(utc), 0u);
}

} // namespace
