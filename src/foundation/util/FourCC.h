#pragma once

#include <cstdint>

namespace Util {

class String;

// A 32-bit code written as four characters, the first one in the most
// significant byte: FourCC("REFC") is 0x52454643. Codes name classes,
// messages, attributes and file tags. The null code (0) means "none".
class FourCC {
public:
    constexpr FourCC() = default;
    constexpr explicit FourCC(uint32_t value) : _value(value) {}
    constexpr FourCC(char first, char second, char third, char fourth)
        : _value((static_cast<uint32_t>(static_cast<unsigned char>(first)) << 24) |
                 (static_cast<uint32_t>(static_cast<unsigned char>(second)) << 16) |
                 (static_cast<uint32_t>(static_cast<unsigned char>(third)) << 8) |
                 static_cast<uint32_t>(static_cast<unsigned char>(fourth))) {}
    // From a four-character literal: FourCC("REFC").
    constexpr explicit FourCC(const char (&text)[5]) : FourCC(text[0], text[1], text[2], text[3]) {}

    // The code of a four-character text; any other length gives the null code.
    static FourCC FromString(const String& text);

    constexpr uint32_t AsUInt() const { return _value; }
    constexpr bool IsValid() const { return _value != 0; }
    String AsString() const;
    // The four characters and a terminating zero, without allocating.
    void AsChars(char (&out)[5]) const;

    friend constexpr bool operator==(FourCC a, FourCC b) { return a._value == b._value; }
    friend constexpr bool operator!=(FourCC a, FourCC b) { return a._value != b._value; }
    friend constexpr bool operator<(FourCC a, FourCC b) { return a._value < b._value; }
    friend constexpr bool operator>(FourCC a, FourCC b) { return a._value > b._value; }
    friend constexpr bool operator<=(FourCC a, FourCC b) { return a._value <= b._value; }
    friend constexpr bool operator>=(FourCC a, FourCC b) { return a._value >= b._value; }

private:
    uint32_t _value = 0;
};

static_assert(FourCC("REFC").AsUInt() == 0x52454643u);

} // namespace Util
