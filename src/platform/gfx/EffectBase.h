#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/BaseTexture.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/EffectDescription.h"
#include "platform/gfx/Ref.h"

namespace Platform::Gfx {

// What both implementations' effects share: handles, descriptions, the current
// technique, texture bindings and the Begin/pass protocol. A subclass applies a
// pass and the bound textures to its device and makes clones of its kind.
// Handles point into the description, which clones share.
class EffectBase : public Effect {
public:
    explicit EffectBase(std::shared_ptr<const EffectDescription> description);

    Result GetDesc(EffectDesc& desc) override;
    EffectHandle GetParameter(EffectHandle parent, uint32_t index) override;
    EffectHandle GetParameterByName(EffectHandle parent, const char* name) override;
    EffectHandle GetParameterBySemantic(EffectHandle parent, const char* semantic) override;
    Result GetParameterDesc(EffectHandle parameter, ParameterDesc& desc) override;
    EffectHandle GetTechnique(uint32_t index) override;
    EffectHandle GetTechniqueByName(const char* name) override;
    Result GetTechniqueDesc(EffectHandle technique, TechniqueDesc& desc) override;
    EffectHandle GetAnnotation(EffectHandle object, uint32_t index) override;
    EffectHandle GetAnnotationByName(EffectHandle object, const char* name) override;
    Result GetString(EffectHandle annotation, const char** text) override;
    Result SetTechnique(EffectHandle technique) override;
    EffectHandle GetCurrentTechnique() override;
    Result SetTexture(EffectHandle parameter, BaseTexture* texture) override;
    Result Begin(uint32_t* passes, uint32_t flags) override;
    Result BeginPass(uint32_t pass) override;
    Result CommitChanges() override;
    Result EndPass() override;
    Result End() override;
    Result OnLostDevice() override { return Results::Ok; }
    Result OnResetDevice() override { return Results::Ok; }

    const std::shared_ptr<const EffectDescription>& GetDescription() const { return _description; }
    BaseTexture* GetBoundTexture(size_t parameter) const;

protected:
    virtual Result ApplyPass(const EffectPass& pass) = 0;
    // Binds the pass's sampler textures (null for an unset parameter).
    virtual Result ApplyTextures(const EffectPass& pass) = 0;

    int ParameterIndex(EffectHandle handle) const;
    int TechniqueIndex(EffectHandle handle) const;
    const EffectTechnique& CurrentTechnique() const { return _description->techniques[_technique]; }

private:
    const std::vector<EffectAnnotation>* AnnotationsOf(EffectHandle object) const;

    std::shared_ptr<const EffectDescription> _description;
    std::vector<Ref<BaseTexture>> _textures;
    size_t _technique = 0;
    bool _inBegin = false;
    bool _inPass = false;
    uint32_t _pass = 0;
};

} // namespace Platform::Gfx
