#pragma once

#include <cstdint>

namespace Platform {

// A broken-down date and time with the fields and ranges of the Windows
// SYSTEMTIME record: month 1..12, dayOfWeek 0 (Sunday)..6.
struct SystemTime {
    uint16_t year = 1601;
    uint16_t month = 1;
    uint16_t dayOfWeek = 1;
    uint16_t day = 1;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;

    static SystemTime UniversalNow();
    static SystemTime LocalNow();

    bool operator==(const SystemTime&) const = default;
};

} // namespace Platform
