#include "platform/ProcessWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Platform::ProcessWork;

int64_t ThreadCpuNs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

constexpr int64_t kBurnNs = 100000000;

void Burn() {
    const int64_t until = ThreadCpuNs() + kBurnNs;
    while (ThreadCpuNs() < until) {
    }
}

char StateOf(int tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t nameEnd = line.rfind(')');
    return nameEnd == std::string::npos || nameEnd + 2 >= line.size() ? 0 : line[nameEnd + 2];
}

// What a thread of the process does until released: a byte on the release
// pipe for each (a vfork child holds the pipe's write end too, so closing it
// would not do).
enum class Doing {
    Nothing,
    ReadsAPipe,      // blocked in a call on the outside
    Works,           // burns kBurnNs of processor time, then reads the pipe
    InDiskWait,      // uninterruptible, as in an fsync on a slow disk (its vfork child reads the pipe)
    WaitsOnAThread,  // joins another thread, which does the helper's part
};

void Do(Doing doing, int release, std::atomic<int>& tid) {
    tid = static_cast<int>(syscall(SYS_gettid));
    char byte;
    switch (doing) {
    case Doing::Works:
        Burn();
        [[fallthrough]];
    case Doing::ReadsAPipe: {
        [[maybe_unused]] const ssize_t got = read(release, &byte, 1);
        break;
    }
    case Doing::InDiskWait:
        if (const pid_t child = vfork(); child == 0) {
            syscall(SYS_read, release, &byte, 1);
            _exit(0);
        } else {
            waitpid(child, nullptr, 0);
        }
        break;
    case Doing::Nothing:
    case Doing::WaitsOnAThread:
        break;
    }
}

struct Case {
    const char* name;
    Doing watched;
    Doing helper;        // another thread: the one the watched thread joins, if it does
    bool watcherWorks;   // the looking thread burns kBurnNs itself
    bool counted;        // else no more than starting a thread or two costs
    bool diskWait;
};

struct Seen {
    int64_t countedNs;
    bool diskWait;
};

// Plays the case in a child process, where no thread of another test runs,
// and looks once every thread of the case stands blocked.
Seen PlayCase(const Case& c) {
    int answer[2];
    EXPECT_EQ(pipe(answer), 0);
    const pid_t child = fork();
    if (child == 0) {
        int release[2];
        int go[2];
        if (pipe(release) != 0 || pipe(go) != 0) {
            _exit(1);
        }
        ProcessWork work;
        std::atomic<bool> watching{false};
        std::atomic<int> watchedTid{0};
        std::atomic<int> helperTid{0};
        std::thread watched([&] {
            work.WatchCallingThread();
            watching = true;
            char byte;
            [[maybe_unused]] const ssize_t got = read(go[0], &byte, 1);
            if (c.watched == Doing::WaitsOnAThread) {
                std::thread helper(Do, c.helper, release[0], std::ref(helperTid));
                watchedTid = static_cast<int>(syscall(SYS_gettid));
                helper.join();
            } else {
                Do(c.watched, release[0], watchedTid);
            }
        });
        std::thread aside;
        while (!watching) {
        }
        work.Begin(work.ReadClocks());
        [[maybe_unused]] const ssize_t sent = write(go[1], "g", 1);
        if (c.watched != Doing::WaitsOnAThread && c.helper != Doing::Nothing) {
            aside = std::thread(Do, c.helper, release[0], std::ref(helperTid));
        }
        auto blocked = [](const std::atomic<int>& tid) {
            const char state = tid == 0 ? 0 : StateOf(tid);
            return state == 'S' || state == 'D';
        };
        while (!blocked(watchedTid) || (c.helper != Doing::Nothing && !blocked(helperTid))) {
            usleep(1000);
        }
        if (c.watcherWorks) {
            Burn();
        }
        const ProcessWork::Look look = work.LookNow();
        const Seen seen = {look.countedNs, look.diskWait};
        [[maybe_unused]] const ssize_t released = write(release[1], "rr", 2);
        watched.join();
        if (aside.joinable()) {
            aside.join();
        }
        _exit(write(answer[1], &seen, sizeof(seen)) == sizeof(seen) ? 0 : 1);
    }
    close(answer[1]);
    Seen seen = {-1, false};
    EXPECT_EQ(read(answer[0], &seen, sizeof(seen)), static_cast<ssize_t>(sizeof(seen)));
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return seen;
}

// The work that counts is the watched thread's own and, while it waits on
// another thread of the process, the other threads'; the watcher's never. A
// thread whose work counts is working in disk wait too.
TEST(ProcessWorkTest, CountsTheOtherThreadsOnlyWhileTheWatchedOneWaitsOnThem) {
    const Case cases[] = {
        {"working itself", Doing::Works, Doing::Nothing, false, true, false},
        {"waiting on a working thread", Doing::WaitsOnAThread, Doing::Works, false, true, false},
        {"blocked outside while a thread works", Doing::ReadsAPipe, Doing::Works, false, false, false},
        {"waiting on a blocked thread while the watcher works", Doing::WaitsOnAThread, Doing::ReadsAPipe, true,
         false, false},
        {"in disk wait", Doing::InDiskWait, Doing::Nothing, false, false, true},
        {"waiting on a thread in disk wait", Doing::WaitsOnAThread, Doing::InDiskWait, false, false, true},
        {"blocked outside while a thread is in disk wait", Doing::ReadsAPipe, Doing::InDiskWait, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen seen = PlayCase(c);
        if (c.counted) {
            EXPECT_GE(seen.countedNs, kBurnNs * 9 / 10);
        } else {
            EXPECT_LT(seen.countedNs, kBurnNs / 5);
        }
        EXPECT_EQ(seen.diskWait, c.diskWait);
    }
}

} // namespace
