#pragma once

#include "foundation/util/String.h"

#include <compare>
#include <cstdint>

namespace Util {

// A 128-bit unique id in the Windows GUID layout: a 32-bit, two 16-bit and
// eight 8-bit fields, the numbers stored little-endian. These 16 bytes are
// what database cells and binary files hold. The default value is the nil GUID.
class Guid {
public:
    static constexpr int kSizeBytes = 16;

    Guid() = default;
    // From the 16 stored bytes; sizeBytes must be 16.
    Guid(const unsigned char* bytes, int sizeBytes);

    // A new random (version 4) value.
    void Generate();
    // The lower-case 8-4-4-4-12 text, the first three groups written as numbers.
    String AsString() const;
    // Parses the 8-4-4-4-12 text (hex digits in either case). A text that does
    // not parse gives the nil GUID.
    void FromString(const String& text);
    static Guid FromStringStatic(const String& text);
    // The 16 stored bytes; returns their count.
    int AsBinary(const unsigned char*& outBytes) const;

    bool IsValid() const;
    // A 16-bit hash of the bytes (the DCE uuid hash).
    int HashCode() const;

    // Orders by the first field as an unsigned number, then the two 16-bit
    // fields, then the eight bytes: the order of sorted containers of GUIDs.
    int Compare(const Guid& other) const;
    bool operator==(const Guid& o) const { return Compare(o) == 0; }
    bool operator!=(const Guid& o) const { return Compare(o) != 0; }
    bool operator<(const Guid& o) const { return Compare(o) < 0; }
    bool operator>(const Guid& o) const { return Compare(o) > 0; }
    bool operator<=(const Guid& o) const { return Compare(o) <= 0; }
    bool operator>=(const Guid& o) const { return Compare(o) >= 0; }

    // Two numbers that order as Compare does, the high one first: a sort of
    // many GUIDs then compares integers instead of fields packed in bytes.
    struct SortKey {
        uint64_t high = 0;
        uint64_t low = 0;
        auto operator<=>(const SortKey&) const = default;
    };
    SortKey GetSortKey() const;

private:
    uint32_t Data1() const;
    uint16_t Data2() const;
    uint16_t Data3() const;

    unsigned char _bytes[kSizeBytes] = {};
};

static_assert(sizeof(Guid) == Guid::kSizeBytes);

} // namespace Util
