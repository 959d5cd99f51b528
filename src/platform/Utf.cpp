/*
 * Converts text between UTF-8 and UTF-16, and single characters to and from Windows-1252. Two
 * decoders turn input into code points and replace whatever is ill-formed, so the converters above
 * them only measure and encode. Each converter decodes its input twice, first to count the units
 * and then to write them, and the string versions use that count to size their result exactly.
 */
#include "platform/Utf.h"

#include <cstdint>

namespace Platform {

namespace {

// Decodes one code point at s[i]; on ill-formed input returns U+FFFD and
// advances past the maximal ill-formed subpart (at least one byte).
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    const unsigned char b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t cp;
    // lo and hi bound the next continuation byte. Some lead bytes narrow them for the second byte
    // only, which rules out overlong forms, surrogates and values beyond the Unicode range.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) {
            lo = 0xA0;  // overlong below
        } else if (b0 == 0xED) {
            hi = 0x9F;  // surrogates above
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) {
            lo = 0x90;
        } else if (b0 == 0xF4) {
            hi = 0x8F;  // beyond U+10FFFF
        }
    } else {
        // Lands here for stray continuation bytes, for C0 and C1, which could only start overlong
        // forms, and for F5 and above.
        ++i;
        return Utf::kReplacement;
    }
    ++i;
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) {
            return Utf::kReplacement;
        }
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < lo || b > hi) {
            // The offending byte is not consumed, since it may start a character of its own: E2 41
            // reads as U+FFFD and then "A".
            return Utf::kReplacement;
        }
        lo = 0x80;
        hi = 0xBF;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

// Decodes one code point at s[i]; a lone surrogate reads as U+FFFD.
char32_t DecodeUtf16(std::u16string_view s, size_t& i) {
    const char16_t u = s[i++];
    if (u < 0xD800 || u > 0xDFFF) {
        return u;
    }
    if (u <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
        const char16_t low = s[i++];
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00);
    }
    return Utf::kReplacement;
}

} // namespace

size_t Utf::Utf8ToUtf16(std::string_view src, char16_t* dst, size_t dstUnits) {
    size_t needed = 0;
    for (size_t i = 0; i < src.size();) {
        needed += DecodeUtf8(src, i) >= 0x10000 ? 2 : 1;
    }
    // Decided before the first write, so dst is never left half filled. A null dst makes the call
    // a pure measurement.
    if (needed > dstUnits || dst == nullptr) {
        return needed;
    }
    size_t o = 0;
    for (size_t i = 0; i < src.size();) {
        const char32_t cp = DecodeUtf8(src, i);
        if (cp >= 0x10000) {
            // The reverse of the pair decoding: U+1F600 less 0x10000 is 0xF600, whose upper bits
            // give D83D and lower ten bits DE00.
            dst[o++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            dst[o++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            dst[o++] = static_cast<char16_t>(cp);
        }
    }
    return needed;
}

size_t Utf::Utf16ToUtf8(std::u16string_view src, char* dst, size_t dstBytes) {
    size_t needed = 0;
    for (size_t i = 0; i < src.size();) {
        const char32_t cp = DecodeUtf16(src, i);
        // These limits must match the branches of the writing loop below, or the count would
        // differ from the bytes written. A lone surrogate counts three bytes, the length of
        // U+FFFD.
        needed += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    }
    if (needed > dstBytes || dst == nullptr) {
        return needed;
    }
    size_t o = 0;
    for (size_t i = 0; i < src.size();) {
        const char32_t cp = DecodeUtf16(src, i);
        if (cp < 0x80) {
            dst[o++] = static_cast<char>(cp);
        } else if (cp < 0x800) {
            // For example U+00E9 becomes C3 A9.
            dst[o++] = static_cast<char>(0xC0 | (cp >> 6));
            dst[o++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            dst[o++] = static_cast<char>(0xE0 | (cp >> 12));
            dst[o++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            dst[o++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            dst[o++] = static_cast<char>(0xF0 | (cp >> 18));
            dst[o++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            dst[o++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            dst[o++] = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return needed;
}

std::u16string Utf::ToUtf16(std::string_view src) {
    // The first call only measures; the second gets a buffer of exactly that size, so it always
    // fits.
    std::u16string out(Utf8ToUtf16(src, nullptr, 0), u'\0');
    Utf8ToUtf16(src, out.data(), out.size());
    return out;
}

std::string Utf::ToUtf8(std::u16string_view src) {
    std::string out(Utf16ToUtf8(src, nullptr, 0), '\0');
    Utf16ToUtf8(src, out.data(), out.size());
    return out;
}

size_t Utf::Length(const char16_t* text) {
    size_t n = 0;
    // A null pointer counts as empty text. The result is in 16-bit units, so a surrogate pair adds
    // two.
    if (text != nullptr) {
        while (text[n] != 0) {
            ++n;
        }
    }
    return n;
}

namespace {

// The characters Windows-1252 puts at 0x80 to 0x9F; 0 where it has none.
constexpr char16_t kUtfWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

char16_t Utf::Windows1252ToUtf16(unsigned char byte) {
    // Outside 0x80 to 0x9F the code page agrees with Unicode, so the byte is its own code point.
    if (byte < 0x80 || byte >= 0xA0) {
        return byte;
    }
    const char16_t unit = kUtfWindows1252High[byte - 0x80];
    return unit != 0 ? unit : kReplacement;
}

unsigned char Utf::Utf16ToWindows1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    // Searches the table backwards from character to byte: U+0153 sits at index 28 and gives 0x9C.
    // Code points 0x80 to 0x9F are not in the table and end as '?'.
    for (int i = 0; i < 32; ++i) {
        if (kUtfWindows1252High[i] != 0 && kUtfWindows1252High[i] == codePoint) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return '?';
}

} // namespace Platform
