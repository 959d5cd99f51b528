#pragma once

#include <memory>

#include "platform/gfx/Backend.h"
#include "platform/gfx/DisplayFacts.h"
#include "platform/gfx/fake/CallLog.h"
#include "platform/gfx/fake/FakeWindowSystem.h"

namespace Platform::Gfx {

class FakeDevice;

// The recording fake of the whole layer: no window, no GPU. Tests make one,
// install it with Backend::Install for the time of the test, script results in
// GetLog() and read the calls back from it. "Backend::CreateDirect3D" scripted
// to fail makes CreateDirect3D answer null; "Backend::CreateDirectInput"
// likewise for the input object.
class FakeBackend : public Backend {
public:
    explicit FakeBackend(DisplayFacts facts = DisplayFacts());
    ~FakeBackend() override;

    WindowSystem& GetWindowSystem() override { return _windows; }
    Direct3D* CreateDirect3D(uint32_t sdkVersion) override;
    Result CreateDirectInput(uint32_t version, DirectInput** directInput) override;
    Result CreateEffectPool(EffectPool** pool) override;

    CallLog& GetLog() { return _log; }
    FakeWindowSystem& GetFakeWindows() { return _windows; }
    // The device made last, while it exists.
    FakeDevice* GetDevice() const { return _device; }

private:
    CallLog _log;
    FakeWindowSystem _windows;
    FakeDevice* _device = nullptr;
};

// Installs a backend for the lifetime of the scope, and puts back the one before.
class ScopedBackend {
public:
    explicit ScopedBackend(Backend& backend) : _previous(Backend::Install(&backend)) {}
    ~ScopedBackend() { Backend::Install(_previous); }
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;

private:
    Backend* _previous;
};

} // namespace Platform::Gfx
