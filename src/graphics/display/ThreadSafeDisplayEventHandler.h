#pragma once

#include "foundation/threading/CriticalSection.h"
#include "foundation/threading/Event.h"
#include "foundation/util/Array.h"
#include "graphics/DisplayEventHandler.h"

namespace CoreGraphics {

// Queues the events put to it, from any thread, and handles them when its
// owner calls HandlePendingEvents, on the owner's thread, outside the lock.
// An event put while the pending ones are handled waits for the next call.
class ThreadSafeDisplayEventHandler : public DisplayEventHandler {
    CORVANE_DECLARE_CLASS(CoreGraphics::ThreadSafeDisplayEventHandler);

public:
    ThreadSafeDisplayEventHandler();

    // Queues a copy and signals the put event; always false, since nothing is
    // handled yet.
    bool PutEvent(const DisplayEvent& event) override;
    // Both arrays keep their storage, so once grown to the largest burst the
    // hand-over allocates nothing.
    void HandlePendingEvents();
    // Signalled (auto-reset) on every put, for a thread that would wait for
    // work; the input server does not wait.
    Threading::Event& GetPutEvent() { return _putEvent; }

protected:
    ~ThreadSafeDisplayEventHandler() override = default;

    bool HandleEvent(const DisplayEvent& event) override { return false; }

private:
    Util::Array<DisplayEvent> _pending;
    Core::CriticalSection _lock;
    Threading::Event _putEvent;
    bool _signalOnPut = true;
    Util::Array<DisplayEvent> _work;
};

} // namespace CoreGraphics

CORVANE_REGISTER_CLASS(CoreGraphics::ThreadSafeDisplayEventHandler);
