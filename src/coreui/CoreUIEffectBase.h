#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "render/RenderBatch.h"

#include <cstdint>
#include <type_traits>

namespace Core {
class Rtti;
}
namespace CoreGraphics {
class ShaderInstance;
class VertexBuffer;
}
namespace Resources {
class ManagedTexture;
}

// A render-side transition effect, created by class name from a kind-8 draw
// record. The base has no registry entry of its own (effect classes register
// under Core::RefCounted), so each effect class also enters itself in the
// list of effect classes, which the draw list asks before it constructs
// anything a record names: CORVANE_IMPLEMENT_EFFECT_CLASS does both in one
// line. Every operation does nothing here; main thread only.
class CoreUIEffectBase : public Core::RefCounted {
public:
    // Run by CORVANE_IMPLEMENT_EFFECT_CLASS during static initialisation;
    // always true.
    static bool RegisterEffectClass(const Core::Rtti& rtti);
    static bool IsEffectClass(const Core::Rtti& rtti);

    // Writes the effect's vertices from `vertices` on, appends its batches and
    // returns the number of vertices written. `maxVertices` is the room left
    // in the buffer: an effect that needs more writes nothing and returns 0.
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

    // A new managed texture holding the shared texture resource of that id,
    // filled with a copy of the back buffer; a second effect of the same id
    // shares the resource and copies into it again. Null without the shared
    // resource server or when no copy could be made.
    static Ptr<Resources::ManagedTexture> CaptureScreen(const char* resourceId);
    // Gives the effect's use of its capture back to the shared resource
    // server (the last user's release unloads it) and drops the texture.
    static void ReleaseCapture(Ptr<Resources::ManagedTexture>& texture);

    // Clip-space x of a virtual-screen x, with Direct3D's half-pixel shift.
    static float ClipX(float x) { return 2.0f * x / 1024.0f - 1.0f - 1.0f / 1024.0f; }
    // Clip-space y of a virtual-screen y; `halfPixel` is the y shift's sign
    // (the page turns use both).
    static float ClipY(float y, float halfPixel) { return 1.0f - 2.0f * y / 768.0f + halfPixel / 768.0f; }
    // One vertex at out: (clipX, clipY, 0, 1) through the transform (none is
    // the identity), z = depth; out moves on by one vertex.
    static void WriteVertex(float*& out, float clipX, float clipY, float depth, const Math::float4& colour, float u,
                            float v, const Math::matrix44* transform);
    static void AppendBatch(Util::Array<CoreUI::RenderBatch>& batches, uint32_t firstVertex, uint32_t count,
                            const Ptr<Resources::ManagedTexture>& texture,
                            const Ptr<CoreGraphics::ShaderInstance>& shader);
    // The UI renderer's "shd:quad" and the particle server's
    // "shd:w2dparticle_norm"; null (the default UI shader) without them.
    static Ptr<CoreGraphics::ShaderInstance> QuadShader();
    static Ptr<CoreGraphics::ShaderInstance> ParticleNormalShader();
};

// In an effect's source file, in place of CORVANE_IMPLEMENT_CLASS: the class
// registers as any other and is known as an effect from the same line, so an
// effect cannot be built by name yet refused as unknown.
#define CORVANE_IMPLEMENT_EFFECT_CLASS(type, fourcc)                                                  \
    CORVANE_IMPLEMENT_CLASS(type, fourcc, ::Core::RefCounted);                                        \
    static_assert(std::is_base_of_v<CoreUIEffectBase, type>, #type " is no effect");                  \
    [[maybe_unused]] static const bool CORVANE_REGISTRATION_NAME(__COUNTER__) =                       \
        CoreUIEffectBase::RegisterEffectClass(type::RTTI)
