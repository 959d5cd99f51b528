/*
 * Supplies what transition effects are built on: a list of the classes that may be created as
 * effects, operations that do nothing until a subclass overrides them, and helpers for capturing
 * the screen and writing vertices. Classes enter the list during static initialisation and are
 * looked up there before one is constructed. A subclass can take a picture with CaptureScreen and
 * give it back with ReleaseCapture; in between it writes vertices with WriteVertex and describes
 * them to the renderer with AppendBatch.
 */
#include "coreui/CoreUIEffectBase.h"

#include "coreui/CoreUIRendererBase.h"
#include "coreui/MagicServer.h"
#include "coreui/Win360CoreUIRenderer.h"
#include "render/ManagedTexture.h"
#include "render/ShaderInstance.h"
#include "render/SharedResourceServer.h"

#include <algorithm>
#include <vector>

namespace {

// A local static is built on first use, so registrations that run during the static initialisation
// of other source files find it ready whatever their order.
std::vector<const Core::Rtti*>& CoreUIEffectBaseClasses() {
    static std::vector<const Core::Rtti*> classes;
    return classes;
}

} // namespace

bool CoreUIEffectBase::RegisterEffectClass(const Core::Rtti& rtti) {
    std::vector<const Core::Rtti*>& classes = CoreUIEffectBaseClasses();
    // Classes are told apart by the address of their Rtti; a second registration of the same one
    // adds nothing.
    if (std::find(classes.begin(), classes.end(), &rtti) == classes.end()) {
        classes.push_back(&rtti);
    }
    return true;
}

bool CoreUIEffectBase::IsEffectClass(const Core::Rtti& rtti) {
    const std::vector<const Core::Rtti*>& classes = CoreUIEffectBaseClasses();
    return std::find(classes.begin(), classes.end(), &rtti) != classes.end();
}

uint32_t CoreUIEffectBase::Render(Util::Array<CoreUI::RenderBatch>&, uint32_t, Ptr<CoreGraphics::VertexBuffer>&, float*,
                                  float, uint32_t, const Math::matrix44*) {
    return 0;
}

bool CoreUIEffectBase::Update(double) {
    return false;
}

void CoreUIEffectBase::Setup() {}

void CoreUIEffectBase::Discard() {}

void CoreUIEffectBase::OnLostDevice() {}

void CoreUIEffectBase::OnResetDevice() {}

Ptr<Resources::ManagedTexture> CoreUIEffectBase::CaptureScreen(const char* resourceId) {
    Ptr<Resources::ManagedTexture> texture = Resources::ManagedTexture::Create();
    CoreUIRendererBase::CaptureBackBuffer(texture, resourceId);
    // Without the shared server, or when the device made no copy, there is no
    // picture: drawing the page anyway would cover the screen with a blank sheet.
    if (!texture->GetResource().IsValid()) {
        return nullptr;
    }
    if (texture->GetState() != Resources::Resource::Loaded) {
        // The shared resource exists by now although it holds no picture, so its use is given back
        // before null is returned.
        ReleaseCapture(texture);
        return nullptr;
    }
    return texture;
}

void CoreUIEffectBase::ReleaseCapture(Ptr<Resources::ManagedTexture>& texture) {
    if (!texture.IsValid()) {
        return;
    }
    // This pointer holds the resource through the unregistering. A resource whose id the server
    // does not know is not unregistered, but the texture is dropped all the same.
    const Ptr<Resources::Resource> resource = texture->GetResource();
    Resources::SharedResourceServer* shared = Resources::SharedResourceServer::Instance();
    if (resource.IsValid() && shared != nullptr && shared->HasSharedResource(resource->GetResourceId())) {
        shared->UnregisterSharedResource(resource);
    }
    texture = nullptr;
}

void CoreUIEffectBase::WriteVertex(float*& out, float clipX, float clipY, float depth, const Math::float4& colour,
                                   float u, float v, const Math::matrix44* transform) {
    Math::float4 p(clipX, clipY, 0.0f, 1.0f);
    if (transform != nullptr) {
        p = Math::float4::Transform(p, *transform);
    }
    out[0] = p.x();
    out[1] = p.y();
    // The given depth replaces the transformed z, so a transform changes only x and y here; w is
    // not divided out.
    out[2] = depth;
    out[3] = colour.x();
    out[4] = colour.y();
    out[5] = colour.z();
    out[6] = colour.w();
    out[7] = u;
    out[8] = v;
    out += CoreUI::RenderBatch::kFloatsPerVertex;
}

void CoreUIEffectBase::AppendBatch(Util::Array<CoreUI::RenderBatch>& batches, uint32_t firstVertex, uint32_t count,
                                   const Ptr<Resources::ManagedTexture>& texture,
                                   const Ptr<CoreGraphics::ShaderInstance>& shader) {
    CoreUI::RenderBatch batch;
    batch.firstVertex = firstVertex;
    batch.vertexCount = count;
    batch.texture = texture;
    batch.shader = shader;
    batches.Append(batch);
}

Ptr<CoreGraphics::ShaderInstance> CoreUIEffectBase::QuadShader() {
    Win360CoreUIRenderer* renderer = Win360CoreUIRenderer::Instance();
    return renderer != nullptr ? renderer->GetQuadShader() : Ptr<CoreGraphics::ShaderInstance>();
}

Ptr<CoreGraphics::ShaderInstance> CoreUIEffectBase::ParticleNormalShader() {
    Magic::MagicServer* particles = Magic::MagicServer::Instance();
    return particles != nullptr ? particles->GetNormalShader() : Ptr<CoreGraphics::ShaderInstance>();
}
