#pragma once

#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/Unknown.h"

namespace Platform::Gfx {

class BaseTexture;
class Device;

// Names a parameter, technique, pass or annotation of one effect; null names nothing.
using EffectHandle = const void*;

enum class ParameterType : uint32_t { String = 4, Texture = 5 };

struct EffectDesc {
    uint32_t parameters = 0;
    uint32_t techniques = 0;
};

struct ParameterDesc {
    const char* name = nullptr;
    const char* semantic = nullptr;  // null when the parameter has none
    ParameterType type = ParameterType::Texture;
    uint32_t annotations = 0;
};

struct TechniqueDesc {
    const char* name = nullptr;
    uint32_t passes = 0;
    uint32_t annotations = 0;
};

namespace EffectFlags {
constexpr uint32_t DoNotSaveState = 0x1;
} // namespace EffectFlags

// A compiled effect: texture parameters with semantics, techniques with string
// annotations, and passes that set the program and the blend, cull and sampler
// states on the device. Text pointers stay valid while the effect lives.
class Effect : public Unknown {
public:
    virtual Result GetDesc(EffectDesc& desc) = 0;
    // Top-level parameters only: parent must be null.
    virtual EffectHandle GetParameter(EffectHandle parent, uint32_t index) = 0;
    virtual EffectHandle GetParameterByName(EffectHandle parent, const char* name) = 0;
    virtual EffectHandle GetParameterBySemantic(EffectHandle parent, const char* semantic) = 0;
    virtual Result GetParameterDesc(EffectHandle parameter, ParameterDesc& desc) = 0;
    virtual EffectHandle GetTechnique(uint32_t index) = 0;
    virtual EffectHandle GetTechniqueByName(const char* name) = 0;
    virtual Result GetTechniqueDesc(EffectHandle technique, TechniqueDesc& desc) = 0;
    // Annotations of a technique or a parameter.
    virtual EffectHandle GetAnnotation(EffectHandle object, uint32_t index) = 0;
    virtual EffectHandle GetAnnotationByName(EffectHandle object, const char* name) = 0;
    virtual Result GetString(EffectHandle annotation, const char** text) = 0;

    virtual Result SetTechnique(EffectHandle technique) = 0;
    virtual EffectHandle GetCurrentTechnique() = 0;
    // Null clears the parameter: the program then samples opaque white.
    virtual Result SetTexture(EffectHandle parameter, BaseTexture* texture) = 0;

    virtual Result Begin(uint32_t* passes, uint32_t flags) = 0;
    virtual Result BeginPass(uint32_t pass) = 0;
    virtual Result CommitChanges() = 0;
    virtual Result EndPass() = 0;
    virtual Result End() = 0;

    virtual Result CloneEffect(Device* device, Effect** clone) = 0;
    virtual Result OnLostDevice() = 0;
    virtual Result OnResetDevice() = 0;
};

} // namespace Platform::Gfx
