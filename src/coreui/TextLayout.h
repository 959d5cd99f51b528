#pragma once

#include "coreui/Font.h"
#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace WonderText {

// The laid-out glyphs of one text element and what shaped them, so that the
// element is laid out again only when one of those changed.
class TextLayout {
public:
    // True when a text of these would lay out as this one did: position and
    // box, colour (baked into the quads), alignment, angle, text and font are
    // the same, and it has quads unless its text is empty (a glyph texture
    // still loading gives none).
    bool Matches(const Math::float4& otherPosition, const Math::float4& otherBox, const Math::float4& otherColor,
                 int otherAlignment, float otherAngle, const Util::String& otherText,
                 const Util::String& otherFontName) const;

    Math::float4 position{0.0f, 0.0f, 0.0f, 1.0f};
    Math::float4 box{0.0f, 0.0f, 0.0f, 1.0f};
    Math::float4 color{0.0f, 0.0f, 0.0f, 0.0f};
    int alignment = 0;
    float angle = 0.0f;
    Util::String text;
    Util::String fontName;
    Util::Array<Font::GlyphQuad> quads;
};

} // namespace WonderText
