#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/Result.h"
#include "platform/gfx/Types.h"

namespace Platform::Gfx {

// The memory copy of one surface level, four bytes a pixel (B, G, R, A), top
// row first, and its lock protocol: one lock at a time, rectangles inside the
// level, and the rows written under the lock reported on unlock.
class TextureLevel {
public:
    // A new level is transparent black; one whose every byte the caller is
    // about to write may skip that (zeroed false) and stays undefined till then.
    TextureLevel(uint32_t width, uint32_t height, bool zeroed = true);

    uint32_t GetWidth() const { return _width; }
    uint32_t GetHeight() const { return _height; }
    uint32_t GetPitch() const { return _width * 4; }
    uint8_t* GetBits() { return _bytes.get(); }
    const uint8_t* GetBits() const { return _bytes.get(); }
    bool IsLocked() const { return _locked; }

    Result Lock(LockedRect& locked, const Rect* rect, uint32_t flags);
    // On success dirty holds the locked rectangle, empty after a read-only lock.
    Result Unlock(Rect& dirty);

    // A rectangle within the level, left < right and top < bottom.
    bool Contains(const Rect& rect) const;

private:
    uint32_t _width;
    uint32_t _height;
    std::unique_ptr<uint8_t[]> _bytes;
    bool _locked = false;
    Rect _lockedRect;
    uint32_t _lockFlags = 0;
};

} // namespace Platform::Gfx
