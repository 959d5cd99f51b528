#pragma once

#include <memory>

#include "platform/gfx/BaseTexture.h"

namespace Platform::Gfx {

class Surface;
class TextureLevel;

// A two-dimensional texture. Level descriptions report the size that was
// allocated; lock rectangles must lie inside the level.
class Texture : public BaseTexture {
public:
    ResourceType GetType() override { return ResourceType::Texture; }

    virtual Result GetLevelDesc(uint32_t level, SurfaceDesc& desc) = 0;
    // Adds a reference to the level's surface for the caller.
    virtual Result GetSurfaceLevel(uint32_t level, Surface** surface) = 0;
    virtual Result LockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) = 0;
    virtual Result UnlockRect(uint32_t level) = 0;
    // Takes contents as the level's pixels without a copy, as a lock of the
    // whole level, a write of every byte and an unlock would; contents is then
    // null. InvalidCall, contents kept, when the texture does not lock, the
    // level is locked or its size differs.
    virtual Result AdoptLevel(uint32_t level, std::unique_ptr<TextureLevel>& contents) = 0;

    // The texture as a base texture, with a reference added for the caller.
    Result GetBaseTexture(BaseTexture** base) {
        if (!base) {
            return Results::InvalidCall;
        }
        AddRef();
        *base = this;
        return Results::Ok;
    }
};

} // namespace Platform::Gfx
