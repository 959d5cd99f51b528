/*
 * Hands out fake Direct3D, input and effect pool objects and keeps the call log they report to.
 * Each create method records its call before checking it, so refused calls show up in the log too.
 * The Direct3D object gets the address of _device and fills it in when it creates a device.
 */
#include "platform/gfx/fake/FakeBackend.h"

#include "platform/gfx/fake/FakeDevice.h"
#include "platform/gfx/fake/FakeDirect3D.h"
#include "platform/gfx/fake/FakeDirectInput.h"
#include "platform/gfx/fake/FakeEffectPool.h"

namespace Platform::Gfx {

// _windows takes a reference to _log, so _log has to stay declared before it in the class.
FakeBackend::FakeBackend(DisplayFacts facts) : _windows(_log, std::move(facts)) {}

FakeBackend::~FakeBackend() {
    if (_device) {
        // A device released after the backend would otherwise write null through a pointer into
        // the destroyed backend.
        _device->SetRegistration(nullptr);
    }
}

Direct3D* FakeBackend::CreateDirect3D(uint32_t sdkVersion) {
    _log.Record("Backend::CreateDirect3D", CallArgs::Of(sdkVersion));
    if (Failed(_log.Next("Backend::CreateDirect3D"))) {
        return nullptr;
    }
    auto* d3d = new FakeDirect3D(_log, _windows, &_device);
    d3d->SetTag(_log.NewTag("Direct3D"));
    return d3d;
}

Result FakeBackend::CreateDirectInput(uint32_t version, DirectInput** directInput) {
    _log.Record("Backend::CreateDirectInput", CallArgs::Of(Hex{version}));
    if (!directInput) {
        return Results::InvalidCall;
    }
    *directInput = nullptr;
    Result r = _log.Next("Backend::CreateDirectInput");
    if (Failed(r)) {
        return r;
    }
    auto* di = new FakeDirectInput(_log);
    di->SetTag("DirectInput");
    *directInput = di;
    return Results::Ok;
}

Result FakeBackend::CreateEffectPool(EffectPool** pool) {
    _log.Record("Backend::CreateEffectPool", "");
    if (!pool) {
        return Results::InvalidCall;
    }
    auto* p = new FakeEffectPool();
    p->SetTag(_log.NewTag("EffectPool"));
    *pool = p;
    return Results::Ok;
}

} // namespace Platform::Gfx
