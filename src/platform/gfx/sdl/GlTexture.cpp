#include "platform/gfx/sdl/GlTexture.h"

#include "platform/gfx/sdl/GlDevice.h"
#include "platform/gfx/sdl/GlSurface.h"

#include <algorithm>

namespace Platform::Gfx {

void GlTexture::UploadRows(bool define, uint32_t width, int32_t top, int32_t rows, const uint8_t* bits) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (define) {
        glTexImage2D(GL_TEXTURE_2D, 0, kInternalFormat, static_cast<GLsizei>(width), rows, 0, GL_BGRA, GL_UNSIGNED_BYTE, bits);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, static_cast<GLsizei>(width), rows, GL_BGRA, GL_UNSIGNED_BYTE, bits);
    }
}

GlTexture::GlTexture(GlContextTokenPtr token, GlDevice* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                     Format format, Pool pool, GLuint storage)
    : _token(std::move(token)),
      _usage(usage),
      _format(format),
      _pool(pool),
      _lockable(!(usage & Usage::RenderTarget) && (pool != Pool::Default || (usage & Usage::Dynamic))),
      // Memory-only textures have nothing else; dynamic ones are rewritten again and again.
      _keepsCopy(pool == Pool::SystemMemory || (usage & Usage::Dynamic)),
      _device(device) {
    for (uint32_t i = 0; i < levels; ++i) {
        uint32_t w = width >> i;
        uint32_t h = height >> i;
        _sizes.emplace_back(w ? w : 1, h ? h : 1);
    }
    _copies.resize(_lockable ? _sizes.size() : 0);
    if (pool == Pool::SystemMemory) {
        return;  // memory only, never drawn from
    }
    _name = storage;
    _storage = storage != 0;
    if (!_name) {
        glGenTextures(1, &_name);
    }
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const bool opaque = format == Format::X8R8G8B8 || format == Format::X8B8G8R8;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, opaque ? GL_ONE : GL_ALPHA);
    if (_lockable) {
        return;  // GL gets level 0 at its first use, from what was written by then
    }
    // A render target is drawn into and copied into at once: it needs its
    // storage now; the device clears it.
    if (!_storage) {
        UploadRows(true, width, 0, static_cast<int32_t>(height), nullptr);
        _storage = true;
    }
    _defined = true;
}

GlTexture::~GlTexture() {
    if (!_name || !_token->alive) {
        return;
    }
    AwaitStorage();
    if (_storage && _device) {
        _device->KeepTextureStorage(_name, _sizes[0].first, _sizes[0].second);
    } else {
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
    if (level >= _copies.size()) {
        return Results::InvalidCall;
    }
    std::unique_ptr<TextureLevel>& copy = _copies[level];
    if (!copy) {
        const uint32_t width = _sizes[level].first;
        const uint32_t height = _sizes[level].second;
        if (rect && (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
                     static_cast<uint32_t>(rect->right) > width || static_cast<uint32_t>(rect->bottom) > height)) {
            return Results::InvalidCall;  // refused before any copy is made
        }
        const bool uploaded = level == 0 && _defined;
        auto made = std::make_unique<TextureLevel>(width, height, !uploaded);
        if (uploaded) {
            // Its pixels are wanted after GL took them: this texture keeps a copy.
            if (!ReadBack(*made)) {
                return Results::InvalidCall;
            }
            _keepsCopy = true;
        }
        copy = std::move(made);
    }
    return copy->Lock(locked, rect, flags);
}

Result GlTexture::UnlockRect(uint32_t level) {
    if (level >= _copies.size() || !_copies[level]) {
        return Results::InvalidCall;
    }
    Rect dirty;
    Result r = _copies[level]->Unlock(dirty);
    if (Failed(r) || level != 0 || dirty.Height() <= 0) {
        return r;
    }
    if (_dirtyBottom > _dirtyTop) {
        _dirtyTop = std::min(_dirtyTop, dirty.top);
        _dirtyBottom = std::max(_dirtyBottom, dirty.bottom);
    } else {
        _dirtyTop = dirty.top;
        _dirtyBottom = dirty.bottom;
    }
    return Results::Ok;
}

Result GlTexture::AdoptLevel(uint32_t level, std::unique_ptr<TextureLevel>& contents) {
    if (level >= _copies.size() || !contents || (_copies[level] && _copies[level]->IsLocked()) ||
        contents->GetWidth() != _sizes[level].first || contents->GetHeight() != _sizes[level].second) {
        return Results::InvalidCall;
    }
    _copies[level] = std::move(contents);
    if (level == 0) {
        _dirtyTop = 0;
        _dirtyBottom = static_cast<int32_t>(_sizes[0].second);
    }
    return Results::Ok;
}

void GlTexture::Flush() {
    if (!IsDrawable() || !_lockable) {
        return;
    }
    AwaitStorage();
    TextureLevel* copy = _copies[0].get();
    if (copy && copy->IsLocked()) {
        return;  // drawn while being written: the rows go up after the unlock
    }
    if (_defined && !(copy && _dirtyBottom > _dirtyTop)) {
        return;  // GL is up to date: every draw asks
    }
    const uint32_t width = _sizes[0].first;
    const uint32_t height = _sizes[0].second;
    glBindTexture(GL_TEXTURE_2D, _name);
    if (!_defined) {
        // The first use: the whole level at once, from what was written, or
        // transparent black when nothing was; into kept storage when there is.
        std::vector<uint8_t> zeros(copy ? 0 : static_cast<size_t>(width) * height * 4, 0);
        UploadRows(!_storage, width, 0, static_cast<int32_t>(height), copy ? copy->GetBits() : zeros.data());
        _storage = true;
        _defined = true;
        ++_uploads;
    } else if (copy && _dirtyBottom > _dirtyTop) {
        // Whole rows from the locked top to bottom: one upload, no repacking.
        UploadRows(false, width, _dirtyTop, _dirtyBottom - _dirtyTop,
                   copy->GetBits() + static_cast<size_t>(_dirtyTop) * copy->GetPitch());
        ++_uploads;
    }
    _dirtyTop = 0;
    _dirtyBottom = 0;
    if (copy && !_keepsCopy) {
        _copies[0].reset();
    }
}

BaseTexture::PreLoadResult GlTexture::PreLoad() {
    if (!IsDrawable() || !_lockable) {
        return PreLoadResult::Done;
    }
    // A dynamic texture is rewritten at once: its storage is made here.
    if (!_defined && !_storage && !_storageAsked && !(_usage & Usage::Dynamic) && _device &&
        _device->AskTextureStorage(_name, _sizes[0].first, _sizes[0].second)) {
        _storageAsked = true;
    }
    if (_storageAsked && !_device->TextureStorageDone(_name)) {
        return PreLoadResult::Pending;
    }
    const uint32_t uploads = _uploads;
    Flush();
    return _uploads != uploads ? PreLoadResult::Uploaded : PreLoadResult::Done;
}

bool GlTexture::ReadBack(TextureLevel& level) {
    if (!IsDrawable()) {
        return false;
    }
    AwaitStorage();
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, level.GetBits());
    return glGetError() == GL_NO_ERROR;
}

void GlTexture::AwaitStorage() {
    if (!_storageAsked || !_token->alive) {
        return;
    }
    _storageAsked = false;
    // Not made there: the first upload makes it here.
    _storage = _device && _device->AwaitTextureStorage(_name);
}

} // namespace Platform::Gfx
