/*
 * Creates the effect pool before the base server opens and drops it before the base server closes;
 * the destructor closes a server still open before giving up the singleton.
 */
#include "render/D3D9ShaderServer.h"

#include "platform/gfx/Extensions.h"

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9ShaderServer, "D9SS", Base::ShaderServerBase);

D3D9ShaderServer::D3D9ShaderServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

D3D9ShaderServer::~D3D9ShaderServer() {
    if (IsOpen()) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

bool D3D9ShaderServer::Open() {
    Platform::Gfx::Extensions::CreateEffectPool(_effectPool.Out());
    ShaderServerBase::Open();
    return true;
}

void D3D9ShaderServer::Close() {
    _effectPool.Reset();
    ShaderServerBase::Close();
}

} // namespace Direct3D9
