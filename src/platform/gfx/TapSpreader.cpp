/*
 * Splits a button's press and release that arrive in one pump over two. BeginPump must open each
 * pump: it clears the record of presses and replays the held messages through Add, which passes
 * each on or queues it again.
 */
#include "platform/gfx/TapSpreader.h"

#include <algorithm>

namespace Platform::Gfx {

namespace {

// The button bit of a button message and whether it presses; 0 for others.
unsigned TapSpreaderButtonOf(uint32_t message, bool& press) {
    if (message < Msg::LButtonDown || message > Msg::MButtonDoubleClick) {
        return 0;
    }
    const uint32_t offset = message - Msg::LButtonDown;
    // Each button has three consecutive messages: offset 4 gives 4 % 3 = 1, a release, and 4 / 3 =
    // 1, bit 2.
    press = offset % 3 != 1;  // down and double click press, up releases
    return 1u << (offset / 3);
}

} // namespace

void TapSpreader::BeginPump(std::vector<Message>& out) {
    _pressedThisPump = 0;
    std::vector<Message> held;
    // The queue must be empty before the replay: Add queues behind anything held, so nothing would
    // come out otherwise.
    held.swap(_held);
    for (const Message& message : held) {
        Add(message, out);
    }
}

void TapSpreader::Add(const Message& message, std::vector<Message>& out) {
    if (!_held.empty()) {
        _held.push_back(message);
        return;
    }
    bool press = false;
    const unsigned button = TapSpreaderButtonOf(message.message, press);
    if (button != 0 && press) {
        _pressedThisPump |= button;
    } else if (button != 0 && (_pressedThisPump & button) != 0) {
        _held.push_back(message);
        return;
    }
    out.push_back(message);
}

void TapSpreader::Forget(WindowHandle window) {
    _held.erase(std::remove_if(_held.begin(), _held.end(), [window](const Message& m) { return m.window == window; }),
                _held.end());
}

} // namespace Platform::Gfx
