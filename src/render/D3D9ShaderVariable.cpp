/*
 * Connects a shader variable to one effect parameter; the effect must outlive it, as SetTexture
 * writes through a plain pointer.
 */
#include "render/D3D9ShaderVariable.h"

#include "render/D3D9Texture.h"

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9ShaderVariable, "D9VR", Base::ShaderVariableBase);

namespace Gfx = Platform::Gfx;

D3D9ShaderVariable::D3D9ShaderVariable() = default;

D3D9ShaderVariable::~D3D9ShaderVariable() = default;

void D3D9ShaderVariable::Setup(Gfx::Effect* effect, Gfx::EffectHandle parameter) {
    _effect = effect;
    _parameter = parameter;
    Gfx::ParameterDesc desc;
    effect->GetParameterDesc(parameter, desc);
    // A missing semantic may come as null or as empty text; both give the default atom.
    SetSemantic(desc.semantic != nullptr && desc.semantic[0] != '\0' ? Util::StringAtom(desc.semantic) : Util::StringAtom());
}

void D3D9ShaderVariable::SetTexture(const Ptr<D3D9Texture>& texture) {
    _effect->SetTexture(_parameter, texture ? texture->GetD3D9BaseTexture() : nullptr);
}

} // namespace Direct3D9
