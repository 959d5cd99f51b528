#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/Result.h"

namespace Platform::Gfx {

class Direct3D;
class DirectInput;
class EffectPool;
class WindowSystem;

// One implementation of the window, drawing and input layer: the real one over
// SDL2 and OpenGL 3.3, or the recording fake. The engine reaches the installed
// one through Current(); tests install the fake for the time of a test.
class Backend {
public:
    virtual ~Backend() = default;

    virtual WindowSystem& GetWindowSystem() = 0;
    // A new Direct3D object with one reference, or null when there is none.
    virtual Direct3D* CreateDirect3D(uint32_t sdkVersion) = 0;
    virtual Result CreateDirectInput(uint32_t version, DirectInput** directInput) = 0;
    virtual Result CreateEffectPool(EffectPool** pool) = 0;
    // Why the last window, Direct3D object or device of this thread could not
    // be made, in the layer's words ("OpenGL 3.3 is needed, the driver offers
    // 2.1"); empty when the layer does not say.
    virtual std::string GetLastError() const { return std::string(); }

    // The installed backend; the real one, made on first use, when none is.
    static Backend& Current();
    // Installs a backend the caller keeps alive; null goes back to the real
    // one. Answers the one installed before.
    static Backend* Install(Backend* backend);
};

} // namespace Platform::Gfx
