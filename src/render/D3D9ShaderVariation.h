#pragma once

#include "platform/gfx/Effect.h"
#include "render/ShaderVariationBase.h"

namespace Direct3D9 {

// A technique of a shader instance's effect. It points at that effect
// without holding it: the instance outlives its variations' use.
class D3D9ShaderVariation : public Base::ShaderVariationBase {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9ShaderVariation);

public:
    D3D9ShaderVariation();

    // Takes the technique's name, and its mask from the "Mask" annotation
    // through the shader server's feature table. Without a readable string
    // annotation a warning is printed and the mask stays 0.
    void Setup(Platform::Gfx::Effect* effect, Platform::Gfx::EffectHandle technique);

    Platform::Gfx::Effect* GetD3D9Effect() const { return _effect; }
    Platform::Gfx::EffectHandle GetD3D9Technique() const { return _technique; }

protected:
    ~D3D9ShaderVariation() override;

private:
    Platform::Gfx::Effect* _effect = nullptr;
    Platform::Gfx::EffectHandle _technique = nullptr;
};

} // namespace Direct3D9
