#pragma once

#include "foundation/messaging/AsyncPort.h"
#include "foundation/messaging/BlockingHandlerThread.h"
#include "foundation/messaging/Handler.h"
#include "foundation/messaging/Message.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace MessagingTest {

// What a handler did on its thread, read by the test thread under the lock.
// Waits always carry a time limit: a fault shows as a failed wait, not a hang.
struct Probe {
    std::mutex mutex;
    std::condition_variable changed;
    std::string log;
    int doWorkCount = 0;
    bool openedOnOtherThread = false;
    bool closedOnOtherThread = false;

    template <class Condition>
    bool WaitFor(Condition condition) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), condition);
    }
    void Append(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        log += text;
        changed.notify_all();
    }
    std::string Log() {
        std::lock_guard<std::mutex> lock(mutex);
        return log;
    }
    int DoWorkCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return doWorkCount;
    }
};

// Takes the messages of one id (none when null), logging "<name><event> ".
class ThreadHandler : public Messaging::Handler {
public:
    ThreadHandler(const char* name, Probe* probe, const Messaging::Id* takes)
        : _name(name), _probe(probe), _takes(takes), _testThread(std::this_thread::get_id()) {}

    void Open() override {
        Messaging::Handler::Open();
        std::lock_guard<std::mutex> lock(_probe->mutex);
        _probe->openedOnOtherThread = std::this_thread::get_id() != _testThread;
        _probe->log += _name + "open ";
        _probe->changed.notify_all();
    }
    void Close() override {
        Messaging::Handler::Close();
        std::lock_guard<std::mutex> lock(_probe->mutex);
        _probe->closedOnOtherThread = std::this_thread::get_id() != _testThread;
        _probe->log += _name + "close ";
        _probe->changed.notify_all();
    }
    bool HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (_takes == nullptr || !message->CheckId(*_takes)) {
            return false;
        }
        _probe->Append(_name + "took ");
        return true;
    }
    void DoWork() override {
        std::lock_guard<std::mutex> lock(_probe->mutex);
        _probe->doWorkCount++;
        _probe->changed.notify_all();
    }

protected:
    std::string _name;
    Probe* _probe;
    const Messaging::Id* _takes;
    std::thread::id _testThread;
};

// SendWait blocks for as long as the message stays unhandled, so the test runs
// it on a helper thread and waits for that with a time limit. On time-out it
// marks the message handled itself and sends wake, which a handler must take,
// so that the pass signals the stuck waiter; the result is then false.
inline bool SendWaitWithin(const Ptr<Messaging::AsyncPort>& port, const Ptr<Messaging::Message>& message,
                           const Ptr<Messaging::Message>& wake, int timeoutMs) {
    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
    std::thread waiter([&] {
        port->SendWait(message);
        std::lock_guard<std::mutex> lock(mutex);
        returned = true;
        changed.notify_all();
    });
    bool inTime;
    {
        std::unique_lock<std::mutex> lock(mutex);
        inTime = changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return returned; });
    }
    if (!inTime) {
        message->SetHandled();
        port->Send(wake);
    }
    waiter.join();
    return inTime;
}

// An async port over a blocking handler thread, closed at the end of the test.
inline Ptr<Messaging::AsyncPort> MakePort(int waitTimeoutMs = 0) {
    Ptr<Messaging::BlockingHandlerThread> thread = Messaging::BlockingHandlerThread::Create();
    thread->SetName("Test HandlerThread");
    thread->SetWaitTimeout(waitTimeoutMs);
    Ptr<Messaging::AsyncPort> port = Messaging::AsyncPort::Create();
    port->SetHandlerThread(thread.Cast<Messaging::HandlerThreadBase>());
    return port;
}

} // namespace MessagingTest
