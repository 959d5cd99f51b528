/*
 * Converts antialias quality codes to names and back through one table indexed by the code.
 */
#include "graphics/AntiAliasQuality.h"

#include "foundation/core/Debug.h"
#include "foundation/util/String.h"

namespace CoreGraphics {

namespace {
// The order must follow the enum: "Medium" stands at index 2 because Medium is 2. ToString gives
// "" from 4 upwards.
constexpr const char* kAntiAliasQualityNames[] = {"None", "Low", "Medium", "High"};
}

AntiAliasQuality::Code AntiAliasQuality::FromString(const Util::String& text) {
    for (uint32_t code = 0; code < 4; ++code) {
        if (text == kAntiAliasQualityNames[code]) {
            return static_cast<Code>(code);
        }
    }
    Core::Error("Invalid antialias quality string '%s'!", text.AsCharPtr());
}

const char* AntiAliasQuality::ToString(Code code) {
    return code < 4 ? kAntiAliasQualityNames[code] : "";
}

} // namespace CoreGraphics
