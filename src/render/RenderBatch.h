#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "render/ManagedTexture.h"
#include "render/ShaderInstance.h"

#include <cstdint>

namespace CoreUI {

// One draw call of the UI renderer: a range of its vertex buffer, the texture
// and the shader instance. Vertices are nine floats: x, y, z, r, g, b, a, u, v.
struct RenderBatch {
    static constexpr uint32_t kFloatsPerVertex = 9;

    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // Null for an untextured batch; a null shader means the UI renderer's default.
    Ptr<Resources::ManagedTexture> texture;
    Ptr<CoreGraphics::ShaderInstance> shader;
};

} // namespace CoreUI
