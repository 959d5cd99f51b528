/*
 * Creates a shader's effect from the bytes of its file and hands it to the Shader resource. The
 * device and the shader server must both exist first, because the effect is created in the
 * server's pool. The stream is mapped only while the effect is being created.
 */
#include "render/D3D9StreamShaderLoader.h"

#include "foundation/core/Debug.h"
#include "io/Stream.h"
#include "platform/gfx/Extensions.h"
#include "render/D3D9RenderDevice.h"
#include "render/D3D9ShaderServer.h"
#include "render/Shader.h"

#include <string>

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9StreamShaderLoader, "D9SL", Resources::StreamResourceLoader);

namespace Gfx = Platform::Gfx;

D3D9StreamShaderLoader::D3D9StreamShaderLoader() = default;

D3D9StreamShaderLoader::~D3D9StreamShaderLoader() = default;

bool D3D9StreamShaderLoader::CanLoadAsync() const {
    // Keeps the load on the synchronous path, so set-up runs while the server asserted below is
    // there.
    return false;
}

bool D3D9StreamShaderLoader::SetupResourceFromStream(const Ptr<IO::Stream>& stream) {
    Gfx::Device* device = D3D9RenderDevice::Instance()->GetDirect3DDevice();
    D3D9ShaderServer* server = D3D9ShaderServer::Instance();
    CORVANE_ASSERT_MSG(server != nullptr, "shaders load while the shader server opens");
    stream->SetAccessMode(IO::Stream::ReadAccess);
    if (!stream->Open()) {
        return false;
    }
    const void* data = stream->Map();
    const int32_t size = stream->GetSize();
    Gfx::Effect* effect = nullptr;
    std::string errors;
    Gfx::Result result = Gfx::Extensions::CreateEffect(device, data, static_cast<uint32_t>(size), nullptr, nullptr, 0,
                                                       server->GetEffectPool(), &effect, &errors);
    // Unmapped and closed before the result is looked at, so success and failure both leave the
    // stream closed. data must not be used from here on.
    stream->Unmap();
    stream->Close();
    const Ptr<Resources::Resource>& resource = GetResource();
    if (Gfx::Failed(result)) {
        // Printed ahead of the fatal error, which would otherwise end the process before the
        // reason is seen.
        if (!errors.empty()) {
            Core::Printf("D3D9StreamShaderLoader: %s\n", errors.c_str());
        }
        Core::Error("D3D9StreamShaderLoader: failed to load shader '%s'!", resource->GetResourceId().AsCharPtr());
    }
    resource.Cast<CoreGraphics::Shader>()->SetD3D9Effect(effect);
    return true;
}

} // namespace Direct3D9
