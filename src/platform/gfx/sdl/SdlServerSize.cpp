/*
 * Reads X11 details out of SDL's windows and events. Listen has to run once video is up, since SDL
 * leaves system events disabled by default; ReadConfigure then picks out the configure events,
 * whose xWindow can be matched with XWindowOf.
 */
#include "platform/gfx/sdl/SdlServerSize.h"

#include <SDL_syswm.h>

#include <cstring>

namespace Platform::Gfx {

void SdlServerSize::Listen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
}

uint64_t SdlServerSize::XWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling in the rest, and fails without it.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    return static_cast<uint64_t>(info.info.x11.window);
}

// Leaves configure untouched when the answer is false.
bool SdlServerSize::ReadConfigure(const SDL_Event& event, Configure& configure) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != ConfigureNotify) {
        return false;
    }
    configure.xWindow = static_cast<uint64_t>(x.xconfigure.window);
    configure.width = x.xconfigure.width;
    configure.height = x.xconfigure.height;
    configure.placeOnScreen = x.xconfigure.send_event != 0;
    configure.x = x.xconfigure.x;
    configure.y = x.xconfigure.y;
    return true;
}

} // namespace Platform::Gfx
