#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Types.h"

namespace Platform::Gfx {

struct EffectAnnotation {
    std::string name;
    std::string value;  // annotations are strings
};

struct EffectParameter {
    std::string name;
    std::string semantic;  // empty when the parameter has none
    std::vector<EffectAnnotation> annotations;
};

struct EffectSampler {
    size_t parameter = 0;  // index of the texture parameter
    uint32_t stage = 0;
    TextureFilter filter = TextureFilter::Point;
    uint32_t address = TextureAddress::Clamp;
};

enum class EffectBlend { None, Alpha, Additive };

struct EffectPass {
    std::string name;
    std::string program;
    EffectBlend blend = EffectBlend::None;
    uint32_t cull = Cull::None;
    std::vector<EffectSampler> samplers;
};

struct EffectTechnique {
    std::string name;
    std::vector<EffectAnnotation> annotations;
    std::vector<EffectPass> passes;
};

// The content of an effect file in our own text format (data/shd/FORMAT.md):
// texture parameters with semantics, techniques with string annotations, and
// passes naming a built-in program with their blend, cull and sampler states.
class EffectDescription {
public:
    std::vector<EffectParameter> parameters;
    std::vector<EffectTechnique> techniques;

    // False with a message naming the line when the text is not a valid effect.
    static bool Parse(const char* text, size_t size, EffectDescription& out, std::string& error);
    // The programs a pass may name: "textured" (texture times vertex colour;
    // no texture samples opaque white) and "colour" (vertex colour only).
    static bool IsBuiltInProgram(const std::string& name);
};

} // namespace Platform::Gfx
