#include "platform/gfx/Backend.h"

#include "platform/gfx/sdl/SdlBackend.h"

namespace Platform::Gfx {

namespace {

Backend*& Installed() {
    static Backend* installed = nullptr;
    return installed;
}

} // namespace

Backend& Backend::Current() {
    if (Backend* b = Installed()) {
        return *b;
    }
    // Made on first use and kept to the end: SDL is shut down with the process.
    static SdlBackend* real = new SdlBackend();
    return *real;
}

Backend* Backend::Install(Backend* backend) {
    Backend* previous = Installed();
    Installed() = backend;
    return previous;
}

} // namespace Platform::Gfx
