/*
 * Hands a text to the UI renderer and stores its measured rectangle, both only after changed was
 * raised, so a steady text costs one flag test per Render. Leaving the stage flushes the record
 * and raises the flag, so a later Render submits it again under the same element id.
 */
#include "w2d/W2DText.h"

#include "managers/FontManager.h"
#include "ui/UIRenderer.h"

namespace W2D {

CORVANE_IMPLEMENT_CLASS(W2D::W2DText, "WDTE", W2D::W2DEntity);

W2DText::W2DText() : _elementId(NewElementId()) {}

W2DText::~W2DText() = default;

void W2DText::Render() {
    if (!changed) {
        return;
    }
    if (UIRenderer::HasInstance()) {
        UIRenderer::Instance()->UpdateElement(_elementId, depth, Math::float4(position.x(), position.y(), 0.0f, 1.0f),
                                              Math::float4(size.x(), size.y(), 0.0f, 1.0f), fontName, colour, text,
                                              alignment, rotation);
    }
    // Without a font manager the previous rectangle stays, all zeros before the first measurement.
    if (FontManager::HasInstance()) {
        _measuredSize = FontManager::Instance()->GetTextExtent(position.x(), position.y(), size.x(), size.y(),
                                                               static_cast<int32_t>(alignment), text, fontName);
    }
    changed = false;
}

void W2DText::OnRemoveFromStage() {
    W2DEntity::OnRemoveFromStage();
    if (UIRenderer::HasInstance()) {
        UIRenderer::Instance()->FlushElement(_elementId);
    }
    changed = true;
}

} // namespace W2D
