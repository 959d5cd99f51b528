/*
 * Starts the desktop's opener for a target through a runner that can be replaced. Open checks the
 * target, copies the current runner out of a shared slot and calls it, or spawns the program
 * itself when the slot is empty.
 */
#include "platform/DocumentOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

extern char** environ;

namespace Platform {

namespace {

struct RunnerSlot {
    std::mutex mutex;
    DocumentOpener::Runner runner;
};

RunnerSlot& Slot() {
    // Not destroyed, so the slot stays usable while the process exits.
    static RunnerSlot* slot = new RunnerSlot();
    return *slot;
}

} // namespace

bool DocumentOpener::Open(const std::string& target) {
    if (target.empty() || target[0] == '-') {
        return false;
    }
    Runner runner;
    {
        // Only the copy is made under the lock; a runner may therefore call SetRunner itself
        // without a deadlock.
        std::lock_guard<std::mutex> lock(Slot().mutex);
        runner = Slot().runner;
    }
    const std::vector<std::string> argv = {"xdg-open", target};
    return runner ? runner(argv) : SpawnDetached(argv);
}

DocumentOpener::Runner DocumentOpener::SetRunner(Runner runner) {
    std::lock_guard<std::mutex> lock(Slot().mutex);
    Runner previous = std::move(Slot().runner);
    Slot().runner = std::move(runner);
    return previous;
}

bool DocumentOpener::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // The pointers borrow from argv, which outlives the spawn call.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return false;
    }
    // The opener may live as long as the program it starts; reap it whenever it ends.
    std::thread([pid] {
        int status;
        // Without this wait the ended child would remain as a zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace Platform
