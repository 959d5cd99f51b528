#pragma once

#include "platform/gfx/Effect.h"
#include "platform/gfx/Ref.h"
#include "render/ShaderInstanceBase.h"

#include <cstdint>

namespace Direct3D9 {

// A shader instance with its own clone of the shader's effect. The render
// device runs Begin, BeginPass(0), Commit, EndPass and End around a pass.
class D3D9ShaderInstance : public Base::ShaderInstanceBase {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9ShaderInstance);

public:
    D3D9ShaderInstance();

    // Clones the effect, builds the variables and the variations and makes
    // the one with the smallest mask active.
    void Setup(const Ptr<CoreGraphics::Shader>& shader) override;
    void Cleanup() override;

    // False when the variation is active already. A mask no technique
    // carries is fatal; of several techniques with one mask, the first.
    bool SelectActiveVariation(CoreGraphics::ShaderFeature::Mask mask);

    // The number of passes.
    int32_t Begin();
    void BeginPass(int32_t pass);
    void Commit();
    void EndPass();
    void End();
    void OnLostDevice();
    void OnResetDevice();

    Platform::Gfx::Effect* GetD3D9Effect() const { return _effect.Get(); }

protected:
    ~D3D9ShaderInstance() override;

private:
    Platform::Gfx::Ref<Platform::Gfx::Effect> _effect;
};

} // namespace Direct3D9
