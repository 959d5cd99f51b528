/*
 * Manages the life of a shader instance and its lookup of variables. Setup links it to its shader,
 * and Discard asks that shader to drop it, which leads back to Cleanup here. The link doubles as
 * the sign of validity.
 */
#include "render/ShaderInstanceBase.h"

#include "foundation/core/Debug.h"
#include "render/FirstOfEqualKeys.h"
#include "render/Shader.h"
#include "render/ShaderInstance.h"
#include "render/ShaderVariable.h"
#include "render/ShaderVariation.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::ShaderInstanceBase, "SIBS", Core::RefCounted);

ShaderInstanceBase::ShaderInstanceBase() = default;

ShaderInstanceBase::~ShaderInstanceBase() = default;

void ShaderInstanceBase::Setup(const Ptr<CoreGraphics::Shader>& shader) {
    _shader = shader;
}

void ShaderInstanceBase::Cleanup() {
    // From here on IsValid is false. Clearing the link also ends the cycle in which shader and
    // instance hold each other.
    _shader = nullptr;
    _variables.Clear();
    _variations.Clear();
    _activeVariation = nullptr;
}

void ShaderInstanceBase::Discard() {
    CORVANE_ASSERT_MSG(IsValid(), "only a valid shader instance is discarded");
    // Cleanup clears _shader while the shader's own method is still running; this copy keeps the
    // shader alive until that method returns.
    Ptr<CoreGraphics::Shader> shader = _shader;
    // The temporary pointer holds this instance during the call. It may be the last reference, so
    // no member may be used after this statement.
    shader->DiscardShaderInstance(Ptr<CoreGraphics::ShaderInstance>(static_cast<CoreGraphics::ShaderInstance*>(this)));
}

Ptr<CoreGraphics::ShaderVariable> ShaderInstanceBase::GetVariableBySemantic(const Util::StringAtom& semantic) const {
    // Several entries can share one semantic, so the search asks for the first of the equal keys.
    const int index = CoreGraphics::FirstIndexOfEqualKeys(_variables, semantic);
    if (index == -1) {
        // After Cleanup the variables are empty and every lookup ends here, with no shader left to
        // take the name from.
        Core::Warning("ShaderInstance: shader '%s' has no variable of the semantic '%s'!\n",
                      _shader ? _shader->GetResourceId().AsCharPtr() : "", semantic.AsString().AsCharPtr());
        return nullptr;
    }
    return _variables.ValueAtIndex(index);
}

} // namespace Base
