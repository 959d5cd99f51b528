#pragma once

#include <cstddef>
#include <cstdint>

namespace Memory {

// The layout every heap block follows: the caller's pointer is the raw block
// address plus 16 with the low four bits cleared, and the byte in front of it
// keeps the raw address's low four bits, so the raw block is found again.
class AlignedBlock {
public:
    static constexpr size_t kHeaderBytes = 16;

    // The caller's pointer for a raw block, not yet marked.
    static void* AlignedFor(void* raw) {
        uintptr_t rawAddress = reinterpret_cast<uintptr_t>(raw);
        return reinterpret_cast<void*>((rawAddress + kHeaderBytes) & ~uintptr_t(15));
    }

    // Marks and returns the caller's pointer inside a raw block of size + 16 bytes.
    static void* FromRaw(void* raw) {
        unsigned char* aligned = static_cast<unsigned char*>(AlignedFor(raw));
        aligned[-1] = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(raw) & 15);
        return aligned;
    }

    static void* ToRaw(void* aligned) {
        const unsigned char* bytes = static_cast<const unsigned char*>(aligned);
        uintptr_t rawAddress = (reinterpret_cast<uintptr_t>(aligned) - kHeaderBytes) | (bytes[-1] & 15u);
        return reinterpret_cast<void*>(rawAddress);
    }

    // The raw size for a caller's size; false when it does not fit in size_t.
    static bool RawSize(size_t size, size_t& rawSize) {
        return !__builtin_add_overflow(size, kHeaderBytes, &rawSize);
    }
};

} // namespace Memory
