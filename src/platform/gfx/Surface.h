#pragma once

#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/Unknown.h"

namespace Platform::Gfx {

// A two-dimensional pixel area: the back buffer or one level of a texture.
// Locked memory holds pixels top row first, bytes B, G, R, A per pixel.
class Surface : public Unknown {
public:
    virtual Result GetDesc(SurfaceDesc& desc) = 0;
    // A null rectangle locks the whole surface; one outside it fails.
    virtual Result LockRect(LockedRect& locked, const Rect* rect, uint32_t flags) = 0;
    virtual Result UnlockRect() = 0;
};

} // namespace Platform::Gfx
