/*
 * Reads the real-time clock and converts it to a broken-down record, in UTC or local time, through
 * one shared helper.
 */
#include "platform/SystemTime.h"

#include <ctime>

namespace Platform {

namespace {

SystemTime FromTm(const tm& t, long nanoseconds) {
    SystemTime st;
    // tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2 and leaves
    // as 2024 and 3.
    st.year = static_cast<uint16_t>(t.tm_year + 1900);
    st.month = static_cast<uint16_t>(t.tm_mon + 1);
    st.dayOfWeek = static_cast<uint16_t>(t.tm_wday);
    st.day = static_cast<uint16_t>(t.tm_mday);
    st.hour = static_cast<uint16_t>(t.tm_hour);
    st.minute = static_cast<uint16_t>(t.tm_min);
    // A leap second reads as the last second of its minute, as on Windows.
    st.second = static_cast<uint16_t>(t.tm_sec > 59 ? 59 : t.tm_sec);
    // Rounds down, so 999999999 ns stays 999.
    st.milliseconds = static_cast<uint16_t>(nanoseconds / 1000000);
    return st;
}

} // namespace

SystemTime SystemTime::UniversalNow() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t;
    gmtime_r(&ts.tv_sec, &t);
    return FromTm(t, ts.tv_nsec);
}

SystemTime SystemTime::LocalNow() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t;
    localtime_r(&ts.tv_sec, &t);
    return FromTm(t, ts.tv_nsec);
}

} // namespace Platform
