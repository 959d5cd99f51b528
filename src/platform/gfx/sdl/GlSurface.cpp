/*
 * Gives surface access to the back buffer and to texture levels. A level of a lockable texture
 * passes its locks on to the texture; anything else is read back through the device into
 * _readBack, which LockRect fills and UnlockRect releases. A surface made without a texture is the
 * back buffer.
 */
#include "platform/gfx/sdl/GlSurface.h"

#include "platform/gfx/sdl/GlDevice.h"

namespace Platform::Gfx {

GlSurface::GlSurface(GlDevice* device, GlContextTokenPtr token, uint32_t width, uint32_t height, Format format)
    : _device(device), _token(std::move(token)) {
    _desc.format = format;
    _desc.type = ResourceType::Surface;
    _desc.usage = Usage::RenderTarget;
    _desc.pool = Pool::Default;
    _desc.width = width;
    _desc.height = height;
}

// The level's description is taken once here; GetDesc and the size checks in LockRect rely on this
// copy.
GlSurface::GlSurface(GlDevice* device, GlContextTokenPtr token, GlTexture* texture, uint32_t level)
    : _device(device), _token(std::move(token)), _texture(texture), _level(level) {
    texture->GetLevelDesc(level, _desc);
}

Result GlSurface::GetDesc(SurfaceDesc& desc) {
    desc = _desc;
    return Results::Ok;
}

Result GlSurface::LockRect(LockedRect& locked, const Rect* rect, uint32_t flags) {
    if (_texture && _texture->IsLockable()) {
        return _texture->LockRect(_level, locked, rect, flags);
    }
    // A read-back needs the ReadOnly flag, since nothing written to the copy would reach GL. It
    // also needs no lock still open on the copy, a live context and, for a texture, level 0.
    if (!(flags & LockFlags::ReadOnly) || (_readBack && _readBack->IsLocked()) || !_token->alive || (_texture && _level != 0)) {
        return Results::InvalidCall;
    }
    if (!_readBack || _readBack->GetWidth() != _desc.width || _readBack->GetHeight() != _desc.height) {
        // Only the locked rectangle is read back and may be looked at.
        _readBack = std::make_unique<TextureLevel>(_desc.width, _desc.height, false);
    }
    TextureLevel& level = *_readBack;
    Rect whole{0, 0, static_cast<int32_t>(_desc.width), static_cast<int32_t>(_desc.height)};
    Rect r = rect ? *rect : whole;
    if (!level.Contains(r)) {
        return Results::InvalidCall;
    }
    // Four bytes a pixel: with a pitch of 256, left 2 and top 3 start at byte 3 * 256 + 2 * 4 =
    // 776.
    uint8_t* first = level.GetBits() + static_cast<size_t>(r.top) * level.GetPitch() + static_cast<size_t>(r.left) * 4;
    Result result = _device->ReadPixels(this, r, first, level.GetPitch());
    if (Failed(result)) {
        return result;
    }
    if (_desc.format == Format::X8R8G8B8) {
        // The unused byte of an X8 surface reads as opaque.
        for (int32_t y = 0; y < r.Height(); ++y) {
            uint8_t* row = first + static_cast<size_t>(y) * level.GetPitch();
            for (int32_t x = 0; x < r.Width(); ++x) {
                row[x * 4 + 3] = 0xFF;
            }
        }
    }
    // Locked only after the read succeeded, so a failed read leaves the copy unlocked and LockRect
    // can be called again.
    return level.Lock(locked, &r, flags);
}

Result GlSurface::UnlockRect() {
    if (_texture && _texture->IsLockable()) {
        return _texture->UnlockRect(_level);
    }
    if (!_readBack || !_readBack->IsLocked()) {
        return Results::InvalidCall;
    }
    // The dirty rectangle is dropped: the lock was for reading, so there is nothing to upload.
    Rect dirty;
    return _readBack->Unlock(dirty);
}

} // namespace Platform::Gfx
