#pragma once

#include "foundation/core/Ptr.h"
#include "platform/gfx/Effect.h"
#include "render/ShaderVariableBase.h"

namespace Direct3D9 {

class D3D9Texture;

// A parameter of a shader instance's effect. It points at that effect
// without holding it.
class D3D9ShaderVariable : public Base::ShaderVariableBase {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9ShaderVariable);

public:
    D3D9ShaderVariable();

    void Setup(Platform::Gfx::Effect* effect, Platform::Gfx::EffectHandle parameter);
    // Null clears the parameter; the owner commits the instance after.
    void SetTexture(const Ptr<D3D9Texture>& texture);

    Platform::Gfx::EffectHandle GetD3D9Parameter() const { return _parameter; }

protected:
    ~D3D9ShaderVariable() override;

private:
    Platform::Gfx::Effect* _effect = nullptr;
    Platform::Gfx::EffectHandle _parameter = nullptr;
};

} // namespace Direct3D9
