/*
 * Converts between Unix times, Windows ticks, calendar fields and local time, with ticks as the
 * common form. Calendar conversions split ticks into whole days and the time of day, and leave the
 * days to DaysFromCivil and CivilFromDays, which undo each other. Zone conversions go through Unix
 * seconds to ask the C library for the offset, then move the ticks by it in Shift.
 */
#include "platform/FileTime.h"

#include <ctime>

namespace Platform {

namespace {

constexpr int64_t kTicksPerDay = 86400LL * 10000000LL;
// Days from 1601-01-01 to 1970-01-01.
constexpr int64_t kDays1601To1970 = 134774;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March here, which puts the leap day at the very end. 1970-01-01
    // becomes year 1969 with era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468
    // gives 0.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down and keep
    // yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same March-based year. For z = 0 it finds era 4, doe
// 135080, yoe 369, doy 306 and mp 10, which turn back into 1 January 1970.
void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// The local zone's offset from UTC in seconds at a given Unix second.
bool ZoneOffsetAt(int64_t unixSeconds, int64_t& offset) {
    time_t t = static_cast<time_t>(unixSeconds);
    tm local;
    if (localtime_r(&t, &local) == nullptr) {
        return false;
    }
    offset = local.tm_gmtoff;
    return true;
}

// Moves a file time by a zone offset; false when the result would leave the
// 64-bit range instead of wrapping into a valid-looking early date.
bool Shift(uint64_t fileTime, int64_t offsetSeconds, uint64_t& result) {
    // The offset's size is kept unsigned and its sign picks addition or subtraction below, so the
    // overflow checks work on the full unsigned range.
    const uint64_t magnitude = static_cast<uint64_t>(offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) *
                               FileTime::kTicksPerSecond;
    uint64_t shifted;
    const bool overflow = offsetSeconds >= 0 ? __builtin_add_overflow(fileTime, magnitude, &shifted)
                                             : __builtin_sub_overflow(fileTime, magnitude, &shifted);
    if (overflow) {
        return false;
    }
    result = shifted;
    return true;
}

} // namespace

uint64_t FileTime::Now() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return FromUnix(ts.tv_sec, ts.tv_nsec);
}

uint64_t FileTime::FromUnix(int64_t seconds, int64_t nanoseconds) {
    const int64_t minSeconds = -static_cast<int64_t>(kUnixEpoch / kTicksPerSecond);
    if (seconds < minSeconds) {
        return 0;
    }
    const uint64_t sinceEpoch1601 = static_cast<uint64_t>(seconds - minSeconds);
    const int64_t ticks = nanoseconds / 100;
    // Negative nanoseconds give negative ticks, which may not reach back past 1601. Elsewhere the
    // unsigned addition below wraps and so subtracts: 0 s and -100 ns give kUnixEpoch - 1.
    if (ticks < 0 && sinceEpoch1601 == 0) {
        return 0;
    }
    return sinceEpoch1601 * kTicksPerSecond + static_cast<uint64_t>(ticks);
}

void FileTime::ToUnix(uint64_t fileTime, int64_t& seconds, int64_t& nanoseconds) {
    const int64_t minSeconds = static_cast<int64_t>(kUnixEpoch / kTicksPerSecond);
    // Dividing the unsigned ticks first keeps nanoseconds from going negative before 1970: one
    // tick before the epoch gives -1 s and 999999900 ns.
    seconds = static_cast<int64_t>(fileTime / kTicksPerSecond) - minSeconds;
    nanoseconds = static_cast<int64_t>(fileTime % kTicksPerSecond) * 100;
}

bool FileTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int FileTime::DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool FileTime::FromSystemTime(const SystemTime& st, uint64_t& fileTime) {
    // The month is tested before the day, so DaysInMonth is asked about real months only. A leap
    // second, 60, is refused.
    if (st.year < 1601 || st.year > 30827 || st.month < 1 || st.month > 12 || st.day < 1 ||
        st.day > DaysInMonth(st.year, st.month) || st.hour > 23 || st.minute > 59 ||
        st.second > 59 || st.milliseconds > 999) {
        return false;
    }
    const int64_t days = DaysFromCivil(st.year, st.month, st.day) + kDays1601To1970;
    const int64_t seconds = static_cast<int64_t>(st.hour) * 3600 + st.minute * 60 + st.second;
    fileTime = static_cast<uint64_t>(days) * kTicksPerDay +
               static_cast<uint64_t>(seconds) * kTicksPerSecond +
               static_cast<uint64_t>(st.milliseconds) * 10000;
    return true;
}

bool FileTime::ToSystemTime(uint64_t fileTime, SystemTime& st) {
    if (fileTime > kMaxConvertible) {
        return false;
    }
    const int64_t days = static_cast<int64_t>(fileTime / kTicksPerDay);
    const uint64_t inDay = fileTime % kTicksPerDay;
    int64_t y;
    int m;
    int d;
    CivilFromDays(days - kDays1601To1970, y, m, d);
    SystemTime out;
    out.year = static_cast<uint16_t>(y);
    out.month = static_cast<uint16_t>(m);
    out.day = static_cast<uint16_t>(d);
    // 1601-01-01 was a Monday.
    out.dayOfWeek = static_cast<uint16_t>((days + 1) % 7);
    const uint64_t seconds = inDay / kTicksPerSecond;
    out.hour = static_cast<uint16_t>(seconds / 3600);
    out.minute = static_cast<uint16_t>(seconds / 60 % 60);
    out.second = static_cast<uint16_t>(seconds % 60);
    // Ticks below a whole millisecond are dropped, so converting back can give a slightly earlier
    // time.
    out.milliseconds = static_cast<uint16_t>(inDay % kTicksPerSecond / 10000);
    st = out;
    return true;
}

bool FileTime::UniversalToLocal(uint64_t universal, uint64_t& local) {
    int64_t seconds;
    int64_t nanoseconds;
    ToUnix(universal, seconds, nanoseconds);
    int64_t offset;
    if (!ZoneOffsetAt(seconds, offset)) {
        return false;
    }
    return Shift(universal, offset, local);
}

bool FileTime::LocalToUniversal(uint64_t local, uint64_t& universal) {
    int64_t seconds;
    int64_t nanoseconds;
    ToUnix(local, seconds, nanoseconds);
    // The offset belongs to the universal instant, which is not known yet:
    // guess with the offset at the local reading, then correct once.
    int64_t offset;
    // In a zone going from +1 h to +2 h at 01:00 UTC, local 01:30 that day first gets +2 h, then
    // the offset at 23:30 UTC the day before, +1 h, and so ends at 00:30 UTC.
    if (!ZoneOffsetAt(seconds, offset) || !ZoneOffsetAt(seconds - offset, offset)) {
        return false;
    }
    return Shift(local, -offset, universal);
}

} // namespace Platform
