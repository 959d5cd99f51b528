#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace DbTest {

// A child process with its own SQLite connection on SQLite's Unix file
// layer, as the sqlite3 tool would be; one pipe each way to step it.
class OtherProcess {
public:
    // body runs in the child with the connection; its result is the exit code.
    OtherProcess(const std::string& path, const std::function<int(OtherProcess&, sqlite3*)>& body) {
        EXPECT_EQ(pipe(_toChild), 0);
        EXPECT_EQ(pipe(_toParent), 0);
        _pid = fork();
        if (_pid == 0) {
            close(_toChild[1]);
            close(_toParent[0]);
            sqlite3* db = nullptr;
            int code = 90;
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK) {
                code = body(*this, db);
            }
            sqlite3_close(db);
            _exit(code);
        }
        close(_toChild[0]);
        close(_toParent[1]);
    }
    ~OtherProcess() {
        close(_toChild[1]);
        close(_toParent[0]);
        if (_pid > 0 && !_reaped) {
            Wait();
        }
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // Child side.
    void Tell() { EXPECT_EQ(write(_toParent[1], "r", 1), 1); }
    void Await() {
        char c;
        EXPECT_EQ(read(_toChild[0], &c, 1), 1);
    }
    bool WasTold() {
        pollfd fd = {_toChild[0], POLLIN, 0};
        return poll(&fd, 1, 0) == 1;
    }
    // Parent side.
    void Go() { EXPECT_EQ(write(_toChild[1], "g", 1), 1); }
    void AwaitChild() {
        char c;
        EXPECT_EQ(read(_toParent[0], &c, 1), 1);
    }
    int Wait() {
        int status = 0;
        EXPECT_EQ(waitpid(_pid, &status, 0), _pid);
        _reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }

    static bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    int _toChild[2] = {-1, -1};
    int _toParent[2] = {-1, -1};
    pid_t _pid = -1;
    bool _reaped = false;
};

// Runs the body in a child process of its own, for work that might never end:
// its result is the child's exit code, or -1 when it has not ended within
// the seconds (it is killed then). Open no engine database before: the
// child would inherit its lock records but not its locks.
inline int RunWithin(double seconds, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(body());
    }
    if (child < 0) {
        return -2;
    }
    for (int waited = 0; waited < static_cast<int>(seconds * 20); waited++) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        }
        usleep(50 * 1000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

} // namespace DbTest
