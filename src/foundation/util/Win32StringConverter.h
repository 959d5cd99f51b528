#pragma once

#include <cstddef>

#include "foundation/util/String.h"

namespace Win32 {

// Converts engine text (UTF-8) to and from the 16-bit units the platform's
// wide interfaces take. Ill-formed input is not an error: it converts with
// U+FFFD in place of the bad parts. Only a result that does not fit is.
class Win32StringConverter {
public:
    // Writes the UTF-16 form and a terminating zero into dst, which holds
    // dstSizeBytes bytes, and returns the units written counting the zero.
    // One unit always stays free, so at most dstSizeBytes / 2 - 1 units are
    // used; a text that needs more is a fatal error.
    static int UTF8ToWide(const Util::String& src, char16_t* dst, int dstSizeBytes);
    static int UTF8ToWide(const char* src, char16_t* dst, int dstSizeBytes);
    // The UTF-8 form of a zero-terminated UTF-16 text, of any length.
    static Util::String WideToUTF8(const char16_t* src);
    // The UTF-16 unit of a Windows-1252 byte, the code page typed characters
    // arrive in; U+FFFD for the bytes it leaves out.
    static char16_t Windows1252ToWide(unsigned char byte);
    // The UTF-8 form of a Windows-1252 text.
    static Util::String Windows1252ToUTF8(const Util::String& src);
};

} // namespace Win32
