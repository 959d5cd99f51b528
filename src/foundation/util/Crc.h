#pragma once

#include <cstddef>
#include <cstdint>

namespace Util {

// CRC-32 with the polynomial 0x04C11DB7, most significant bit first, starting
// from 0 and without a final inversion (so it differs from zlib's crc32).
// Run Begin, Compute over the data in as many pieces as needed, End, then
// read GetResult. One object belongs to the thread that computes with it.
class Crc {
public:
    Crc();

    void Begin();
    void Compute(const void* data, size_t sizeBytes);
    void End();
    // Valid after End.
    uint32_t GetResult() const;

private:
    bool _inBegin = false;
    bool _resultValid = false;
    uint32_t _checksum = 0;
};

} // namespace Util
