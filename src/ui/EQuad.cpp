/*
 * Draws an element as one untextured coloured quad and enters the class in the element factory
 * while static objects are initialised.
 */
#include "ui/EQuad.h"

#include "ui/UIElementFactory.h"
#include "ui/UIRenderer.h"

CORVANE_IMPLEMENT_CLASS(EQuad, "EQUI", Element);

namespace {
[[maybe_unused]] const bool eQuadEnteredInRegistry = (EQuad::RegisterWithElementFactory(), true);
}

EQuad::EQuad() = default;

EQuad::~EQuad() = default;

void EQuad::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&EQuad::RTTI, "EQuad");
}

void EQuad::Render() {
    if (!_renderDirty) {
        return;
    }
    const int layer = RenderLayer();
    if (_geometryDirty) {
        ComputeCornerPoints();
    }
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->UpdateElement(_elementId, layer, _cornerPoints, _color, _angle);
    }
    _renderDirty = false;
    _geometryDirty = false;
    // Render replaces the base's whole pass, so the mouse-over mark has to be cleared here as
    // well.
    _mouseOver = false;
}
