/*
 * Translates queued display events into input events. HandlePendingEvents of the base class calls
 * HandleEvent for each queued event, on the thread that drains the queue, so the input server is
 * reached from there and not from the window procedure. The base ignores the result, which is true
 * only when an input event was passed on.
 */
#include "graphics/display/Win32InputDisplayEventHandler.h"

#include "graphics/input/InputServer.h"

namespace Win32 {

CORVANE_IMPLEMENT_CLASS(Win32::Win32InputDisplayEventHandler, "WIEH", CoreGraphics::ThreadSafeDisplayEventHandler);

bool Win32InputDisplayEventHandler::HandleEvent(const CoreGraphics::DisplayEvent& event) {
    using CoreGraphics::DisplayEvent;
    using Input::InputEvent;
    Input::InputServer* server = Input::InputServer::Instance();
    // Looked up anew for each event, so events drained while no server exists are lost and not
    // kept for later.
    if (server == nullptr) {
        return false;
    }
    InputEvent input;
    switch (event.GetCode()) {
        case DisplayEvent::CloseRequested:
            // A close request becomes a flag on the server; no input event is put for it.
            server->SetQuitRequested();
            return false;
        // Minimising and losing the focus give the same input event, as do restoring and gaining
        // it below. One user action can therefore deliver the same type twice in a row.
        case DisplayEvent::WindowMinimized:
        case DisplayEvent::KillFocus:
            input.SetType(InputEvent::FocusLost);
            break;
        case DisplayEvent::WindowRestored:
        case DisplayEvent::SetFocus:
            input.SetType(InputEvent::FocusGained);
            break;
        case DisplayEvent::SetCursor:
            input.SetType(InputEvent::CursorAreaChanged);
            input.SetCursorInsideClient(event.IsCursorInsideClient());
            break;
        case DisplayEvent::KeyDown:
        case DisplayEvent::KeyUp:
            input.SetType(event.GetCode() == DisplayEvent::KeyDown ? InputEvent::KeyDown : InputEvent::KeyUp);
            input.SetKeyCode(event.GetKeyCode());
            break;
        case DisplayEvent::Character:
            input.SetType(InputEvent::Character);
            input.SetCharacter(event.GetCharacter());
            break;
        case DisplayEvent::MouseMove:
            input.SetType(InputEvent::MouseMove);
            input.SetPixelPosition(event.GetPixelPosition());
            input.SetNormalizedPosition(event.GetNormalizedPosition());
            input.SetCursorInsideClient(event.IsCursorInsideClient());
            break;
        case DisplayEvent::MouseButtonDown:
        case DisplayEvent::MouseButtonUp:
        case DisplayEvent::MouseButtonDoubleClick: {
            static constexpr InputEvent::Type kButtonTypes[] = {InputEvent::MouseButtonDown, InputEvent::MouseButtonUp,
                                                               InputEvent::MouseButtonDoubleClick};
            // Relies on the three button codes being consecutive in the order down, up, double
            // click. A double click is 2 past the down code and picks the third entry; reordering
            // either side would mix up the types.
            input.SetType(kButtonTypes[event.GetCode() - DisplayEvent::MouseButtonDown]);
            input.SetMouseButton(event.GetMouseButton());
            input.SetPixelPosition(event.GetPixelPosition());
            input.SetNormalizedPosition(event.GetNormalizedPosition());
            break;
        }
        case DisplayEvent::MouseWheelForward:
            input.SetType(InputEvent::MouseWheelForward);
            break;
        case DisplayEvent::MouseWheelBackward:
            input.SetType(InputEvent::MouseWheelBackward);
            break;
        // Events with no input counterpart end here, among them paint, maximise, the full-screen
        // toggle and the device's open and close.
        default:
            return false;
    }
    server->PutEvent(input);
    return true;
}

} // namespace Win32
