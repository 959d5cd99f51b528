/*
 * Ties the text renderer singleton to its Direct3D 9 base; the constructor and destructor pair the
 * singleton macros, and drawing is inherited.
 */
#include "render/TextRenderer.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::TextRenderer, "TXRR", Direct3D9::D3D9TextRenderer);

TextRenderer::TextRenderer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

TextRenderer::~TextRenderer() {
    CORVANE_DESTRUCT_SINGLETON;
}

} // namespace CoreGraphics
