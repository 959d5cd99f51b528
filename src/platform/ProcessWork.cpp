#include "platform/ProcessWork.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace Platform {

namespace {

int64_t ReadCpuClock(clockid_t clock) {
    timespec ts;
    if (clock_gettime(clock, &ts) != 0) {
        return 0;
    }
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int CallingThreadId() {
    return static_cast<int>(syscall(SYS_gettid));
}

// "/proc/self/task/<tid>/<leaf>" into out, which holds 64 bytes.
void ThreadFilePath(char* out, int tid, const char* leaf) {
    char digits[16];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + tid % 10);
        tid /= 10;
    } while (tid > 0 && count < 16);
    static const char kTasks[] = "/proc/self/task/";
    char* at = out;
    at = std::copy(kTasks, kTasks + sizeof(kTasks) - 1, at);
    while (count > 0) {
        *at++ = digits[--count];
    }
    *at++ = '/';
    std::strcpy(at, leaf);
}

// The file's first bytes, zero-ended; false when it cannot be read.
bool ReadThreadFile(int tid, const char* leaf, char* out, size_t outSize) {
    char path[64];
    ThreadFilePath(path, tid, leaf);
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    const ssize_t length = read(file, out, outSize - 1);
    close(file);
    if (length <= 0) {
        return false;
    }
    out[length] = 0;
    return true;
}

// The one-letter state ('R', 'S', 'D', ...), 0 when it cannot be read. The
// name before it is at most 15 bytes in parentheses and may hold any byte:
// the state follows the last ')' of the line's start.
char ThreadState(int tid) {
    char stat[64];
    if (!ReadThreadFile(tid, "stat", stat, sizeof(stat))) {
        return 0;
    }
    const char* nameEnd = std::strrchr(stat, ')');
    return nameEnd != nullptr && nameEnd[1] == ' ' ? nameEnd[2] : 0;
}

} // namespace

void ProcessWork::WatchCallingThread() {
    _watchedTid = CallingThreadId();
    _watchedClockKnown = pthread_getcpuclockid(pthread_self(), &_watchedClock) == 0;
}

ProcessWork::Clocks ProcessWork::ReadClocks() const {
    return {_watchedClockKnown ? ReadCpuClock(_watchedClock) : 0, ReadCpuClock(CLOCK_PROCESS_CPUTIME_ID)};
}

void ProcessWork::Begin(const Clocks& from) {
    _watchedNs = from.watchedNs;
    _othersNs = from.processNs - from.watchedNs - ReadCpuClock(CLOCK_THREAD_CPUTIME_ID);
    _countedNs = 0;
}

ProcessWork::Look ProcessWork::LookNow() {
    // The watcher's own first: what it spends after that is a few
    // microseconds a look taken for the others'.
    const int64_t watcherNs = ReadCpuClock(CLOCK_THREAD_CPUTIME_ID);
    const Clocks now = ReadClocks();
    const int64_t othersNs = now.processNs - now.watchedNs - watcherNs;
    const bool waitsOnThreads = WatchedWaitsOnThreads();
    _countedNs += std::max<int64_t>(0, now.watchedNs - _watchedNs);
    if (waitsOnThreads) {
        _countedNs += std::max<int64_t>(0, othersNs - _othersNs);
    }
    _watchedNs = now.watchedNs;
    _othersNs = othersNs;
    const bool diskWait =
        ThreadState(_watchedTid) == 'D' || (waitsOnThreads && IsAnotherThreadInDiskWait(CallingThreadId()));
    return {_countedNs, diskWait};
}

// A thread blocked in a system call names it first in its "syscall" file; a
// running one says "running".
bool ProcessWork::WatchedWaitsOnThreads() const {
    char call[32];
    if (!ReadThreadFile(_watchedTid, "syscall", call, sizeof(call))) {
        return false;
    }
    long number = 0;
    const char* digit = call;
    if (*digit < '0' || *digit > '9') {
        return false;
    }
    while (*digit >= '0' && *digit <= '9') {
        number = number * 10 + (*digit++ - '0');
    }
#ifdef SYS_futex_waitv
    if (number == SYS_futex_waitv) {
        return true;
    }
#endif
    return number == SYS_futex;
}

bool ProcessWork::IsAnotherThreadInDiskWait(int watcherTid) const {
    const int tasks = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tasks < 0) {
        return false;
    }
    bool found = false;
    alignas(dirent64) char entries[2048];
    ssize_t length;
    while (!found && (length = getdents64(tasks, entries, sizeof(entries))) > 0) {
        for (ssize_t at = 0; at < length && !found;) {
            const dirent64* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            int tid = 0;
            for (const char* digit = entry->d_name; *digit >= '0' && *digit <= '9'; digit++) {
                tid = tid * 10 + (*digit - '0');
            }
            found = tid != 0 && tid != _watchedTid && tid != watcherTid && ThreadState(tid) == 'D';
        }
    }
    close(tasks);
    return found;
}

} // namespace Platform
