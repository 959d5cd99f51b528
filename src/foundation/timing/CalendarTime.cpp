/*
 * Converts a calendar time to and from the system's field record and 64-bit file times, and turns
 * months, weekdays and whole dates into text. File times are reached through the field record, and
 * on the way out each field is first checked to fit 16 bits. The object does not record whether
 * its fields are local or universal, so the caller must choose the matching conversion.
 */
#include "foundation/timing/CalendarTime.h"

#include <cstdio>

#include "foundation/core/Debug.h"
#include "platform/FileTime.h"
#include "platform/SystemTime.h"

namespace Timing {

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// A field outside 0..65535 cannot be a system-time field: it makes the
// conversion fail instead of wrapping into a valid-looking date.
bool ToField(int value, uint16_t& field) {
    if (value < 0 || value > 0xFFFF) {
        return false;
    }
    field = static_cast<uint16_t>(value);
    return true;
}

// Stops at the first field that does not fit and leaves the later ones unset, so st may be used
// only after true. The weekday counts too: -1 there fails the conversion of an otherwise good
// date.
bool ToSystemTimeChecked(const CalendarTime& t, Platform::SystemTime& st) {
    return ToField(t.GetYear(), st.year) && ToField(t.GetMonth(), st.month) &&
           ToField(t.GetWeekday(), st.dayOfWeek) && ToField(t.GetDay(), st.day) &&
           ToField(t.GetHour(), st.hour) && ToField(t.GetMinute(), st.minute) &&
           ToField(t.GetSecond(), st.second) && ToField(t.GetMillisecond(), st.milliseconds);
}

// The format must take exactly one int; "%03d" turns 7 into 007.
Util::String Padded(const char* format, int value) {
    Util::String s;
    s.Format(format, value);
    return s;
}

} // namespace

CalendarTime CalendarTime::GetSystemTime() {
    return FromWin32SystemTime(Platform::SystemTime::UniversalNow());
}

CalendarTime CalendarTime::GetLocalTime() {
    return FromWin32SystemTime(Platform::SystemTime::LocalNow());
}

CalendarTime CalendarTime::FromWin32SystemTime(const Platform::SystemTime& st) {
    CalendarTime t;
    t._year = st.year;
    t._month = st.month;
    t._weekday = st.dayOfWeek;
    t._day = st.day;
    t._hour = st.hour;
    t._minute = st.minute;
    t._second = st.second;
    t._millisecond = st.milliseconds;
    return t;
}

// Casts without a range check, so -1 becomes 65535; the file-time conversions go through
// ToSystemTimeChecked instead.
Platform::SystemTime CalendarTime::ToWin32SystemTime(const CalendarTime& t) {
    Platform::SystemTime st;
    st.year = static_cast<uint16_t>(t._year);
    st.month = static_cast<uint16_t>(t._month);
    st.dayOfWeek = static_cast<uint16_t>(t._weekday);
    st.day = static_cast<uint16_t>(t._day);
    st.hour = static_cast<uint16_t>(t._hour);
    st.minute = static_cast<uint16_t>(t._minute);
    st.second = static_cast<uint16_t>(t._second);
    st.milliseconds = static_cast<uint16_t>(t._millisecond);
    return st;
}

uint64_t CalendarTime::SystemTimeToFileTime(const CalendarTime& t) {
    Platform::SystemTime st;
    uint64_t fileTime = 0;
    if (!ToSystemTimeChecked(t, st) || !Platform::FileTime::FromSystemTime(st, fileTime)) {
        return 0;
    }
    return fileTime;
}

CalendarTime CalendarTime::FileTimeToSystemTime(uint64_t fileTime) {
    Platform::SystemTime st;
    if (!Platform::FileTime::ToSystemTime(fileTime, st)) {
        return CalendarTime();
    }
    return FromWin32SystemTime(st);
}

// The fields are first turned into a count as they stand, then that count is shifted from local to
// universal time; failure at either step gives 0.
uint64_t CalendarTime::LocalTimeToFileTime(const CalendarTime& t) {
    Platform::SystemTime st;
    uint64_t local = 0;
    uint64_t universal = 0;
    if (!ToSystemTimeChecked(t, st) || !Platform::FileTime::FromSystemTime(st, local) ||
        !Platform::FileTime::LocalToUniversal(local, universal)) {
        return 0;
    }
    return universal;
}

// Runs the other way round: the shift to local time comes first, so that the split yields local
// fields.
CalendarTime CalendarTime::FileTimeToLocalTime(uint64_t fileTime) {
    uint64_t local = 0;
    if (!Platform::FileTime::UniversalToLocal(fileTime, local)) {
        return CalendarTime();
    }
    return FileTimeToSystemTime(local);
}

Util::String CalendarTime::MonthToString(int month) {
    if (month < 1 || month > 12) {
        return Util::String();
    }
    // Months count from 1, the table from 0: month 7 reads entry 6, July.
    return Util::String(kMonthNames[month - 1]);
}

int CalendarTime::StringToMonth(const Util::String& text) {
    for (int i = 0; i < 12; ++i) {
        if (text == kMonthNames[i]) {
            return i + 1;
        }
    }
    // No return follows, so the function relies on Core::Error not coming back.
    Core::Error("CalendarTime::StringToMonth(): invalid month string '%s'!", text.AsCharPtr());
}

Util::String CalendarTime::WeekdayToString(int weekday) {
    if (weekday < 0 || weekday > 6) {
        return Util::String();
    }
    return Util::String(kWeekdayNames[weekday]);
}

int CalendarTime::StringToWeekday(const Util::String& text) {
    for (int i = 0; i < 7; ++i) {
        if (text == kWeekdayNames[i]) {
            // Sunday is entry 0, so index and weekday number agree and need no shift as months do.
            return i;
        }
    }
    Core::Error("CalendarTime::StringToWeekday(): invalid weekday string '%s'!", text.AsCharPtr());
}

// Works on a copy, one tag after another: the default time turns {YEAR}-{MONTH}-{DAY} into
// 1972-07-01. The weekday comes from its own field, not from the date, and one outside 0 to 6 puts
// nothing in place of its tag.
Util::String CalendarTime::Format(const Util::String& format, const CalendarTime& t) {
    Util::String result = format;
    result.SubstituteString("{YEAR}", Padded("%d", t._year));
    result.SubstituteString("{MONTH}", Padded("%02d", t._month));
    result.SubstituteString("{WEEKDAY}", WeekdayToString(t._weekday));
    result.SubstituteString("{DAY}", Padded("%02d", t._day));
    result.SubstituteString("{HOUR}", Padded("%02d", t._hour));
    result.SubstituteString("{MINUTE}", Padded("%02d", t._minute));
    result.SubstituteString("{SECOND}", Padded("%02d", t._second));
    result.SubstituteString("{MILLISECOND}", Padded("%03d", t._millisecond));
    return result;
}

} // namespace Timing
