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
    if (!(flags & LockFlags::ReadOnly) || _readBack || !_token->alive || (_texture && _level != 0)) {
        return Results::InvalidCall;
    }
    auto level = std::make_unique<TextureLevel>(_desc.width, _desc.height);
    Rect whole{0, 0, static_cast<int32_t>(_desc.width), static_cast<int32_t>(_desc.height)};
    Rect r = rect ? *rect : whole;
    if (!level->Contains(r)) {
        return Results::InvalidCall;
    }
    Result result = _device->ReadPixels(this, r, level->GetBits() + static_cast<size_t>(r.top) * level->GetPitch() + static_cast<size_t>(r.left) * 4,
                                        level->GetPitch());
    if (Failed(result)) {
        return result;
    }
    if (_desc.format == Format::X8R8G8B8) {
        // The unused byte of an X8 surface reads as opaque.
        for (size_t i = 3; i < static_cast<size_t>(_desc.width) * _desc.height * 4; i += 4) {
            level->GetBits()[i] = 0xFF;
        }
    }
    result = level->Lock(locked, &r, flags);
    if (Succeeded(result)) {
        _readBack = std::move(level);
    }
    return result;
}

Result GlSurface::UnlockRect() {
    if (_texture && _texture->IsLockable()) {
        return _texture->UnlockRect(_level);
    }
    if (!_readBack) {
        return Results::InvalidCall;
    }
    Rect dirty;
    _readBack->Unlock(dirty);
    _readBack.reset();
    return Results::Ok;
}

} // namespace Platform::Gfx
