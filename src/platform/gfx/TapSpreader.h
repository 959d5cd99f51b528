#pragma once

#include <vector>

#include "platform/gfx/WindowTypes.h"

namespace Platform::Gfx {

// A touchpad tap or a quick click brings a button's press and its release
// into one pump. The game reads the mouse once a frame and takes a press and
// a release of one frame as a press only, so such a tap would be lost. The
// release therefore waits for the next pump, and every message after it waits
// with it so that the order stays the player's: a tap becomes a press in one
// frame and a release in the next.
class TapSpreader {
public:
    // A new pump begins: the messages held back come out first, under the
    // same rule (a double click's second release waits once more).
    void BeginPump(std::vector<Message>& out);
    // Appends the message to out, or holds it back for the next pump.
    void Add(const Message& message, std::vector<Message>& out);
    // Drops what is held for a window that is gone.
    void Forget(WindowHandle window);
    bool IsHolding() const { return !_held.empty(); }

private:
    std::vector<Message> _held;
    unsigned _pressedThisPump = 0;  // a bit per button: 1 left, 2 right, 4 middle
};

} // namespace Platform::Gfx
