#pragma once

#include <cstdint>
#include <string>

namespace IoTest {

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
