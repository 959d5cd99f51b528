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

using Platform::Gfx::BusAutolaunchBlock;
using PlatformTest::EnvScope;

namespace {

enum class Runtime { None, BusSocket, BusFile };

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
        {"nothing", nullptr, display, Runtime::None, true},
        {"empty address", "", display, Runtime::None, true},
        {"a file, not a socket, where the user's bus would be", nullptr, display, Runtime::BusFile, true},
        {"an address named", "unix:path=/nonexistent/bus", display, Runtime::None, false},
        {"the user's bus", nullptr, display, Runtime::BusSocket, false},
        {"no display to launch for", nullptr, nullptr, Runtime::None, false},
        {"an empty display", nullptr, "", Runtime::None, false},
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

} // namespace
