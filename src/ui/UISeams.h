#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/math/float2.h"

#include <cstdint>
#include <functional>

namespace Messaging {
class Message;
}
namespace Util {
class Guid;
}

// Questions the UI asks of the game above it. The game fills them when it
// starts and empties them when it closes; an empty seam is the "absent" case.
namespace UI {

// The mouse of one frame as the UI reads it.
struct MouseReading {
    Math::float2 pixelPosition;  // on the 1024 x 768 screen
    bool wentDown[3] = {false, false, false};  // 0 left, 1 right, 2 middle
    bool held[3] = {false, false, false};
    bool wentUp[3] = {false, false, false};
    bool focusLost = false;  // the pause state that also stops the canvases
};

struct GameSeams {
    // No answer: no loading screen is up.
    std::function<bool()> isLoadScreenShown;

    // The hidden-object input's messages, which an item hands to the UI
    // manager's event dispatcher. No answer (or a null message): nothing is sent.
    std::function<Ptr<Messaging::Message>(const Util::Guid& guid, bool fromInventory)> createClicked;
    std::function<Ptr<Messaging::Message>(const Util::Guid& guid)> createStopDrag;
    // The play screen, told when an item is picked up and put back. No answer: nobody to tell.
    std::function<void(bool switching)> setPanelSwitching;
    std::function<void(bool instant)> hideQuestPanel;
    std::function<void()> showQuestPanel;

    // Stand-ins for the input server's default mouse and the game time source,
    // which the UI reads itself when these are empty; tests script them.
    std::function<const MouseReading*()> mouse;
    std::function<double()> frameTime;
};

GameSeams& Seams();

// The frame time animators advance by: the game time source's, 0 while it is
// paused or when the thread has none.
double FrameTime();
// The input server's default mouse as read this frame; null when there is no
// input server or it has no mouse.
const MouseReading* Mouse();

} // namespace UI
