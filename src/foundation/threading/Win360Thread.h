#pragma once

#include <cstdint>

#include "foundation/core/RefCounted.h"
#include "foundation/util/String.h"
#include "platform/Event.h"
#include "platform/Thread.h"

namespace Win360 {

// One operating-system thread whose body is the virtual DoWork. Start, Stop,
// the setters and IsRunning belong to the owning thread; DoWork and
// ThreadStopRequested run on the thread itself. Owners of a subclass that
// blocks in DoWork stop it explicitly: once destruction has reached this
// class, the subclass's EmitWakeupSignal is gone.
class Win360Thread : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Win360::Win360Thread);

public:
    enum Priority { Low = 0, Normal = 1, High = 2 };

    Win360Thread();

    // Plain settings; they take effect at the next Start.
    void SetPriority(int priority) { _priority = priority; }
    int GetPriority() const { return _priority; }
    // Bytes; the platform gives every thread at least 1 MiB.
    void SetStackSize(uint32_t stackSizeBytes) { _stackSize = stackSizeBytes; }
    uint32_t GetStackSize() const { return _stackSize; }
    void SetName(const Util::String& name) { _name = name; }
    const Util::String& GetName() const { return _name; }
    // Stored and readable, never applied.
    void SetCoreId(int coreId) { _coreId = coreId; }
    int GetCoreId() const { return _coreId; }

    // Returns once the new thread has named itself, so the name is valid from
    // the first instruction of DoWork.
    void Start();
    // Asks the thread to stop, wakes it and waits for it to end.
    void Stop();
    bool IsRunning() const { return _thread.IsRunning(); }

    static uint32_t GetMyThreadId();
    // The calling thread's name, or null when it never named itself.
    static const char* GetMyThreadName();
    // Keeps the pointer (the characters must outlive their use) and names the
    // thread for debuggers and system tools.
    static void SetMyThreadName(const char* name);

protected:
    ~Win360Thread() override;

    // Wakes a thread blocked in DoWork so that it sees the stop request.
    virtual void EmitWakeupSignal() {}
    virtual void DoWork() {}
    // On the thread itself: true once Stop has asked (and takes the request).
    bool ThreadStopRequested() { return _stopRequestEvent.Peek(); }

private:
    static int ThreadProc(void* self);

    Platform::Thread _thread;
    Platform::Event _threadStartedEvent;
    Platform::Event _stopRequestEvent;
    int32_t _priority = Normal;
    uint32_t _stackSize = 16384;
    Util::String _name;
    int32_t _coreId = -1;
};

} // namespace Win360
