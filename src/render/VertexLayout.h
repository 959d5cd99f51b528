#pragma once

#include "render/D3D9VertexLayout.h"

namespace CoreGraphics {

// The vertex layout the rest of the system uses.
class VertexLayout : public Win360::D3D9VertexLayout {
    CORVANE_DECLARE_CLASS(CoreGraphics::VertexLayout);

public:
    VertexLayout();

protected:
    ~VertexLayout() override;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::VertexLayout);
