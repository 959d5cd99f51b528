/*
 * Answers the UI's questions about frame time, mouse and keyboard. A filled seam takes precedence;
 * otherwise the input server or game time source of the engine is read. Seams, readings and frame
 * pass state are kept per thread.
 */
#include "ui/UISeams.h"

#include "game/GameTimeSource.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Keyboard.h"
#include "graphics/input/Mouse.h"

namespace UI {

namespace {
// The key codes of "Back" and "Return".
constexpr int kKeyBack = 0;
constexpr int kKeyReturn = 3;
} // namespace

// Seams filled on one thread stay empty on the others, so they must be set on the thread that runs
// the UI.
GameSeams& Seams() {
    thread_local GameSeams seams;
    return seams;
}

namespace Detail {
thread_local constinit int framePassDepth = 0;
thread_local constinit double framePassTime = 0.0;

double ReadFrameTime() {
    const GameSeams& seams = Seams();
    if (seams.frameTime) {
        return seams.frameTime();
    }
    return GameTimeSource::HasInstance() ? GameTimeSource::Instance()->GetFrameTime() : 0.0;
}
} // namespace Detail

void BeginFramePass() {
    // Depth going from 0 to 1 reads the clock; going from 1 to 2 keeps the outer time.
    if (Detail::framePassDepth++ == 0) {
        Detail::framePassTime = Detail::ReadFrameTime();
    }
}

void EndFramePass() {
    // Must match one BeginFramePass, since the depth is not checked.
    --Detail::framePassDepth;
}

const MouseReading* Mouse() {
    if (Seams().mouse) {
        return Seams().mouse();
    }
    Input::InputServer* server = Input::InputServer::Instance();
    if (server == nullptr || !server->GetDefaultMouse().IsValid()) {
        return nullptr;
    }
    const Input::Mouse& mouse = *server->GetDefaultMouse();
    // The returned pointer stays valid after the call, but the next call on this thread overwrites
    // the reading.
    thread_local MouseReading reading;
    reading.pixelPosition = mouse.GetPixelPosition();
    for (int button = 0; button < 3; ++button) {
        reading.wentDown[button] = mouse.ButtonWentDown(button);
        reading.held[button] = mouse.ButtonHeld(button);
        reading.wentUp[button] = mouse.ButtonWentUp(button);
    }
    reading.focusLost = mouse.IsFocusLost();
    return &reading;
}

const KeyboardReading* Keyboard() {
    if (Seams().keyboard) {
        return Seams().keyboard();
    }
    Input::InputServer* server = Input::InputServer::Instance();
    if (server == nullptr || !server->GetDefaultKeyboard().IsValid()) {
        return nullptr;
    }
    const Input::Keyboard& keyboard = *server->GetDefaultKeyboard();
    thread_local KeyboardReading reading;
    reading.backReleased = keyboard.KeyWentUp(kKeyBack);
    reading.returnReleased = keyboard.KeyWentUp(kKeyReturn);
    reading.chars = keyboard.GetCharInput();
    return &reading;
}

} // namespace UI
