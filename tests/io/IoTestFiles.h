#pragma once

#include <string>

#include "platform/File.h"

namespace IoTest {

// Writes the bytes to a new or emptied file; false when it cannot be written.
inline bool WriteFile(const std::string& path, const std::string& bytes) {
    using Platform::File;
    const int fd = File::Open(path.c_str(), File::Access::Write, File::Pattern::Sequential);
    if (fd == File::kInvalid) {
        return false;
    }
    const bool written = File::Write(fd, bytes.data(), bytes.size());
    File::Close(fd);
    return written;
}

// The file's bytes, or "<none>" when it cannot be opened.
inline std::string ReadFile(const std::string& path) {
    using Platform::File;
    const int fd = File::Open(path.c_str(), File::Access::Read, File::Pattern::Sequential);
    if (fd == File::kInvalid) {
        return "<none>";
    }
    std::string bytes(static_cast<size_t>(File::Size(fd)), '\0');
    File::Read(fd, bytes.data(), bytes.size());
    File::Close(fd);
    return bytes;
}

// Bytes that differ from block to block, so that a misplaced block shows.
inline std::string PatternBytes(size_t count) {
    std::string bytes(count, '\0');
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < count; i++) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<char>(x);
    }
    return bytes;
}

} // namespace IoTest
