/*
 * Wraps a POSIX thread whose body is a plain function returning an exit code. Start stores the
 * body and its argument in the object and launches the trampoline, which runs the body, records
 * its result and clears the running flag; Join then waits and hands the result back. The new
 * thread works through a pointer to the object, so the object has to stay in place until the join.
 */
#include "platform/Thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace Platform {

static_assert(sizeof(pthread_t) <= sizeof(uintptr_t), "pthread_t must fit the handle field");

namespace {

pthread_t ToPthread(uintptr_t h) {
    pthread_t t;
    std::memcpy(&t, &h, sizeof(t));
    return t;
}

uintptr_t FromPthread(pthread_t t) {
    // Zeroed first so that no byte stays undefined if pthread_t is narrower than the field.
    uintptr_t h = 0;
    std::memcpy(&h, &t, sizeof(t));
    return h;
}

// Length of the longest prefix of at most maxBytes that ends on a UTF-8 boundary.
size_t CutAtCharBoundary(const char* s, size_t len, size_t maxBytes) {
    if (len <= maxBytes) {
        return len;
    }
    size_t cut = maxBytes;
    // s[cut] is the first byte dropped. While it is a continuation byte the cut would split a
    // character, so 14 ASCII bytes plus a two-byte character are cut to 14, not 15.
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut;
}

} // namespace

Thread::~Thread() {
    // A thread object must not outlive its handle unseen: join it, as Windows
    // would keep the thread alive past the object anyway.
    if (_started) {
        Join();
    }
}

void* Thread::Trampoline(void* p) {
    Thread* self = static_cast<Thread*>(p);
    int code = self->_entry(self->_arg);
    self->_exitCode = code;
    // Stored after the exit code, so a thread that sees the flag cleared through an acquire load
    // also sees the code.
    self->_running.store(false, std::memory_order_release);
    return nullptr;
}

bool Thread::Start(Entry entry, void* arg, size_t stackBytes) {
    if (_started || entry == nullptr) {
        return false;
    }
    if (stackBytes < kMinStackBytes) {
        stackBytes = kMinStackBytes;
    }
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages, 1048577 becomes 1052672.
    stackBytes = (stackBytes + page - 1) / page * page;

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        return false;
    }
    pthread_attr_setstacksize(&attr, stackBytes);
    // Everything the trampoline uses is set before pthread_create, as the new thread may run at
    // once. Raising the flag afterwards could overwrite the false left by a body that had already
    // finished.
    _entry = entry;
    _arg = arg;
    _exitCode = -1;
    _running.store(true, std::memory_order_release);
    pthread_t t;
    int rc = pthread_create(&t, &attr, &Thread::Trampoline, this);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        _running.store(false, std::memory_order_release);
        return false;
    }
    _handle = FromPthread(t);
    _started = true;
    return true;
}

int Thread::Join() {
    if (!_started) {
        return -1;
    }
    pthread_join(ToPthread(_handle), nullptr);
    // A pthread may be joined only once; clearing this makes a second Join return -1 and lets
    // Start be used again.
    _started = false;
    _handle = 0;
    return _exitCode;
}

bool Thread::IsRunning() const {
    return _started && _running.load(std::memory_order_acquire);
}

uint32_t Thread::CurrentId() {
    // The kernel id is small, unique among live threads and never 0.
    static thread_local uint32_t id = static_cast<uint32_t>(syscall(SYS_gettid));
    return id;
}

void Thread::SetCurrentName(const char* name) {
    if (name == nullptr) {
        name = "";
    }
    char buf[kMaxNameBytes + 1];
    size_t n = CutAtCharBoundary(name, std::strlen(name), kMaxNameBytes);
    std::memcpy(buf, name, n);
    buf[n] = '\0';
    pthread_setname_np(pthread_self(), buf);
}

std::string Thread::CurrentName() {
    char buf[kMaxNameBytes + 1] = {};
    if (pthread_getname_np(pthread_self(), buf, sizeof(buf)) != 0) {
        return std::string();
    }
    return std::string(buf);
}

void Thread::YieldNow() {
    sched_yield();
}

void Thread::SleepMilliseconds(uint32_t ms) {
    timespec ts;
    ts.tv_sec = static_cast<time_t>(ms / 1000);
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // A signal ends nanosleep early and leaves the remaining time in ts, so the loop sleeps only
    // for the rest.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

int Thread::ProcessorCount() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : static_cast<int>(n);
}

} // namespace Platform
