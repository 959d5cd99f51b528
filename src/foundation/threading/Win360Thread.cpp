#include "foundation/threading/Win360Thread.h"

#include "foundation/core/SysFunc.h"
#include "foundation/util/LocalStringAtomTable.h"

CORVANE_IMPLEMENT_CLASS(Win360::Win360Thread, "THRD", Core::RefCounted);

namespace Win360 {

Win360Thread::Win360Thread() = default;

Win360Thread::~Win360Thread() {
    if (IsRunning()) {
        Stop();
    }
}

void Win360Thread::Start() {
    if (IsRunning()) {
        // Already running: a second thread on one object would never be joined.
        return;
    }
    if (_thread.IsJoinable()) {
        // A body that already returned: collect it before starting anew.
        _thread.Join();
    }
    // A stop request left over from the last run (Stop on a thread whose body
    // had returned) would end the new run at once.
    _stopRequestEvent.Reset();
    // Priorities are best effort on this platform: normal threads may not
    // raise theirs, and lowering would be permanent for the process.
    if (!_thread.Start(&Win360Thread::ThreadProc, this, _stackSize)) {
        return;
    }
    _threadStartedEvent.Wait();
}

void Win360Thread::Stop() {
    _stopRequestEvent.Signal();
    EmitWakeupSignal();
    _thread.Join();
}

int Win360Thread::ThreadProc(void* self) {
    Win360Thread* thread = static_cast<Win360Thread*>(self);
    // The thread's own copy of its name: the owner may change the object's
    // name while the thread runs, and the name slot must stay valid.
    const Util::String name = thread->_name;
    {
        Util::LocalStringAtomTable atomTable;
        SetMyThreadName(name.AsCharPtr());
        thread->_threadStartedEvent.Signal();
        thread->DoWork();
    }
    Core::SysFunc::SetMyThreadName(nullptr);
    return 0;
}

uint32_t Win360Thread::GetMyThreadId() {
    return Platform::Thread::CurrentId();
}

const char* Win360Thread::GetMyThreadName() {
    return Core::SysFunc::GetMyThreadName();
}

void Win360Thread::SetMyThreadName(const char* name) {
    Core::SysFunc::SetMyThreadName(name);
    Platform::Thread::SetCurrentName(name);
}

} // namespace Win360
