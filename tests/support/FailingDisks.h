#pragma once

#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

// What a disk, a user and a writer can do to the files a test reads back.
namespace TestSupport {

// Files meet this process as they meet a player who may not write them: the
// permission bits hold for it. Root writes through any bits, so a root process
// keeps its user (it owns the test's folders wherever the checkout lies, even
// in a home folder no other user may enter) and gives up every capability.
// Capabilities are a thread's: the files must be touched on the calling
// thread. For a child that is about to end (a death test's statement).
inline void BecomeUnprivileged() {
    if (geteuid() != 0) {
        return;
    }
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capset, &header, none) != 0) {
        _exit(90);
    }
}

// Writes at or beyond the offset fail with EFBIG from now on, as under
// "ulimit -f", instead of ending the process by signal. For a child that is
// about to end.
inline void LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Death tests of the scope fork the test process as it stands, so that the
// parent sees what the dying child left in its files (the re-executing style
// would give the child folders of its own).
class ForkingDeathTests {
public:
    ForkingDeathTests() : _style(GTEST_FLAG_GET(death_test_style)) { GTEST_FLAG_SET(death_test_style, "fast"); }
    ~ForkingDeathTests() { GTEST_FLAG_SET(death_test_style, _style); }
    ForkingDeathTests(const ForkingDeathTests&) = delete;
    ForkingDeathTests& operator=(const ForkingDeathTests&) = delete;

private:
    std::string _style;
};

// Leaves beside the database what a writer killed mid-commit leaves: a hot
// journal and, in the file, pages of the transaction it never finished. The
// writer is a child process on SQLite's own Unix layer that runs sql in a
// transaction with a one-page cache and ends without committing.
inline bool LeaveHotJournal(const std::string& path, const char* sql) {
    const pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace TestSupport
