#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// UTF-8 <-> UTF-16 conversion as Windows does it with flags 0: malformed input
// never fails, every ill-formed part becomes U+FFFD (one per maximal ill-formed
// subsequence in UTF-8, one per lone surrogate in UTF-16).
class Utf {
public:
    static constexpr char16_t kReplacement = 0xFFFD;

    // Converts src and returns the number of units the result needs (no
    // terminator counted). The units are written only when they all fit in
    // dstUnits; otherwise dst is left untouched, so "does not fit" is
    // result > dstUnits and is the only failure.
    static size_t Utf8ToUtf16(std::string_view src, char16_t* dst, size_t dstUnits);
    static size_t Utf16ToUtf8(std::u16string_view src, char* dst, size_t dstBytes);

    static std::u16string ToUtf16(std::string_view src);
    static std::string ToUtf8(std::u16string_view src);
    // Length of a zero-terminated UTF-16 text.
    static size_t Length(const char16_t* text);

    // The Windows-1252 code page, the keyboard's characters: the UTF-16 unit of
    // a byte (U+FFFD for the five bytes the code page leaves out), and the byte
    // of a code point ('?' when the code page has none).
    static char16_t Windows1252ToUtf16(unsigned char byte);
    static unsigned char Utf16ToWindows1252(char32_t codePoint);
};

} // namespace Platform
