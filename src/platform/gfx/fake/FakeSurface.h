#pragma once

#include <memory>

#include "platform/gfx/Ref.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/TextureLevel.h"
#include "platform/gfx/fake/CallArgs.h"

namespace Platform::Gfx {

class CallLog;

// A surface in memory: the fake back buffer, which owns its pixels, or a level
// of a fake texture, which keeps the texture alive. Render targets and the back
// buffer lock for reading only.
class FakeSurface : public Surface, public FakeTagged {
public:
    FakeSurface(CallLog& log, uint32_t width, uint32_t height, Format format);  // owns its pixels
    FakeSurface(CallLog& log, Unknown* owner, TextureLevel* level, const SurfaceDesc& desc, bool writable);

    Result GetDesc(SurfaceDesc& desc) override;
    Result LockRect(LockedRect& locked, const Rect* rect, uint32_t flags) override;
    Result UnlockRect() override;

    TextureLevel& GetLevel() { return *_level; }
    const SurfaceDesc& GetSurfaceDesc() const { return _desc; }

private:
    CallLog& _log;
    std::unique_ptr<TextureLevel> _own;
    TextureLevel* _level;
    Ref<Unknown> _owner;
    SurfaceDesc _desc;
    bool _writable;
};

} // namespace Platform::Gfx
