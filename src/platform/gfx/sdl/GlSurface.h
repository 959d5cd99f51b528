#pragma once

#include <memory>

#include "platform/gfx/Ref.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/TextureLevel.h"
#include "platform/gfx/sdl/GlContextToken.h"
#include "platform/gfx/sdl/GlTexture.h"

namespace Platform::Gfx {

class GlDevice;

// The back buffer or one level of a GL texture. A lockable texture's level
// locks its memory copy; the back buffer and render targets lock for reading
// only, which reads their pixels back into memory the surface keeps for its
// next read (a play-through's shots read the back buffer again and again).
class GlSurface : public Surface {
public:
    GlSurface(GlDevice* device, GlContextTokenPtr token, uint32_t width, uint32_t height, Format format);  // the back buffer
    GlSurface(GlDevice* device, GlContextTokenPtr token, GlTexture* texture, uint32_t level);

    Result GetDesc(SurfaceDesc& desc) override;
    Result LockRect(LockedRect& locked, const Rect* rect, uint32_t flags) override;
    Result UnlockRect() override;

    GlTexture* GetTexture() const { return _texture.Get(); }
    uint32_t GetLevel() const { return _level; }
    bool IsBackBuffer() const { return !_texture; }
    uint32_t GetWidth() const { return _desc.width; }
    uint32_t GetHeight() const { return _desc.height; }

private:
    GlDevice* _device;
    GlContextTokenPtr _token;
    Ref<GlTexture> _texture;
    uint32_t _level = 0;
    SurfaceDesc _desc;
    std::unique_ptr<TextureLevel> _readBack;
};

} // namespace Platform::Gfx
