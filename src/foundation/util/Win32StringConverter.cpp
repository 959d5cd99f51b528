/*
 * Converts text between UTF-8, UTF-16 and Windows-1252 by way of the Platform::Utf functions. Both
 * UTF-16 directions work in two passes: a call with a null destination measures the result, and a
 * second call writes it. Windows-1252 text is first widened to UTF-16 and then takes the same path
 * as other wide text.
 */
#include "foundation/util/Win32StringConverter.h"

#include <cstring>
#include <string>
#include <string_view>

#include "foundation/core/Debug.h"
#include "platform/Utf.h"

namespace Win32 {

int Win32StringConverter::UTF8ToWide(const Util::String& src, char16_t* dst, int dstSizeBytes) {
    return UTF8ToWide(src.AsCharPtr(), dst, dstSizeBytes);
}

int Win32StringConverter::UTF8ToWide(const char* src, char16_t* dst, int dstSizeBytes) {
    const char* text = src != nullptr ? src : "";
    const std::string_view view(text, std::strlen(text));
    // The terminator is converted as part of the text, as with source length -1.
    const int capacity = dst != nullptr && dstSizeBytes >= 2 ? dstSizeBytes / 2 - 1 : 0;
    // The + 1 counts the terminator. With dstSizeBytes 8 there are 4 units and capacity is 3: "ab"
    // needs 3 and fits, "abc" needs 4 and is fatal. A null dst has capacity 0, which even an empty
    // text exceeds.
    const size_t needed = Platform::Utf::Utf8ToUtf16(view, nullptr, 0) + 1;
    if (needed > static_cast<size_t>(capacity)) {
        Core::Error("Win32StringConverter::UTF8ToWide() failed to convert string '%s' to wide char!", text);
    }
    Platform::Utf::Utf8ToUtf16(view, dst, static_cast<size_t>(capacity));
    const int n = static_cast<int>(needed);
    dst[n - 1] = 0;
    // This is the unit that capacity left free.
    dst[n] = 0;
    return n;
}

Util::String Win32StringConverter::WideToUTF8(const char16_t* src) {
    const std::u16string_view view(src != nullptr ? src : u"", Platform::Utf::Length(src));
    const size_t needed = Platform::Utf::Utf16ToUtf8(view, nullptr, 0);
    // Keeps the cast to int below from overflowing.
    if (needed > 0x7FFFFFF0u) {
        Core::Error("Win32StringConverter::WideToUTF8(): failed to convert string!");
    }
    Util::String result;
    if (needed == 0) {
        return result;
    }
    // Sized from the required length, so no text is too long to convert.
    std::string buffer(needed, '\0');
    Platform::Utf::Utf16ToUtf8(view, buffer.data(), needed);
    result.AssignRange(buffer.data(), static_cast<int>(needed));
    return result;
}

char16_t Win32StringConverter::Windows1252ToWide(unsigned char byte) {
    return Platform::Utf::Windows1252ToUtf16(byte);
}

Util::String Win32StringConverter::Windows1252ToUTF8(const Util::String& src) {
    std::u16string wide;
    wide.reserve(static_cast<size_t>(src.Length()));
    for (int i = 0; i < src.Length(); ++i) {
        // Each byte gives one unit: 0x80 becomes U+20AC, which takes three bytes in UTF-8.
        wide.push_back(Windows1252ToWide(static_cast<unsigned char>(src[i])));
    }
    return WideToUTF8(wide.c_str());
}

} // namespace Win32
