#include "platform/gfx/sdl/GlTexture.h"

#include "platform/gfx/sdl/GlSurface.h"

namespace Platform::Gfx {

GlTexture::GlTexture(GlContextTokenPtr token, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool)
    : _token(std::move(token)), _usage(usage), _format(format), _pool(pool) {
    for (uint32_t i = 0; i < levels; ++i) {
        uint32_t w = width >> i;
        uint32_t h = height >> i;
        _sizes.emplace_back(w ? w : 1, h ? h : 1);
    }
    bool lockable = !(usage & Usage::RenderTarget) && (pool != Pool::Default || (usage & Usage::Dynamic));
    if (lockable) {
        for (const auto& s : _sizes) {
            _shadows.push_back(std::make_unique<TextureLevel>(s.first, s.second));
        }
    }
    if (pool == Pool::SystemMemory) {
        return;  // memory only, never drawn from
    }
    glGenTextures(1, &_name);
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (format == Format::X8R8G8B8 || format == Format::X8B8G8R8) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }
    // New textures start transparent black, as the memory copy does.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    std::vector<uint8_t> zeros(static_cast<size_t>(width) * height * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 zeros.data());
}

GlTexture::~GlTexture() {
    if (_name && _token->alive) {
        glDeleteTextures(1, &_name);
    }
}

Result GlTexture::GetLevelDesc(uint32_t level, SurfaceDesc& desc) {
    if (level >= _sizes.size()) {
        return Results::InvalidCall;
    }
    desc = SurfaceDesc();
    desc.format = _format;
    desc.type = ResourceType::Surface;
    desc.usage = _usage;
    desc.pool = _pool;
    desc.width = _sizes[level].first;
    desc.height = _sizes[level].second;
    return Results::Ok;
}

Result GlTexture::GetSurfaceLevel(uint32_t level, Surface** surface) {
    if (!surface || level >= _sizes.size() || !_device || !_token->alive) {
        return Results::InvalidCall;
    }
    *surface = new GlSurface(_device, _token, this, level);
    return Results::Ok;
}

Result GlTexture::LockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) {
    if (level >= _shadows.size()) {
        return Results::InvalidCall;
    }
    return _shadows[level]->Lock(locked, rect, flags);
}

Result GlTexture::UnlockRect(uint32_t level) {
    if (level >= _shadows.size()) {
        return Results::InvalidCall;
    }
    Rect dirty;
    Result r = _shadows[level]->Unlock(dirty);
    if (Failed(r) || level != 0 || dirty.Height() <= 0 || !_name || !_token->alive) {
        return r;
    }
    // Whole rows from the locked top to bottom: one upload, no repacking.
    const TextureLevel& shadow = *_shadows[0];
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirty.top, static_cast<GLsizei>(shadow.GetWidth()), dirty.Height(), GL_BGRA, GL_UNSIGNED_BYTE,
                    shadow.GetBits() + static_cast<size_t>(dirty.top) * shadow.GetPitch());
    return Results::Ok;
}

} // namespace Platform::Gfx
