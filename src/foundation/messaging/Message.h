#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/messaging/Id.h"

#include <atomic>
#include <cstdint>

namespace IO {
class Stream;
}

namespace Messaging {

// The base of every message. A message is plain data recognised by its id;
// it is passed as a Ptr and no port keeps it beyond the call. The handled
// mark crosses threads (an asynchronous port's handler thread sets it while
// the sender polls), so it is only ever written by atomic exchange.
class Message : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Messaging::Message);

public:
    static const Id MessageId;

    Message() = default;

    // The address of the class's id object; a class without its own id object
    // answers its parent's.
    virtual const Id* GetId() const;
    bool CheckId(const Id& id) const { return GetId() == &id; }

    // No message class writes or reads itself; the slots are kept for subclasses.
    virtual void Encode(const Ptr<IO::Stream>& stream);
    virtual void Decode(const Ptr<IO::Stream>& stream);

    // Marks the message handled, or takes the mark back for a message that is
    // sent again; either way by atomic exchange, from any thread.
    void SetHandled(bool handled = true) { _handled.exchange(handled ? 1 : 0, std::memory_order_acq_rel); }
    bool Handled() const { return _handled.load(std::memory_order_acquire) != 0; }

    // Set by a handler that takes the message but finishes it on a later pass
    // of its handler thread; touched only on that thread.
    void SetDeferred(bool deferred) { _deferred = deferred; }
    bool IsDeferred() const { return _deferred; }
    void SetDeferredHandled(bool deferredHandled) { _deferredHandled = deferredHandled; }
    bool DeferredHandled() const { return _deferredHandled; }

protected:
    ~Message() override;

private:
    std::atomic<int32_t> _handled{0};
    bool _deferred = false;
    bool _deferredHandled = false;
};

} // namespace Messaging

CORVANE_REGISTER_CLASS(Messaging::Message);
