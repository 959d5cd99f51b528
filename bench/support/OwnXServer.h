#pragma once

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace BenchSupport {

// An X server of the benchmark's own (Xvfb, 1280 x 1024 x 24, no TCP), for
// what only a window on X shows: DISPLAY names it and SDL is asked for its X
// driver. Started once in the process, before SDL's video; it goes with the
// process, also when the process dies. Problem() says why there is none.
class OwnXServer {
public:
    static OwnXServer& Get() {
        static OwnXServer* server = new OwnXServer();
        return *server;
    }

    const std::string& Problem() const { return _problem; }

private:
    static constexpr auto kStartLimit = std::chrono::seconds(20);

    OwnXServer() {
        if (!OnPath("Xvfb")) {
            _problem = "Xvfb is not installed (bash scripts/install-deps installs it)";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            _problem = "no pipe for Xvfb's display number";
            return;
        }
        const pid_t parent = getpid();
        _pid = fork();
        if (_pid == 0) {
            // Ends with the benchmark, whatever ends it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) {
                _exit(1);
            }
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (_pid < 0) {
            close(fds[0]);
            _problem = "Xvfb could not be started";
            return;
        }
        const std::string number = ReadDisplayNumber(fds[0]);
        close(fds[0]);
        if (number.empty()) {
            _problem = "Xvfb did not name its display within " + std::to_string(kStartLimit.count()) + " s";
            Stop();
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("WAYLAND_DISPLAY");
        std::atexit([] { Get().Stop(); });
    }

    static bool OnPath(const char* program) {
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "";
        size_t start = 0;
        while (start <= folders.size()) {
            size_t end = folders.find(':', start);
            if (end == std::string::npos) {
                end = folders.size();
            }
            std::error_code ignored;
            if (std::filesystem::exists(std::filesystem::path(folders.substr(start, end - start)) / program, ignored)) {
                return true;
            }
            start = end + 1;
        }
        return false;
    }

    // The number Xvfb writes once it takes connections; empty when it ends
    // or stays silent past the limit.
    static std::string ReadDisplayNumber(int fd) {
        const auto limit = std::chrono::steady_clock::now() + kStartLimit;
        std::string number;
        while (std::chrono::steady_clock::now() < limit) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
            pollfd ready = {fd, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count()) + 1) <= 0) {
                break;
            }
            char c = 0;
            if (read(fd, &c, 1) != 1) {
                break;
            }
            if (c == '\n') {
                return number;
            }
            number += c;
        }
        return std::string();
    }

    void Stop() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }

    pid_t _pid = -1;
    std::string _problem;
};

} // namespace BenchSupport
