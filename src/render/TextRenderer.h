#pragma once

#include "render/D3D9TextRenderer.h"

namespace CoreGraphics {

// The text renderer the graphics handler makes.
class TextRenderer : public Direct3D9::D3D9TextRenderer {
    CORVANE_DECLARE_CLASS(CoreGraphics::TextRenderer);
    CORVANE_DECLARE_SINGLETON(TextRenderer)

public:
    TextRenderer();

protected:
    ~TextRenderer() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::TextRenderer);
