/*
 * Carries out an effect's passes as calls on the device: ApplyPass sets the program and states,
 * ApplyTextures the textures. Both first check the shared token, because the device is held by a
 * plain pointer that must not be followed once the token is no longer alive.
 */
#include "platform/gfx/sdl/GlEffect.h"

#include "platform/gfx/sdl/GlDevice.h"

namespace Platform::Gfx {

GlEffect::GlEffect(GlDevice* device, GlContextTokenPtr token, std::shared_ptr<const EffectDescription> description)
    : EffectBase(std::move(description)), _device(device), _token(std::move(token)) {}

// The clone is made on the device passed in, which may be another one; only the description goes
// with it, not the textures bound here.
Result GlEffect::CloneEffect(Device* device, Effect** clone) {
    if (!clone || !device) {
        return Results::InvalidCall;
    }
    return device->CreateEffect(GetDescription(), nullptr, clone);
}

// With a source alpha of 0.25, Additive keeps the whole destination and the others keep 0.75 of
// it. None also lands here, but ApplyPass switches blending off for it.
uint32_t GlEffect::DestinationBlendOf(EffectBlend blend) {
    return blend == EffectBlend::Additive ? Blend::One : Blend::InvSrcAlpha;
}

// Every filter other than Linear falls back to Point.
uint32_t GlEffect::FilterOf(TextureFilter filter) {
    return filter == TextureFilter::Linear ? static_cast<uint32_t>(TextureFilter::Linear) : static_cast<uint32_t>(TextureFilter::Point);
}

Result GlEffect::ApplyPass(const EffectPass& pass) {
    if (!_token->alive) {
        return Results::InvalidCall;
    }
    _device->SelectProgram(pass.program);
    _device->SetRenderState(RenderState::AlphaBlendEnable, pass.blend == EffectBlend::None ? 0 : 1);
    _device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    _device->SetRenderState(RenderState::DestBlend, DestinationBlendOf(pass.blend));
    _device->SetRenderState(RenderState::CullMode, pass.cull);
    _device->SetRenderState(RenderState::ZEnable, 0);
    // Stages the pass does not name keep their earlier sampler states.
    for (const EffectSampler& s : pass.samplers) {
        uint32_t filter = FilterOf(s.filter);
        _device->SetSamplerState(s.stage, SamplerState::MinFilter, filter);
        _device->SetSamplerState(s.stage, SamplerState::MagFilter, filter);
        _device->SetSamplerState(s.stage, SamplerState::AddressU, s.address);
        _device->SetSamplerState(s.stage, SamplerState::AddressV, s.address);
    }
    return Results::Ok;
}

Result GlEffect::ApplyTextures(const EffectPass& pass) {
    if (!_token->alive) {
        return Results::InvalidCall;
    }
    for (const EffectSampler& s : pass.samplers) {
        _device->SetTexture(s.stage, GetBoundTexture(s.parameter));
    }
    return Results::Ok;
}

} // namespace Platform::Gfx
