/*
 * Converts codes to and from four-character text, with the first character in the highest byte.
 */
#include "foundation/util/FourCC.h"

#include "foundation/util/String.h"

namespace Util {

FourCC FourCC::FromString(const String& text) {
    if (text.Length() != 4) {
        return FourCC();
    }
    const char* chars = text.AsCharPtr();
    return FourCC(chars[0], chars[1], chars[2], chars[3]);
}

String FourCC::AsString() const {
    char chars[5];
    AsChars(chars);
    return String(chars);
}

void FourCC::AsChars(char (&out)[5]) const {
    // For 0x52454643 the shifts give 0x52, 0x45, 0x46 and 0x43, the characters R, E, F and C.
    out[0] = static_cast<char>((_value >> 24) & 0xff);
    out[1] = static_cast<char>((_value >> 16) & 0xff);
    out[2] = static_cast<char>((_value >> 8) & 0xff);
    out[3] = static_cast<char>(_value & 0xff);
    out[4] = 0;
}

} // namespace Util
