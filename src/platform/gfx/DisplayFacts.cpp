#include "platform/gfx/DisplayFacts.h"

namespace Platform::Gfx {

void DisplayFacts::AddWindowModeOnLargeDesktop() {
    if (desktop.width <= 1100 || desktop.height <= 800) {
        return;
    }
    for (const DisplayMode& m : modes) {
        if (m.width == 1024 && m.height == 768 && m.format == desktop.format) {
            return;
        }
    }
    modes.push_back({1024, 768, desktop.refreshRate, desktop.format});
}

} // namespace Platform::Gfx
