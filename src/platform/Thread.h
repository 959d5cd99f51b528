#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform {

// One operating-system thread. The body is a plain function and its argument;
// its return value becomes the exit code that Join() hands back.
// Start, Join and the queries are for the owning thread only.
class Thread {
public:
    using Entry = int (*)(void* arg);

    // The reserve a Windows thread gets however small its commit size: the
    // engine's default of 16 KiB would be a real 16 KiB stack here.
    static constexpr size_t kMinStackBytes = 1024 * 1024;
    static constexpr size_t kMaxNameBytes = 15;

    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread; false when the system refuses (the object stays unstarted).
    // The stack is at least kMinStackBytes whatever is asked.
    bool Start(Entry entry, void* arg, size_t stackBytes);
    // Waits for the thread to end and returns its exit code; -1 if never started.
    int Join();
    // True from Start until the body has returned.
    bool IsRunning() const;
    // True between a successful Start and Join.
    bool IsJoinable() const { return _started; }

    // The calling thread's kernel id; never 0, so 0 can mean "no thread".
    static uint32_t CurrentId();
    // Names the calling thread for debuggers and tools; the name is cut to the
    // system's 15 bytes without splitting a UTF-8 sequence.
    static void SetCurrentName(const char* name);
    static std::string CurrentName();
    static void YieldNow();
    static void SleepMilliseconds(uint32_t ms);
    static int ProcessorCount();

private:
    static void* Trampoline(void* p);

    uintptr_t _handle = 0;
    bool _started = false;
    Entry _entry = nullptr;
    void* _arg = nullptr;
    std::atomic<bool> _running{false};
    int _exitCode = -1;
};

} // namespace Platform
