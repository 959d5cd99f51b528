#pragma once

#include <cstdint>

#include "platform/SystemTime.h"

namespace Platform {

// Windows file times: 100-nanosecond intervals since 1 January 1601 (UTC unless
// a name says local). Conversions that Windows refuses fail here too, returning
// false and leaving the output alone.
class FileTime {
public:
    static constexpr uint64_t kTicksPerSecond = 10000000;
    // 1970-01-01 as a file time: 11644473600 s after 1601-01-01.
    static constexpr uint64_t kUnixEpoch = 116444736000000000ULL;
    // Windows' own limit for broken-down conversions.
    static constexpr uint64_t kMaxConvertible = 0x7FFFFFFFFFFFFFFFULL;

    static uint64_t Now();
    // Instants before 1601 give 0.
    static uint64_t FromUnix(int64_t seconds, int64_t nanoseconds);
    static void ToUnix(uint64_t fileTime, int64_t& seconds, int64_t& nanoseconds);

    // Field-by-field, no time-zone change; dayOfWeek of the input is ignored.
    static bool FromSystemTime(const SystemTime& st, uint64_t& fileTime);
    static bool ToSystemTime(uint64_t fileTime, SystemTime& st);

    // Moves between universal and local file times with the zone offset in
    // force at that instant.
    static bool UniversalToLocal(uint64_t universal, uint64_t& local);
    static bool LocalToUniversal(uint64_t local, uint64_t& universal);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
};

} // namespace Platform
