/*
 * Keeps one level's pixels in a single block without padding between rows. Lock checks the
 * rectangle, records it with the flags and hands out a pointer into the block; Unlock turns that
 * record into the area to report as changed.
 */
#include "platform/gfx/TextureLevel.h"

namespace Platform::Gfx {

TextureLevel::TextureLevel(uint32_t width, uint32_t height, bool zeroed)
    : _width(width),
      _height(height),
      _bytes(zeroed ? std::make_unique<uint8_t[]>(static_cast<size_t>(width) * height * 4)
                    : std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(width) * height * 4)) {}

// The signs are tested before the casts, as a negative edge would turn into a huge unsigned
// number. Empty rectangles fail too.
bool TextureLevel::Contains(const Rect& rect) const {
    return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
           static_cast<uint32_t>(rect.right) <= _width && static_cast<uint32_t>(rect.bottom) <= _height;
}

Result TextureLevel::Lock(LockedRect& locked, const Rect* rect, uint32_t flags) {
    if (_locked) {
        return Results::InvalidCall;
    }
    Rect r{0, 0, static_cast<int32_t>(_width), static_cast<int32_t>(_height)};
    if (rect) {
        if (!Contains(*rect)) {
            return Results::InvalidCall;
        }
        r = *rect;
    }
    // State changes only after the checks, so a refused lock leaves the level and the caller's
    // record as they were.
    _locked = true;
    _lockedRect = r;
    _lockFlags = flags;
    locked.pitch = static_cast<int32_t>(GetPitch());
    // With a width of 4 the pitch is 16, so a rectangle at left 2, top 1 starts at byte 16 + 8 =
    // 24.
    locked.bits = _bytes.get() + static_cast<size_t>(r.top) * GetPitch() + static_cast<size_t>(r.left) * 4;
    return Results::Ok;
}

Result TextureLevel::Unlock(Rect& dirty) {
    if (!_locked) {
        return Results::InvalidCall;
    }
    _locked = false;
    dirty = (_lockFlags & LockFlags::ReadOnly) ? Rect{} : _lockedRect;
    return Results::Ok;
}

} // namespace Platform::Gfx
