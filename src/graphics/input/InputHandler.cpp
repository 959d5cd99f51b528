/*
 * Answers events for handlers that override nothing: focus changes and resets call the virtual
 * OnReset, and true lets every event travel on.
 */
#include "graphics/input/InputHandler.h"

namespace Input {

CORVANE_IMPLEMENT_CLASS(Input::InputHandler, "INPH", Core::RefCounted);

bool InputHandler::OnEvent(const InputEvent& event) {
    switch (event.GetType()) {
        case InputEvent::FocusGained:
        case InputEvent::FocusLost:
        case InputEvent::Reset:
            OnReset();
            break;
        default:
            break;
    }
    return true;
}

} // namespace Input
