/*
 * Keeps a shader's effect until Unload releases it, which the destructor does for a shader still
 * loaded.
 */
#include "render/D3D9Shader.h"

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9Shader, "D9SD", Base::ShaderBase);

D3D9Shader::D3D9Shader() = default;

D3D9Shader::~D3D9Shader() {
    if (GetState() == Loaded) {
        Unload();
    }
}

void D3D9Shader::Unload() {
    _effect.Reset();
    ShaderBase::Unload();
}

} // namespace Direct3D9
