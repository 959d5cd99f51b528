/*
 * Converts 128-bit ids between their 16 stored bytes, their text and integer sort keys. Parsing,
 * printing, comparing and sort keys all treat the first eight bytes as three little-endian numbers
 * and the last eight as single bytes, so these paths must change together. Text is parsed into a
 * local array and copied into the id after the whole of it has been accepted.
 */
#include "foundation/util/Guid.h"

#include "foundation/core/Debug.h"
#include "platform/RandomBytes.h"

#include <cstdio>
#include <cstring>

namespace Util {

namespace {

constexpr int kTextLength = 36;

// Gives 0 to 15, or -1 for any other character, including the terminator, which lets ParseHex stop
// on it.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads `digits` hex digits as one number; false on any other character.
bool ParseHex(const char* text, int digits, uint32_t& out) {
    uint32_t value = 0;
    for (int i = 0; i < digits; ++i) {
        const int v = HexValue(text[i]);
        if (v < 0) {
            return false;
        }
        // Each digit moves the earlier ones up four bits: "1f" gives 1, then 16 + 15 = 31. Eight
        // digits just fill the 32 bits.
        value = (value << 4) | static_cast<uint32_t>(v);
    }
    out = value;
    return true;
}

bool ParseText(const char* text, int length, unsigned char (&bytes)[Guid::kSizeBytes]) {
    // The length is tested before the dashes, so the fixed positions are not read in a shorter
    // text.
    if (!text || length != kTextLength || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
        text[23] != '-') {
        return false;
    }
    uint32_t data1, data2, data3, pair;
    if (!ParseHex(text, 8, data1) || !ParseHex(text + 9, 4, data2) || !ParseHex(text + 14, 4, data3)) {
        return false;
    }
    // Low byte first: the group "00112233" is stored as 33 22 11 00.
    bytes[0] = static_cast<unsigned char>(data1);
    bytes[1] = static_cast<unsigned char>(data1 >> 8);
    bytes[2] = static_cast<unsigned char>(data1 >> 16);
    bytes[3] = static_cast<unsigned char>(data1 >> 24);
    bytes[4] = static_cast<unsigned char>(data2);
    bytes[5] = static_cast<unsigned char>(data2 >> 8);
    bytes[6] = static_cast<unsigned char>(data3);
    bytes[7] = static_cast<unsigned char>(data3 >> 8);
    // The last two groups are the eight single bytes, in text order.
    static const int kByteOffsets[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        // Starting at 19 and 24 steps over the dashes at 18 and 23.
        if (!ParseHex(text + kByteOffsets[i], 2, pair)) {
            return false;
        }
        bytes[8 + i] = static_cast<unsigned char>(pair);
    }
    return true;
}

} // namespace

Guid::Guid(const unsigned char* bytes, int sizeBytes) {
    CORVANE_ASSERT(bytes && sizeBytes == kSizeBytes);
    std::memcpy(_bytes, bytes, kSizeBytes);
}

void Guid::Generate() {
    if (!Platform::FillRandomBytes(_bytes, kSizeBytes)) {
        Core::Error("Guid::Generate(): no random bytes available!\n");
    }
    // Version 4 in the top bits of the third field, the standard variant in byte 8.
    _bytes[7] = static_cast<unsigned char>((_bytes[7] & 0x0F) | 0x40);
    // Keeps six random bits, so byte 8 lies between 0x80 and 0xBF and the fourth text group starts
    // with 8, 9, a or b.
    _bytes[8] = static_cast<unsigned char>((_bytes[8] & 0x3F) | 0x80);
}

String Guid::AsString() const {
    char text[kTextLength + 1];
    std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned>(Data1()), static_cast<unsigned>(Data2()), static_cast<unsigned>(Data3()),
                  _bytes[8], _bytes[9], _bytes[10], _bytes[11], _bytes[12], _bytes[13], _bytes[14], _bytes[15]);
    return String(text);
}

void Guid::FromString(const String& text) {
    unsigned char parsed[kSizeBytes];
    if (ParseText(text.AsCharPtr(), text.Length(), parsed)) {
        std::memcpy(_bytes, parsed, kSizeBytes);
    } else {
        // Clears the old value too, so a failed parse never leaves the previous id in place.
        std::memset(_bytes, 0, kSizeBytes);
    }
}

Guid Guid::FromStringStatic(const String& text) {
    Guid guid;
    guid.FromString(text);
    return guid;
}

// Hands out a pointer into this object, not a copy: it lasts as long as the id and sees later
// changes to it.
int Guid::AsBinary(const unsigned char*& outBytes) const {
    outBytes = _bytes;
    return kSizeBytes;
}

bool Guid::IsValid() const {
    for (unsigned char b : _bytes) {
        if (b != 0) {
            return true;
        }
    }
    return false;
}

int Guid::HashCode() const {
    // Two running 16-bit sums over the bytes, folded modulo 255 (the DCE uuid
    // hash). The second sum can pass 32767 and wraps as the 16-bit original does.
    int16_t c0 = 0;
    int16_t c1 = 0;
    for (unsigned char b : _bytes) {
        c0 = static_cast<int16_t>(c0 + b);
        c1 = static_cast<int16_t>(c1 + c0);
    }
    // C++ remainders take the sign of the dividend, so negative ones are lifted into 0 to 254.
    // With a first byte of 1 and the rest 0, c0 is 1 and c1 is 16: x is 239, y is 15, and the hash
    // is 15 * 256 + 239 = 4079.
    int x = -c1 % 255;
    if (x < 0) {
        x += 255;
    }
    int y = (c1 - c0) % 255;
    if (y < 0) {
        y += 255;
    }
    return y * 256 + x;
}

// A memcmp would order differently, because the numbers are stored low byte first: 0x00000100
// begins with byte 00 and would sort before 0x00000001.
int Guid::Compare(const Guid& other) const {
    if (Data1() != other.Data1()) {
        return Data1() < other.Data1() ? -1 : 1;
    }
    if (Data2() != other.Data2()) {
        return Data2() < other.Data2() ? -1 : 1;
    }
    if (Data3() != other.Data3()) {
        return Data3() < other.Data3() ? -1 : 1;
    }
    for (int i = 8; i < kSizeBytes; ++i) {
        if (_bytes[i] != other._bytes[i]) {
            return _bytes[i] < other._bytes[i] ? -1 : 1;
        }
    }
    return 0;
}

Guid::SortKey Guid::GetSortKey() const {
    SortKey key;
    // The first field fills bits 63 to 32, the second 31 to 16 and the third 15 to 0, so earlier
    // fields outweigh later ones as in Compare.
    key.high = (static_cast<uint64_t>(Data1()) << 32) | (static_cast<uint64_t>(Data2()) << 16) | Data3();
    for (int i = 8; i < kSizeBytes; ++i) {
        key.low = (key.low << 8) | _bytes[i];
    }
    return key;
}

uint32_t Guid::Data1() const {
    return static_cast<uint32_t>(_bytes[0]) | (static_cast<uint32_t>(_bytes[1]) << 8) |
           (static_cast<uint32_t>(_bytes[2]) << 16) | (static_cast<uint32_t>(_bytes[3]) << 24);
}

uint16_t Guid::Data2() const {
    return static_cast<uint16_t>(_bytes[4] | (_bytes[5] << 8));
}

uint16_t Guid::Data3() const {
    return static_cast<uint16_t>(_bytes[6] | (_bytes[7] << 8));
}

} // namespace Util
