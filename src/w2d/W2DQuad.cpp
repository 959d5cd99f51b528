/*
 * Turns a filled rectangle into four clip-space corners and hands them to the UI renderer under
 * one element id taken at construction. The changed flag links the calls: SetVisible and leaving
 * the stage raise it, and Render spends it.
 */
#include "w2d/W2DQuad.h"

#include "ui/UIRenderer.h"
#include "w2d/W2DModel.h"

namespace W2D {

CORVANE_IMPLEMENT_CLASS(W2D::W2DQuad, "WDQU", W2D::W2DEntity);

W2DQuad::W2DQuad() : _elementId(NewElementId()) {}

W2DQuad::~W2DQuad() = default;

void W2DQuad::SetVisible(bool visible) {
    W2DEntity::SetVisible(visible);
    changed = true;
}

void W2DQuad::Render() {
    if (!changed) {
        return;
    }
    const float x = position.x();
    const float y = position.y();
    const float z = position.z();
    // Goes round the rectangle from (x, y): position (10, 20) with size (100, 50) gives (10, 20),
    // (110, 20), (110, 70), (10, 70) before conversion.
    const Math::float4 corners[4] = {
        W2DModel::ToClipSpace(x, y, z),
        W2DModel::ToClipSpace(x + size.x(), y, z),
        W2DModel::ToClipSpace(x + size.x(), y + size.y(), z),
        W2DModel::ToClipSpace(x, y + size.y(), z),
    };
    if (UIRenderer::HasInstance()) {
        UIRenderer::Instance()->UpdateElement(_elementId, depth, corners, colour, 0.0f);
    }
    changed = false;
}

void W2DQuad::OnRemoveFromStage() {
    W2DEntity::OnRemoveFromStage();
    if (UIRenderer::HasInstance()) {
        UIRenderer::Instance()->FlushElement(_elementId);
    }
    changed = true;
}

} // namespace W2D
