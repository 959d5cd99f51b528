#pragma once

#include "foundation/threading/CriticalSection.h"
#include "foundation/threading/Event.h"
#include "foundation/util/Array.h"

namespace Util {

// A queue that one thread fills and another drains. The array is guarded by
// the queue's lock; the event wakes the draining thread on every enqueue and
// on request. With signalling disabled, enqueue does not signal and waits
// return at once.
template <class TYPE>
class SafeQueue {
public:
    SafeQueue() = default;
    SafeQueue(const SafeQueue&) = delete;
    SafeQueue& operator=(const SafeQueue&) = delete;

    void Enqueue(const TYPE& element) {
        _critSect.Enter();
        _queueArray.Append(element);
        _critSect.Leave();
        if (_signalingEnabled) {
            _queueEvent.Signal();
        }
    }
    // Moves every queued element, oldest first, into the output, which is
    // replaced; the queue is empty afterwards. One locked copy per call.
    void DequeueAll(Array<TYPE>& outElements) {
        _critSect.Enter();
        outElements = _queueArray;
        _queueArray.Clear();
        _critSect.Leave();
    }
    // Removes every queued element equal to the given one, newest first.
    void EraseMatchingElements(const TYPE& element) {
        _critSect.Enter();
        for (int i = _queueArray.Size() - 1; i >= 0; i--) {
            if (_queueArray[i] == element) {
                _queueArray.EraseIndex(i);
            }
        }
        _critSect.Leave();
    }
    bool IsEmpty() {
        _critSect.Enter();
        const bool empty = _queueArray.IsEmpty();
        _critSect.Leave();
        return empty;
    }
    int Size() {
        _critSect.Enter();
        const int size = _queueArray.Size();
        _critSect.Leave();
        return size;
    }

    // Blocks while the queue is empty, until an enqueue or Signal.
    void Wait() {
        if (_signalingEnabled && IsEmpty()) {
            _queueEvent.Wait();
        }
    }
    // As Wait, for at most the milliseconds.
    void WaitTimeout(int timeoutMs) {
        if (_signalingEnabled && IsEmpty()) {
            _queueEvent.WaitTimeout(timeoutMs);
        }
    }
    // Wakes a waiting thread whether or not there is anything queued.
    void Signal() { _queueEvent.Signal(); }

    // Set before the draining thread starts: it is read without a lock.
    void SetSignalingEnabled(bool enabled) { _signalingEnabled = enabled; }
    bool IsSignalingEnabled() const { return _signalingEnabled; }

private:
    Array<TYPE> _queueArray;
    Core::CriticalSection _critSect;
    Threading::Event _queueEvent;
    bool _signalingEnabled = true;
};

} // namespace Util
