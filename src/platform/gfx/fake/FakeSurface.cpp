/*
 * Serves locks on pixels held in a TextureLevel, which is either the surface's own or one level of
 * a texture. A lock passes the access check, then the scripted result, and only then reaches the
 * level.
 */
#include "platform/gfx/fake/FakeSurface.h"

#include "platform/gfx/fake/CallLog.h"

namespace Platform::Gfx {

// _level is read from _own, so _own has to stay declared before _level in the class.
FakeSurface::FakeSurface(CallLog& log, uint32_t width, uint32_t height, Format format)
    : _log(log), _own(std::make_unique<TextureLevel>(width, height)), _level(_own.get()), _writable(false) {
    _desc.format = format;
    _desc.type = ResourceType::Surface;
    _desc.usage = Usage::RenderTarget;
    _desc.pool = Pool::Default;
    _desc.width = width;
    _desc.height = height;
}

FakeSurface::FakeSurface(CallLog& log, Unknown* owner, TextureLevel* level, const SurfaceDesc& desc, bool writable)
    : _log(log), _level(level), _owner(owner), _desc(desc), _writable(writable) {}

Result FakeSurface::GetDesc(SurfaceDesc& desc) {
    desc = _desc;
    return Results::Ok;
}

Result FakeSurface::LockRect(LockedRect& locked, const Rect* rect, uint32_t flags) {
    _log.Record("Surface::LockRect", CallArgs::Of(this, rect, Hex{flags}));
    // Refused before the script is asked, so this path takes no scripted answer.
    if (!_writable && !(flags & LockFlags::ReadOnly)) {
        return Results::InvalidCall;
    }
    Result scripted = _log.Next("Surface::LockRect");
    if (Failed(scripted)) {
        return scripted;
    }
    return _level->Lock(locked, rect, flags);
}

Result FakeSurface::UnlockRect() {
    _log.Record("Surface::UnlockRect", CallArgs::Of(this));
    // The level reports the area written, which a surface has no use for.
    Rect dirty;
    return _level->Unlock(dirty);
}

} // namespace Platform::Gfx
