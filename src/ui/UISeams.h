#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/util/String.h"

#include <cstdint>
#include <functional>

namespace Messaging {
class Message;
}
namespace Core {
class RefCounted;
}
namespace Util {
class Guid;
}
class ConfigManagerBase;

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

// The keyboard of one frame as the text inputs read it.
struct KeyboardReading {
    bool backReleased = false;    // key "Back" went up in this frame
    bool returnReleased = false;  // key "Return" went up in this frame
    Util::String chars;           // typed in this frame, Windows-1252 bytes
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

    // The script actions a button runs (the script engine lives above the UI).
    // Creates the action of that full class name and, when there is argument
    // text, parses it into the action's arguments; a null answer when the class
    // is no script action. No answer: no script engine, and a button with a
    // script is fatal.
    std::function<Ptr<Core::RefCounted>(const Util::String& className, const Util::String* arguments)>
        createAction;
    // Runs an action made by createAction once (its run-once update).
    std::function<void(Core::RefCounted* action)> runAction;

    // The texts manager: the localised text and the font name of a text id.
    // No answer: no texts manager (the text stays empty, the font "default").
    std::function<Util::String(const Util::Guid& id)> getText;
    std::function<Util::String(const Util::Guid& id)> getFont;
    // The font manager's measuring: (left, top, width, height) in pixels of the
    // text wrapped into the box at (x, y). No answer: no font manager.
    std::function<Math::float4(float x, float y, float width, float height, uint32_t alignment,
                               const Util::String& text, const Util::String& fontName)>
        measureText;

    // The configuration manager (the framed text windows read their font and
    // colour from it). No answer, or null: no configuration manager.
    std::function<const ConfigManagerBase*()> configManager;

    // Stand-ins for the input server's default mouse and the game time source,
    // which the UI reads itself when these are empty; tests script them.
    std::function<const MouseReading*()> mouse;
    std::function<const KeyboardReading*()> keyboard;
    std::function<double()> frameTime;
};

GameSeams& Seams();

namespace Detail {
extern thread_local constinit int framePassDepth;
extern thread_local constinit double framePassTime;
double ReadFrameTime();
} // namespace Detail

// The frame time animators advance by: the game time source's, 0 while it is
// paused or when the thread has none. Inside a frame pass, the value read when
// the pass began.
inline double FrameTime() {
    return Detail::framePassDepth > 0 ? Detail::framePassTime : Detail::ReadFrameTime();
}
// A window's update is one frame pass: its elements all advance by the one
// frame time read at the start instead of each asking the seam or the game
// time source. A pass begun inside another keeps the outer one's time.
void BeginFramePass();
void EndFramePass();
// The input server's default mouse as read this frame; null when there is no
// input server or it has no mouse.
const MouseReading* Mouse();
// The input server's default keyboard as read this frame; null when there is
// none.
const KeyboardReading* Keyboard();

} // namespace UI
