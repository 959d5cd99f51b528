#pragma once

#include "foundation/math/float4.h"
#include "foundation/util/String.h"
#include "w2d/W2DEntity.h"

#include <cstdint>

namespace W2D {

// A text laid out in a rectangle with a named font. Owners write the fields
// and set `changed`; each Render with a change hands the record over and
// measures the text once with the font manager. It stays on screen while on
// a stage, whatever its visible flag.
class W2DText : public W2DEntity {
    CORVANE_DECLARE_CLASS(W2D::W2DText);

public:
    W2DText();

    void Render() override;
    // Leaves the UI renderer; attaching again hands the record over again.
    void OnRemoveFromStage() override;

    uint32_t GetElementId() const { return _elementId; }
    // The font manager's rectangle (left, top, width, height) of the last hand-over.
    const Math::float4& GetMeasuredSize() const { return _measuredSize; }

    Math::float4 position{0.0f, 0.0f, 0.0f, 1.0f};
    Math::float4 size{0.0f, 0.0f, 0.0f, 1.0f};
    // Opaque white until the creator sets one.
    Math::float4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t depth = 0;
    Util::String fontName;
    Util::String text;
    // The font layout's flags: bits 0-1 horizontal, bits 2-3 vertical.
    uint32_t alignment = 0;
    float rotation = 0.0f;
    bool changed = true;

protected:
    ~W2DText() override;

private:
    uint32_t _elementId;
    Math::float4 _measuredSize{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace W2D

CORVANE_REGISTER_CLASS(W2D::W2DText);
