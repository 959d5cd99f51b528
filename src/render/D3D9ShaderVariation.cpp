/*
 * Binds one technique of an effect to a shader variation: Setup stores both pointers, names the
 * variation after the technique and turns its annotation string into a feature mask. The shader
 * server must exist by then, as its table assigns the bits.
 */
#include "render/D3D9ShaderVariation.h"

#include "foundation/core/Debug.h"
#include "render/ShaderServerBase.h"

namespace Direct3D9 {

CORVANE_IMPLEMENT_CLASS(Direct3D9::D3D9ShaderVariation, "D9SV", Base::ShaderVariationBase);

namespace Gfx = Platform::Gfx;

D3D9ShaderVariation::D3D9ShaderVariation() = default;

D3D9ShaderVariation::~D3D9ShaderVariation() = default;

void D3D9ShaderVariation::Setup(Gfx::Effect* effect, Gfx::EffectHandle technique) {
    _effect = effect;
    _technique = technique;
    Gfx::TechniqueDesc desc;
    effect->GetTechniqueDesc(technique, desc);
    // A technique without a name gets an empty string, so both SetName and the warning's %s have
    // valid text.
    const char* name = desc.name != nullptr ? desc.name : "";
    SetName(Util::StringAtom(name));

    const char* features = nullptr;
    Gfx::EffectHandle annotation = effect->GetAnnotationByName(technique, "Mask");
    // The order matters: GetString runs only on an annotation that was found.
    if (annotation == nullptr || Gfx::Failed(effect->GetString(annotation, &features)) || features == nullptr) {
        Core::Printf("WARNING: No Features annotation in technique '%s'!\n", name);
        return;
    }
    Base::ShaderServerBase* server = Base::ShaderServerBase::Instance();
    CORVANE_ASSERT_MSG(server != nullptr, "feature masks come from the shader server's table");
    SetFeatureMask(server->GetShaderFeature().StringToMask(Util::String(features)));
}

} // namespace Direct3D9
