#pragma once

#include "foundation/math/float4.h"
#include "w2d/W2DEntity.h"

#include <cstdint>

namespace W2D {

// A solid-colour rectangle on a stage (backgrounds, dimming layers, bars).
// Owners write the fields and set `changed`; Render hands one record over
// per change. It stays on screen while on a stage, whatever its visible flag.
class W2DQuad : public W2DEntity {
    CORVANE_DECLARE_CLASS(W2D::W2DQuad);

public:
    W2DQuad();

    // Marks the quad changed, so the same record goes again.
    void SetVisible(bool visible) override;
    void Render() override;
    // Leaves the UI renderer; attaching again hands the record over again.
    void OnRemoveFromStage() override;

    uint32_t GetElementId() const { return _elementId; }

    // Top left corner (x, y; z goes into the corners) and size (x, y), in
    // virtual-screen units.
    Math::float4 position{0.0f, 0.0f, 0.0f, 1.0f};
    Math::float4 size{0.0f, 0.0f, 0.0f, 1.0f};
    // Opaque white until the creator sets one.
    Math::float4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t depth = 0;
    bool changed = false;

protected:
    ~W2DQuad() override;

private:
    uint32_t _elementId;
};

} // namespace W2D

CORVANE_REGISTER_CLASS(W2D::W2DQuad);
