#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureLevel.h"
#include "platform/gfx/fake/CallArgs.h"

namespace Platform::Gfx {

class CallLog;

// A texture whose levels are memory. Managed, system-memory and dynamic
// textures lock; render targets do not (their surfaces read only).
class FakeTexture : public Texture, public FakeTagged {
public:
    FakeTexture(CallLog& log, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool);

    uint32_t GetLevelCount() override { return static_cast<uint32_t>(_levels.size()); }
    Result GetLevelDesc(uint32_t level, SurfaceDesc& desc) override;
    Result GetSurfaceLevel(uint32_t level, Surface** surface) override;
    Result LockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) override;
    Result UnlockRect(uint32_t level) override;
    Result AdoptLevel(uint32_t level, std::unique_ptr<TextureLevel>& contents) override;
    // Recorded; Uploaded the first time after the pixels were last written,
    // unless held.
    PreLoadResult PreLoad() override;
    // The next count PreLoads answer Pending, as a device still making room
    // for the pixels does.
    void HoldPreLoads(int count) { _heldPreLoads = count; }

    TextureLevel& GetLevel(uint32_t level) { return *_levels[level]; }
    bool IsLockable() const;

private:
    CallLog& _log;
    std::vector<std::unique_ptr<TextureLevel>> _levels;
    uint32_t _usage;
    Format _format;
    Pool _pool;
    bool _preloaded = false;
    int _heldPreLoads = 0;
};

} // namespace Platform::Gfx
