/*
 * Finds the table entry for a key message by a linear scan, in which the first match wins; the
 * returned pointer refers into the table's own vector and must not outlive it.
 */
#include "platform/gfx/AcceleratorTable.h"

namespace Platform::Gfx {

const Accelerator* AcceleratorTable::Match(const Message& message) const {
    if (message.message != Msg::KeyDown && message.message != Msg::SysKeyDown) {
        return nullptr;
    }
    for (const Accelerator& e : _entries) {
        if (!(e.flags & AccelFlags::VirtKey) || e.key != message.wParam) {
            continue;
        }
        bool alt = (message.keyState & KeyState::Alt) != 0;
        bool control = (message.keyState & KeyState::Control) != 0;
        bool shift = (message.keyState & KeyState::Shift) != 0;
        // Modifiers must match exactly: Control+Shift+S does not trigger an entry for Control+S.
        if (alt == ((e.flags & AccelFlags::Alt) != 0) && control == ((e.flags & AccelFlags::Control) != 0) &&
            shift == ((e.flags & AccelFlags::Shift) != 0)) {
            return &e;
        }
    }
    return nullptr;
}

} // namespace Platform::Gfx
