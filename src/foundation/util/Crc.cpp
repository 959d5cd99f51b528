/*
 * Computes a CRC-32 one byte at a time from a table of 256 entries. Begin clears the running
 * checksum, Compute carries it from call to call, so split data gives the same result as one
 * piece, and End makes it readable.
 */
#include "foundation/util/Crc.h"

#include "foundation/core/Debug.h"

#include <array>

namespace Util {

namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7u;

// Built on first use; the function-local static makes that safe on any thread.
const std::array<uint32_t, 256>& Table() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t value = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 0x80000000u) ? (value << 1) ^ kPolynomial : value << 1;
            }
            t[i] = value;
        }
        return t;
    }();
    return table;
}

} // namespace

Crc::Crc() {
    (void)Table();
}

void Crc::Begin() {
    _inBegin = true;
    _resultValid = false;
    _checksum = 0;
}

void Crc::Compute(const void* data, size_t sizeBytes) {
    CORVANE_ASSERT(_inBegin);
    const std::array<uint32_t, 256>& table = Table();
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint32_t checksum = _checksum;
    for (size_t i = 0; i < sizeBytes; ++i) {
        // The checksum's top byte and the data byte pick the entry, and the shift drops that top
        // byte. From 0, a single byte 1 gives table[1], 0x04C11DB7.
        checksum = (checksum << 8) ^ table[bytes[i] ^ (checksum >> 24)];
    }
    _checksum = checksum;
}

void Crc::End() {
    _inBegin = false;
    _resultValid = true;
}

uint32_t Crc::GetResult() const {
    CORVANE_ASSERT(_resultValid);
    return _checksum;
}

} // namespace Util
