#pragma once

#include <cstdint>

namespace IO {

// A Windows file time: 100-nanosecond intervals since 1 January 1601 (UTC),
// kept as two 32-bit halves, low half first, as the file system hands it out.
class FileTime {
public:
    FileTime() = default;
    explicit FileTime(uint64_t ticks)
        : _lowDateTime(static_cast<uint32_t>(ticks)), _highDateTime(static_cast<uint32_t>(ticks >> 32)) {}

    uint64_t AsUInt64() const { return (static_cast<uint64_t>(_highDateTime) << 32) | _lowDateTime; }
    uint32_t GetLowDateTime() const { return _lowDateTime; }
    uint32_t GetHighDateTime() const { return _highDateTime; }

    // Ordered as one 64-bit count, the way the system compares file times.
    bool operator==(const FileTime& other) const { return AsUInt64() == other.AsUInt64(); }
    bool operator!=(const FileTime& other) const { return AsUInt64() != other.AsUInt64(); }
    bool operator<(const FileTime& other) const { return AsUInt64() < other.AsUInt64(); }
    bool operator>(const FileTime& other) const { return AsUInt64() > other.AsUInt64(); }

private:
    uint32_t _lowDateTime = 0;
    uint32_t _highDateTime = 0;
};

} // namespace IO
