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

// A connection made as the server resets is dropped: a client waits for the
// reset's end. Null, with a failure, when the server is not there.
Display* Connect(const char* display) {
    for (int tries = 0; tries < 50; tries++) {
        if (Display* connection = XOpenDisplay(display)) {
            return connection;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "the X server " << display << " could not be opened";
    return nullptr;
}

// The client leaves a mark (an atom of its own) on the X server and goes; true
// when a client that comes after the wait still finds it, so the server did
// not reset in between (one left without a client does). That next client
// is handed back still connected, so that what comes after it does not meet a
// server in the middle of its reset.
bool MarkOutlivesItsClient(const char* display, Display* client, const std::string& mark, std::chrono::milliseconds wait,
                           Display** next) {
    XInternAtom(client, mark.c_str(), False);
    XCloseDisplay(client);
    std::this_thread::sleep_for(wait);
    *next = Connect(display);
    return *next != nullptr && XInternAtom(*next, mark.c_str(), True) != None;
}

// How long the server takes to reset once its last client has gone: a busy
// machine runs it late, so the wait grows until the reset is seen, within a
// generous bound; zero when it was never seen (the server has another
// client, or does not reset). The client is given back connected.
std::chrono::milliseconds TimeToReset(const char* display, const std::string& mark, Display** client) {
    *client = Connect(display);
    for (std::chrono::milliseconds wait(100); *client != nullptr && wait <= std::chrono::milliseconds(6400); wait *= 2) {
        if (!MarkOutlivesItsClient(display, *client, mark + "_" + std::to_string(wait.count()), wait, client)) {
            return *client != nullptr ? wait : std::chrono::milliseconds(0);
        }
    }
    return std::chrono::milliseconds(0);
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
    const std::chrono::milliseconds resetMs = TimeToReset(named, mark + "_ALONE", &meanwhile);
    ASSERT_NE(meanwhile, nullptr);
    if (resetMs.count() == 0) {
        XCloseDisplay(meanwhile);
        GTEST_SKIP() << "the X server " << named << " has another client or does not reset: nothing to tell";
    }
    PlatformTest::TempFolder runtime("/tmp");
    EnvScope runtimeDir("XDG_RUNTIME_DIR", runtime.Path().c_str());
    EnvScope displayName("DISPLAY", named);
    EnvScope address("DBUS_SESSION_BUS_ADDRESS", nullptr);
    // Made while another client holds the server, as in a game started on it.
    const BusAutolaunchBlock block;
    // What SDL does meanwhile: a client comes, and the server must not reset,
    // given twice the time it took to.
    Display* next = nullptr;
    EXPECT_TRUE(MarkOutlivesItsClient(named, meanwhile, mark + "_WITH_BLOCK", 2 * resetMs, &next))
        << "the X server reset while the block lived: a connection made then is dropped";
    if (next != nullptr) {
        XCloseDisplay(next);
    }
}

} // namespace
