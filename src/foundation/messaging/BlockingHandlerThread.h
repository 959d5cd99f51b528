#pragma once

#include "foundation/messaging/HandlerThreadBase.h"
#include "foundation/util/SafeQueue.h"

namespace Messaging {

// A handler thread that sleeps until a message arrives, or at most waitTimeout
// milliseconds when that is 1 or more, and handles the whole queue in each
// pass. The IO thread blocks without a time-out; the audio thread wakes every
// 100 ms so that its handler's DoWork runs regularly.
class BlockingHandlerThread : public HandlerThreadBase {
    CORVANE_DECLARE_CLASS(Messaging::BlockingHandlerThread);

public:
    BlockingHandlerThread();

    // Below 1: block until a message or a stop request arrives. Set before Start.
    void SetWaitTimeout(int waitTimeoutMs) { _waitTimeout = waitTimeoutMs; }
    int GetWaitTimeout() const { return _waitTimeout; }

    void AddMessage(const Ptr<Message>& message) override;
    void CancelMessage(const Ptr<Message>& message) override;

    // Set before Start: without signalling the thread never sleeps.
    void SetSignalingEnabled(bool enabled) { _msgQueue.SetSignalingEnabled(enabled); }

protected:
    ~BlockingHandlerThread() override;

    void EmitWakeupSignal() override;
    void DoWork() override;

private:
    int _waitTimeout = 0;
    Util::SafeQueue<Ptr<Message>> _msgQueue;
};

} // namespace Messaging

CORVANE_REGISTER_CLASS(Messaging::BlockingHandlerThread);
