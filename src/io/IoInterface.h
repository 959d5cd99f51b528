#pragma once

#include "foundation/interface/InterfaceBase.h"

#include <atomic>

namespace IO {

// The port to the "IoInterface Thread": IO messages sent here are carried out
// on that thread by its own IO server, which shares the process's assigns,
// schemes and mounted archives. Senders poll with Peek, wait, or withdraw a
// message that is still queued with Cancel; they must not touch a message's
// stream or result before it is handled. Opened and used by one thread.
class IoInterface : public Interface::InterfaceBase {
    CORVANE_DECLARE_CLASS(IO::IoInterface);

public:
    static constexpr int kCoreId = 2;

    IoInterface();

    // The process's IO interface, or null.
    static IoInterface* Instance() { return _instance.load(std::memory_order_acquire); }
    static bool HasInstance() { return Instance() != nullptr; }

    // Starts the IO thread and returns once its handler (and IO server) is open.
    // Needs the calling thread's core server.
    void Open() override;

protected:
    ~IoInterface() override;

private:
    static std::atomic<IoInterface*> _instance;
};

} // namespace IO
