#pragma once

#include <cstdint>

namespace Util {
class String;
}

namespace CoreGraphics {

// The antialias quality the player may ask for with "-aa". It travels to the
// display device but the picture is never multisampled.
class AntiAliasQuality {
public:
    enum Code : uint32_t {
        None = 0,
        Low = 1,
        Medium = 2,
        High = 3,
    };

    // Exact, case-sensitive names; any other text is a fatal error.
    static Code FromString(const Util::String& text);
    static const char* ToString(Code code);
};

} // namespace CoreGraphics
