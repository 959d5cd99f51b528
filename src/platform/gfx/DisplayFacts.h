#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Types.h"

namespace Platform::Gfx {

// What the machine's display looks like: the desktop, the modes the adapter
// offers, the monitors and the window frame sizes. The real window system reads
// them from the display once; tests put in their own, so the mode choice can be
// checked as tables.
struct DisplayFacts {
    DisplayMode desktop{1024, 768, 60, Format::X8R8G8B8};
    std::vector<DisplayMode> modes{{1024, 768, 60, Format::X8R8G8B8}};
    // Rectangles of the monitors in desktop coordinates; the first is the
    // primary one, which adapter 0 drives.
    std::vector<Rect> monitors{{0, 0, 1024, 768}};
    int32_t frameWidth = 0;   // each side of a fixed window frame
    int32_t frameHeight = 0;  // top and bottom of a fixed window frame
    int32_t captionHeight = 0;

    // A desktop larger than 1100 x 800 in both directions: the player can
    // always choose a window there, so the list gets 1024 x 768 when the
    // display does not offer it.
    void AddWindowModeOnLargeDesktop();
};

} // namespace Platform::Gfx
