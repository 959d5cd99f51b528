#pragma once

#include <cstdint>

#include "foundation/util/String.h"

namespace Platform {
struct SystemTime;
}

namespace Timing {

// A broken-down date and time. File times are 64-bit Windows file times
// (100 ns units since 1601, universal time unless a name says local).
class CalendarTime {
public:
    void SetYear(int v) { _year = v; }
    int GetYear() const { return _year; }
    void SetMonth(int v) { _month = v; }
    int GetMonth() const { return _month; }
    void SetWeekday(int v) { _weekday = v; }
    int GetWeekday() const { return _weekday; }
    void SetDay(int v) { _day = v; }
    int GetDay() const { return _day; }
    void SetHour(int v) { _hour = v; }
    int GetHour() const { return _hour; }
    void SetMinute(int v) { _minute = v; }
    int GetMinute() const { return _minute; }
    void SetSecond(int v) { _second = v; }
    int GetSecond() const { return _second; }
    void SetMillisecond(int v) { _millisecond = v; }
    int GetMillisecond() const { return _millisecond; }

    static CalendarTime GetSystemTime();
    static CalendarTime GetLocalTime();
    static CalendarTime FromWin32SystemTime(const Platform::SystemTime& st);
    static Platform::SystemTime ToWin32SystemTime(const CalendarTime& t);

    // A calendar time the system cannot convert (a field out of range, a time
    // before 1601) gives file time 0; a file time it cannot convert gives the
    // default calendar time.
    static uint64_t SystemTimeToFileTime(const CalendarTime& t);
    static CalendarTime FileTimeToSystemTime(uint64_t fileTime);
    static uint64_t LocalTimeToFileTime(const CalendarTime& t);
    static CalendarTime FileTimeToLocalTime(uint64_t fileTime);

    // 1 to 12; any other value gives the empty string.
    static Util::String MonthToString(int month);
    // Exact names only; anything else is a fatal error.
    static int StringToMonth(const Util::String& text);
    // 0 (Sunday) to 6; any other value gives the empty string.
    static Util::String WeekdayToString(int weekday);
    static int StringToWeekday(const Util::String& text);

    // Replaces the tags {YEAR} {MONTH} {WEEKDAY} {DAY} {HOUR} {MINUTE} {SECOND}
    // {MILLISECOND} in the format text; other text stays as it is.
    static Util::String Format(const Util::String& format, const CalendarTime& t);

private:
    int32_t _year = 1972;
    int32_t _month = 7;
    int32_t _weekday = 6;
    int32_t _day = 1;
    int32_t _hour = 0;
    int32_t _minute = 0;
    int32_t _second = 0;
    int32_t _millisecond = 0;
};

} // namespace Timing
