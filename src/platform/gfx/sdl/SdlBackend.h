#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Backend.h"
#include "platform/gfx/DisplayFacts.h"

namespace Platform::Gfx {

class SdlWindowSystem;

// The real layer: SDL2 windows and events, OpenGL 3.3 core drawing through
// libepoxy. SDL's video starts when the window system is first asked for.
class SdlBackend : public Backend {
public:
    SdlBackend();
    // Display facts that replace what the display reports (tests, odd setups).
    explicit SdlBackend(DisplayFacts facts);
    ~SdlBackend() override;

    WindowSystem& GetWindowSystem() override;
    Direct3D* CreateDirect3D(uint32_t sdkVersion) override;
    Result CreateDirectInput(uint32_t version, DirectInput** directInput) override;
    Result CreateEffectPool(EffectPool** pool) override;
    std::string GetLastError() const override { return LastError(); }

    SdlWindowSystem& GetSdlWindows();
    // Why the last window, device or context could not be made (this thread).
    static std::string& LastError();
    // Tests stand for a driver that gives no second OpenGL context: devices
    // made while this is set draw with their own context only.
    static bool& OneContextOnly();

private:
    std::optional<DisplayFacts> _facts;
    std::unique_ptr<SdlWindowSystem> _windows;
};

} // namespace Platform::Gfx
