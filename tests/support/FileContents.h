#pragma once

#include <string>

#include "platform/File.h"

namespace TestSupport {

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

} // namespace TestSupport
