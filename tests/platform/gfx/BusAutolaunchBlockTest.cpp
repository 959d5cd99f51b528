#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "platform/EnvScope.h"
#include "platform/TempFolder.h"
#include "platform/gfx/sdl/BusAutolaunchBlock.h"

#include <chrono>
#include <thread>

// Last: its macros (None, Status, Bool...) would reach the headers above.
#include <X11/Xlib.h>

using Platform::Gfx::BusAutolaunchBlock;
using PlatformTest::EnvScope;

namespace {

enum class Runtime { NoBus, BusSocket, BusFile };

std::optional<std::string> Address() {
    const char* value = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// A listening socket at the path, as the user's bus has it.
int Listen(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << path;
    EXPECT_EQ(listen(fd, 1), 0);
    return fd;
}

// libdbus launches a bus for the display when no address names one (an empty
// one neither) and the user has no bus of their own: only then is SDL given
// an address that fails, and the player's environment comes back after.
TEST(BusAutolaunchBlockTest, BlocksOnlyWhereNoBusCanBeReached) {
    struct Case {
        const char* name;
        const char* address;
        const char* display;
        Runtime runtime;
        bool blocking;
    };
    // No X server answers this name: no bus was started for it before.
    const char* const display = ":corvane-no-server";
    const Case cases[] = {
        {"nothing", nullptr, display, Runtime::NoBus, true},
        {"empty address", "", display, Runtime::NoBus, true},
        {"a file, not a socket, where the user's bus would be", nullptr, display, Runtime::BusFile, true},
        {"an address named", "unix:path=/nonexistent/bus", display, Runtime::NoBus, false},
        {"the user's bus", nullptr, display, Runtime::BusSocket, false},
        {"no display to launch for", nullptr, nullptr, Runtime::NoBus, false},
        {"an empty display", nullptr, "", Runtime::NoBus, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformTest::TempFolder runtime("/tmp");
        int socketFd = -1;
        if (c.runtime == Runtime::BusSocket) {
            socketFd = Listen(runtime / "bus");
        } else if (c.runtime == Runtime::BusFile) {
            std::ofstream(runtime / "bus") << "not a socket";
        }
        EnvScope runtimeDir("XDG_RUNTIME_DIR", runtime.Path().c_str());
        EnvScope displayName("DISPLAY", c.display);
        EnvScope address("DBUS_SESSION_BUS_ADDRESS", c.address);
        const std::optional<std::string> before = Address();
        {
            const BusAutolaunchBlock block;
            EXPECT_EQ(block.IsBlocking(), c.blocking);
            EXPECT_EQ(Address(), c.blocking ? std::optional<std::string>(BusAutolaunchBlock::kNoBusAddress) : before);
        }
        EXPECT_EQ(Address(), before);
        if (socketFd >= 0) {
            close(socketFd);
        }
    }
}

// A client comes and goes, leaving a mark (an atom of its own) on the X
// server; true when a client that comes next still finds it, so the server
// did not reset in between (one left without a client does). That next
// client is handed over in kept when asked for, still connected, so that
// what comes after it does not meet a server in the middle of its reset.
bool MarkOutlivesItsClient(const char* display, const std::string& mark, Display** kept = nullptr) {
    Display* first = XOpenDisplay(display);
    if (first == nullptr) {
        return false;
    }
    XInternAtom(first, mark.c_str(), False);
    XCloseDisplay(first);
    // Time for the server to notice the client has gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Display* next = nullptr;
    // A connection made as the server resets is dropped: the next one waits.
    for (int tries = 0; next == nullptr && tries < 50; tries++) {
        next = XOpenDisplay(display);
        if (next == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (next == nullptr) {
        ADD_FAILURE() << "the X server " << display << " could not be opened again";
        return false;
    }
    const bool found = XInternAtom(next, mark.c_str(), True) != None;
    if (kept != nullptr) {
        *kept = next;
    } else {
        XCloseDisplay(next);
    }
    return found;
}

// On a bare X server the game is the only client. The block's look at the
// display ended just before SDL connected, so the server reset and dropped
// SDL's connection: the game ended on "Cannot open the display" about every
// other start on a busy machine. The look now stays connected until the
// block ends, after SDL's start. Only on an X server of the test's own, with
// no other client (the display test runs this test alone first).
TEST(BusAutolaunchBlockTest, TheServerIsNotLeftWithoutAClientWhileSdlStarts) {
    const char* named = std::getenv("CORVANE_TEST_X_DISPLAY");
    if (named == nullptr || *named == 0) {
        GTEST_SKIP() << "needs an X server of its own: the display test runs it with CORVANE_TEST_X_DISPLAY set";
    }
    const std::string mark = "CORVANE_TEST_MARK_" + std::to_string(getpid());
    Display* meanwhile = nullptr;
    const bool noReset = MarkOutlivesItsClient(named, mark + "_ALONE", &meanwhile);
    if (noReset) {
        XCloseDisplay(meanwhile);
        GTEST_SKIP() << "the X server " << named << " has another client or does not reset: nothing to tell";
    }
    ASSERT_NE(meanwhile, nullptr);
    PlatformTest::TempFolder runtime("/tmp");
    EnvScope runtimeDir("XDG_RUNTIME_DIR", runtime.Path().c_str());
    EnvScope displayName("DISPLAY", named);
    EnvScope address("DBUS_SESSION_BUS_ADDRESS", nullptr);
    // Made while another client holds the server, as in a game started on it.
    const BusAutolaunchBlock block;
    XCloseDisplay(meanwhile);
    // What SDL does meanwhile: a client comes, and the server must not reset.
    EXPECT_TRUE(MarkOutlivesItsClient(named, mark + "_WITH_BLOCK"))
        << "the X server reset while the block lived: a connection made then is dropped";
}

} // namespace
