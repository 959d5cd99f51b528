#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureLevel.h"
#include "platform/gfx/sdl/GlContextToken.h"

namespace Platform::Gfx {

class GlDevice;

// A texture in GL memory, RGBA8, top row first. Lockable textures (managed,
// system memory, dynamic) keep a memory copy of every level; unlocking level 0
// uploads the rows that were locked. X8R8G8B8 textures sample alpha as 1.
// Only level 0 is drawn from.
class GlTexture : public Texture {
public:
    GlTexture(GlContextTokenPtr token, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool);
    ~GlTexture() override;

    uint32_t GetLevelCount() override { return static_cast<uint32_t>(_sizes.size()); }
    Result GetLevelDesc(uint32_t level, SurfaceDesc& desc) override;
    Result GetSurfaceLevel(uint32_t level, Surface** surface) override;
    Result LockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) override;
    Result UnlockRect(uint32_t level) override;

    GLuint GetName() const { return _name; }
    bool IsLockable() const { return !_shadows.empty(); }
    bool IsRenderTarget() const { return (_usage & Usage::RenderTarget) != 0; }
    Format GetFormat() const { return _format; }
    // The device that reads the level surfaces back.
    void SetDevice(GlDevice* device) { _device = device; }

private:
    GlContextTokenPtr _token;
    GLuint _name = 0;
    std::vector<std::pair<uint32_t, uint32_t>> _sizes;
    std::vector<std::unique_ptr<TextureLevel>> _shadows;
    uint32_t _usage;
    Format _format;
    Pool _pool;
    GlDevice* _device = nullptr;
};

} // namespace Platform::Gfx
