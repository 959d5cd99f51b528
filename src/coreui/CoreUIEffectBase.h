#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "render/RenderBatch.h"

#include <cstdint>

namespace CoreGraphics {
class VertexBuffer;
}

// A render-side transition effect, created by class name from a kind-8 draw
// record. The base has no registry entry of its own (effect classes register
// under Core::RefCounted), so the draw list recognises an effect by its C++
// type. Every operation does nothing here; main thread only.
class CoreUIEffectBase : public Core::RefCounted {
public:
    // Writes the effect's vertices from `vertices` on, appends its batches and
    // returns the number of vertices written.
    virtual uint32_t Render(Util::Array<CoreUI::RenderBatch>& batches, uint32_t firstVertex,
                            Ptr<CoreGraphics::VertexBuffer>& vertexBuffer, float* vertices, float depth,
                            uint32_t maxVertices, const Math::matrix44* transform);
    // True while the effect runs.
    virtual bool Update(double elapsedSec);
    virtual void Setup();
    virtual void Discard();
    virtual void OnLostDevice();
    virtual void OnResetDevice();

protected:
    CoreUIEffectBase() = default;
    ~CoreUIEffectBase() override = default;
};
