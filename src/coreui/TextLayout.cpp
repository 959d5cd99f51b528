/*
 * Decides whether a cached text layout still fits a text element, so that its quads can be used
 * again.
 */
#include "coreui/TextLayout.h"

namespace WonderText {

bool TextLayout::Matches(const Math::float4& otherPosition, const Math::float4& otherBox,
                         const Math::float4& otherColor, int otherAlignment, float otherAngle,
                         const Util::String& otherText, const Util::String& otherFontName) const {
    // Floats are compared exactly, so the smallest move or turn forces a new layout; the w of
    // position and box is ignored.
    return position.x() == otherPosition.x() && position.y() == otherPosition.y() &&
           position.z() == otherPosition.z() && box.x() == otherBox.x() && box.y() == otherBox.y() &&
           box.z() == otherBox.z() && color == otherColor && alignment == otherAlignment && angle == otherAngle &&
           text == otherText && fontName == otherFontName && (!quads.IsEmpty() || otherText.IsEmpty());
}

} // namespace WonderText
