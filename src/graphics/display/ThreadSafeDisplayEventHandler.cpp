/*
 * Producers append to one array under the lock; the owner copies it to a second array and walks
 * that copy unlocked, so a slow HandleEvent does not hold up PutEvent.
 */
#include "graphics/display/ThreadSafeDisplayEventHandler.h"

namespace CoreGraphics {

CORVANE_IMPLEMENT_CLASS(CoreGraphics::ThreadSafeDisplayEventHandler, "TDEH", CoreGraphics::DisplayEventHandler);

ThreadSafeDisplayEventHandler::ThreadSafeDisplayEventHandler() : _pending(0, 8), _work(0, 8) {}

bool ThreadSafeDisplayEventHandler::PutEvent(const DisplayEvent& event) {
    _lock.Enter();
    _pending.Append(event);
    _lock.Leave();
    if (_signalOnPut) {
        _putEvent.Signal();
    }
    return false;
}

void ThreadSafeDisplayEventHandler::HandlePendingEvents() {
    _lock.Enter();
    // Copies into the work array's own storage once it is large enough.
    _work = _pending;
    _pending.Clear();
    _lock.Leave();
    // The work array is read without the lock, so HandlePendingEvents must not run on two threads
    // at once or be called again from HandleEvent.
    for (int i = 0; i < _work.Size(); i++) {
        HandleEvent(_work[i]);
    }
}

} // namespace CoreGraphics
