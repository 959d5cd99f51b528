#pragma once

#include "platform/gfx/Effect.h"
#include "platform/gfx/Ref.h"
#include "render/ShaderBase.h"

namespace Direct3D9 {

// A shader resource holding one effect, made in the shader server's pool.
class D3D9Shader : public Base::ShaderBase {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9Shader);

public:
    D3D9Shader();

    // Takes over the caller's reference.
    void SetD3D9Effect(Platform::Gfx::Effect* effect) { _effect = Platform::Gfx::Ref<Platform::Gfx::Effect>::Adopt(effect); }
    Platform::Gfx::Effect* GetD3D9Effect() const { return _effect.Get(); }

    // Releases the effect; the instances keep their clones.
    void Unload() override;

protected:
    ~D3D9Shader() override;

private:
    Platform::Gfx::Ref<Platform::Gfx::Effect> _effect;
};

} // namespace Direct3D9
