#pragma once

#include "platform/gfx/EffectPool.h"
#include "platform/gfx/Ref.h"
#include "render/ShaderServerBase.h"

namespace Direct3D9 {

// The shader server with the effect pool every shader's effect is made in.
// Opens after the render device.
class D3D9ShaderServer : public Base::ShaderServerBase {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9ShaderServer);
    CORVANE_DECLARE_SINGLETON(D3D9ShaderServer)

public:
    D3D9ShaderServer();

    // Always true: failures are fatal.
    bool Open();
    void Close();

    Platform::Gfx::EffectPool* GetEffectPool() const { return _effectPool.Get(); }

protected:
    ~D3D9ShaderServer() override;

private:
    Platform::Gfx::Ref<Platform::Gfx::EffectPool> _effectPool;
};

} // namespace Direct3D9

CORVANE_REGISTER_CLASS(Direct3D9::D3D9ShaderServer);
