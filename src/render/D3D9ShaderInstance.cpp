/*
 * Gives each shader instance its own copy of an effect, so that values set in one do not show in
 * another. Setup lists the copy's parameters by semantic and its techniques by feature mask,
 * SelectActiveVariation picks the technique, and the pass methods forward to the copy. Setup has
 * to come first, because the other methods work on the effect it makes.
 */
#include "render/D3D9ShaderInstance.h"

#include "foundation/core/Debug.h"
#include "render/D3D9RenderDevice.h"
#include "render/FirstOfEqualKeys.h"
#include "render/Shader.h"
#include "render/ShaderServerBase.h"
#include "render/ShaderVariable.h"
#include "render/ShaderVariation.h"

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9ShaderInstance, "D9SI", Base::ShaderInstanceBase);

namespace Gfx = Platform::Gfx;

D3D9ShaderInstance::D3D9ShaderInstance() = default;

D3D9ShaderInstance::~D3D9ShaderInstance() = default;

void D3D9ShaderInstance::Setup(const Ptr<CoreGraphics::Shader>& shader) {
    Gfx::Device* device = D3D9RenderDevice::Instance()->GetDirect3DDevice();
    ShaderInstanceBase::Setup(shader);
    Gfx::Effect* source = shader->GetD3D9Effect();
    CORVANE_ASSERT_MSG(source != nullptr, "instances are made of loaded shaders");
    source->CloneEffect(device, _effect.Out());
    Gfx::Effect* effect = _effect.Get();
    CORVANE_ASSERT_MSG(effect != nullptr, "the device clones every effect it made");

    Gfx::EffectDesc desc;
    effect->GetDesc(desc);
    // Only top-level parameters are listed, as the null parent says. Each variable keeps a plain
    // pointer to the clone, not to the shader's own effect.
    for (uint32_t i = 0; i < desc.parameters; ++i) {
        Ptr<CoreGraphics::ShaderVariable> variable = CoreGraphics::ShaderVariable::Create();
        variable->Setup(effect, effect->GetParameter(nullptr, i));
        _variables.Add(variable->GetSemantic(), variable);
    }
    for (uint32_t i = 0; i < desc.techniques; ++i) {
        Ptr<CoreGraphics::ShaderVariation> variation = CoreGraphics::ShaderVariation::Create();
        variation->Setup(effect, effect->GetTechnique(i));
        _variations.Add(variation->GetFeatureMask(), variation);
    }
    // Our effect format refuses an effect without techniques.
    CORVANE_ASSERT_MSG(!_variations.IsEmpty(), "an effect has at least one technique");
    // The variations are sorted by mask, so index 0 holds the smallest: of the masks 4, 1 and 2,
    // it is 1.
    SelectActiveVariation(_variations.KeyAtIndex(0));
}

// The variables made by Setup point at the clone without holding it, so they must not be used
// after this.
void D3D9ShaderInstance::Cleanup() {
    _effect.Reset();
    ShaderInstanceBase::Cleanup();
}

bool D3D9ShaderInstance::SelectActiveVariation(CoreGraphics::ShaderFeature::Mask mask) {
    const int index = CoreGraphics::FirstIndexOfEqualKeys(_variations, mask);
    // Core::Error does not come back, so an index of -1 never reaches the lookup below. Without a
    // shader server the message shows no feature names.
    if (index == -1) {
        Util::String names;
        if (Base::ShaderServerBase* server = Base::ShaderServerBase::Instance()) {
            names = server->GetShaderFeature().MaskToString(mask);
        }
        Core::Error("Unknown shader variation '%s' in shader '%s'\n", names.AsCharPtr(),
                    GetShader() ? GetShader()->GetResourceId().AsCharPtr() : "");
    }
    const Ptr<CoreGraphics::ShaderVariation>& variation = _variations.ValueAtIndex(index);
    if (variation == _activeVariation) {
        return false;
    }
    _activeVariation = variation;
    _effect->SetTechnique(variation->GetD3D9Technique());
    return true;
}

int32_t D3D9ShaderInstance::Begin() {
    uint32_t passes = 0;
    // The effect does not save the device state and so does not restore it in End. The render
    // device clears shaders, textures and streams itself in its EndPass.
    _effect->Begin(&passes, Gfx::EffectFlags::DoNotSaveState);
    return static_cast<int32_t>(passes);
}

void D3D9ShaderInstance::BeginPass(int32_t pass) {
    _effect->BeginPass(static_cast<uint32_t>(pass));
}

void D3D9ShaderInstance::Commit() {
    _effect->CommitChanges();
}

void D3D9ShaderInstance::EndPass() {
    _effect->EndPass();
}

void D3D9ShaderInstance::End() {
    _effect->End();
}

void D3D9ShaderInstance::OnLostDevice() {
    _effect->OnLostDevice();
}

void D3D9ShaderInstance::OnResetDevice() {
    _effect->OnResetDevice();
}

} // namespace Direct3D9
