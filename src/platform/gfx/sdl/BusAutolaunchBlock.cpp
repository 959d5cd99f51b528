#include "platform/gfx/sdl/BusAutolaunchBlock.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

// Last: its macros (None, Status, Bool...) would reach the headers above.
#include <X11/Xlib.h>

namespace Platform::Gfx {

namespace {

bool IsSetNonEmpty(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != 0;
}

// libdbus's own look-up: $XDG_RUNTIME_DIR/bus, a socket of this user's.
bool HasUserBus() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == 0) {
        return false;
    }
    struct stat facts = {};
    const std::string path = std::string(runtime) + "/bus";
    return stat(path.c_str(), &facts) == 0 && facts.st_uid == getuid() && S_ISSOCK(facts.st_mode);
}

// The machine's id as libdbus reads it for its autolaunch; empty when none.
std::string MachineId() {
    for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        std::ifstream file(path);
        std::string id;
        if (file >> id && !id.empty()) {
            return id;
        }
    }
    return {};
}

// A bus autolaunched for this display before (by another program) owns the
// selection dbus-launch names after the user and the machine; libdbus then
// reuses it and starts nothing.
bool DisplayHasBus(Display* display) {
    const passwd* user = getpwuid(getuid());
    const std::string machine = MachineId();
    if (display == nullptr || user == nullptr || machine.empty()) {
        return false;
    }
    const std::string selection = std::string("_DBUS_SESSION_BUS_SELECTION_") + user->pw_name + "_" + machine;
    const Atom atom = XInternAtom(display, selection.c_str(), True);
    return atom != None && XGetSelectionOwner(display, atom) != None;
}

} // namespace

BusAutolaunchBlock::BusAutolaunchBlock() {
    // libdbus launches a bus only for an X display it can name.
    if (IsSetNonEmpty("DBUS_SESSION_BUS_ADDRESS") || !IsSetNonEmpty("DISPLAY") || HasUserBus()) {
        return;
    }
    _display = XOpenDisplay(nullptr);
    if (DisplayHasBus(_display)) {
        return;
    }
    _wasEmpty = std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
    _blocking = setenv("DBUS_SESSION_BUS_ADDRESS", kNoBusAddress, 1) == 0;
}

BusAutolaunchBlock::~BusAutolaunchBlock() {
    if (_display != nullptr) {
        XCloseDisplay(_display);
    }
    if (!_blocking) {
        return;
    }
    if (_wasEmpty) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    } else {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

} // namespace Platform::Gfx
