#pragma once

#include "platform/gfx/EffectBase.h"
#include "platform/gfx/sdl/GlContextToken.h"

namespace Platform::Gfx {

class GlDevice;

// An effect on the GL device: a pass selects one of the device's built-in
// programs and sets the blend, cull and sampler states through the device,
// as a Direct3D effect sets render states; committing binds the textures.
class GlEffect : public EffectBase {
public:
    GlEffect(GlDevice* device, GlContextTokenPtr token, std::shared_ptr<const EffectDescription> description);

    Result CloneEffect(Device* device, Effect** clone) override;

    // The device states a pass's words stand for (the source blend is always
    // the source's alpha).
    static uint32_t DestinationBlendOf(EffectBlend blend);
    static uint32_t FilterOf(TextureFilter filter);

protected:
    Result ApplyPass(const EffectPass& pass) override;
    Result ApplyTextures(const EffectPass& pass) override;

private:
    GlDevice* _device;
    GlContextTokenPtr _token;
};

} // namespace Platform::Gfx
