/*
 * Keeps each mip level as a separate TextureLevel in memory and logs the calls that tests look at.
 * Locks go through the access check and the scripted result to the level; unlocking or adopting
 * new pixels decides whether the next PreLoad counts as an upload.
 */
#include "platform/gfx/fake/FakeTexture.h"

#include "platform/gfx/fake/CallLog.h"
#include "platform/gfx/fake/FakeSurface.h"

namespace Platform::Gfx {

FakeTexture::FakeTexture(CallLog& log, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool)
    : _log(log), _usage(usage), _format(format), _pool(pool) {
    // Each level halves the one before and stops at one texel: 8 by 2 gives 8x2, 4x1, 2x1 and 1x1.
    for (uint32_t i = 0; i < levels; ++i) {
        uint32_t w = width >> i;
        uint32_t h = height >> i;
        _levels.push_back(std::make_unique<TextureLevel>(w ? w : 1, h ? h : 1));
    }
}

bool FakeTexture::IsLockable() const {
    // A render target is refused in any pool; a default-pool texture needs the dynamic usage, the
    // other pools do not.
    return !(_usage & Usage::RenderTarget) && (_pool != Pool::Default || (_usage & Usage::Dynamic));
}

Result FakeTexture::GetLevelDesc(uint32_t level, SurfaceDesc& desc) {
    if (level >= _levels.size()) {
        return Results::InvalidCall;
    }
    desc = SurfaceDesc();
    desc.format = _format;
    desc.type = ResourceType::Surface;
    desc.usage = _usage;
    desc.pool = _pool;
    desc.width = _levels[level]->GetWidth();
    desc.height = _levels[level]->GetHeight();
    return Results::Ok;
}

Result FakeTexture::GetSurfaceLevel(uint32_t level, Surface** surface) {
    _log.Record("Texture::GetSurfaceLevel", CallArgs::Of(this, level));
    if (!surface || level >= _levels.size()) {
        return Results::InvalidCall;
    }
    SurfaceDesc desc;
    GetLevelDesc(level, desc);
    // The surface gets this texture as its owner, which keeps the level it points to alive.
    auto* s = new FakeSurface(_log, this, _levels[level].get(), desc, IsLockable());
    s->SetTag(Tag() + "/" + std::to_string(level));
    *surface = s;
    return Results::Ok;
}

Result FakeTexture::LockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) {
    _log.Record("Texture::LockRect", CallArgs::Of(this, level, rect, Hex{flags}));
    if (level >= _levels.size() || !IsLockable()) {
        return Results::InvalidCall;
    }
    Result scripted = _log.Next("Texture::LockRect");
    if (Failed(scripted)) {
        return scripted;
    }
    return _levels[level]->Lock(locked, rect, flags);
}

Result FakeTexture::UnlockRect(uint32_t level) {
    _log.Record("Texture::UnlockRect", CallArgs::Of(this, level));
    if (level >= _levels.size()) {
        return Results::InvalidCall;
    }
    // A scripted failure is returned only after the level has really been unlocked, so the texture
    // does not stay locked; the level's own failure takes precedence over it.
    Result scripted = _log.Next("Texture::UnlockRect");
    Rect dirty;
    Result r = _levels[level]->Unlock(dirty);
    // An unlock that wrote nothing leaves an earlier preload valid.
    _preloaded = _preloaded && dirty.Height() <= 0;
    return Failed(r) ? r : scripted;
}

Result FakeTexture::AdoptLevel(uint32_t level, std::unique_ptr<TextureLevel>& contents) {
    _log.Record("Texture::AdoptLevel", CallArgs::Of(this, level));
    // The new level must match the old one's size and the old one must not be locked, as a lock
    // points into its pixels. On refusal the caller keeps contents.
    if (level >= _levels.size() || !IsLockable() || !contents || _levels[level]->IsLocked() ||
        contents->GetWidth() != _levels[level]->GetWidth() || contents->GetHeight() != _levels[level]->GetHeight()) {
        return Results::InvalidCall;
    }
    _levels[level] = std::move(contents);
    _preloaded = false;
    return Results::Ok;
}

BaseTexture::PreLoadResult FakeTexture::PreLoad() {
    _log.Record("Texture::PreLoad", CallArgs::Of(this));
    // A held call leaves _preloaded alone, so the upload is still reported once the hold runs out.
    if (_heldPreLoads > 0) {
        --_heldPreLoads;
        return PreLoadResult::Pending;
    }
    const bool uploads = !_preloaded;
    _preloaded = true;
    return uploads ? PreLoadResult::Uploaded : PreLoadResult::Done;
}

} // namespace Platform::Gfx
