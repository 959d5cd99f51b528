#pragma once

#include "platform/gfx/Types.h"

namespace TestSupport {

// The back buffer the tests drawing on a real device ask for: the game's
// 1024 x 768 in a window on WINDOW, shown without waiting for the display.
inline Platform::Gfx::PresentParameters WindowedPresent(void* window) {
    Platform::Gfx::PresentParameters p;
    p.backBufferWidth = 1024;
    p.backBufferHeight = 768;
    p.backBufferFormat = Platform::Gfx::Format::X8R8G8B8;
    p.backBufferCount = 1;
    p.windowed = true;
    p.swapEffect = Platform::Gfx::SwapEffect::Flip;
    p.deviceWindow = window;
    p.presentationInterval = Platform::Gfx::PresentInterval::Immediate;
    return p;
}

} // namespace TestSupport
