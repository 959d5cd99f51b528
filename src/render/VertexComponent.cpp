/*
 * Looks up the byte size of a vertex component format.
 */
#include "render/VertexComponent.h"

#include "foundation/core/Debug.h"

namespace CoreGraphics {

int32_t VertexComponent::FormatByteSize(Format format) {
    // Indexed by Format, so the order must match the enum: Float3 is 2 and gives 12.
    static constexpr int32_t kSizes[] = {4, 8, 12, 16, 4, 4, 8, 4, 4, 8, 4, 2, 4, 6, 8};
    if (format < 0 || format >= static_cast<int32_t>(sizeof(kSizes) / sizeof(kSizes[0]))) {
        Core::Error("Can't happen");
    }
    return kSizes[format];
}

} // namespace CoreGraphics
