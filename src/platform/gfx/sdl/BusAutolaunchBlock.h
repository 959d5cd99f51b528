#pragma once

struct _XDisplay;

namespace Platform::Gfx {

// SDL connects to the desktop's session bus as it starts any of its parts
// (for the screensaver's inhibition and the input method). Where the desktop
// has none (a plain X server, as CI and kiosks run), the system's libdbus
// then "autolaunches" one for the X display: a dbus-daemon that outlives the
// game until the display ends. While a block lives, SDL's attempt fails
// instead, and SDL goes without the bus for the rest of the process (it tries
// once). A bus the desktop has is used as before: one named by
// DBUS_SESSION_BUS_ADDRESS, the user's bus in XDG_RUNTIME_DIR, or one already
// started for the display. Its end gives the environment back as it was, so
// the programs the game starts later (the desktop's opener) get the
// environment the player gave the game. It sets the process's environment:
// make it only on the thread that starts SDL, where no other thread is
// starting programs or changing the environment.
//
// Its look at the display stays connected until its end: an X server left
// without a client resets, and SDL's connection made meanwhile is dropped
// ("cannot open the display"), as on a bare server (a kiosk's, CI's) where
// the game is the only client.
class BusAutolaunchBlock {
public:
    BusAutolaunchBlock();
    ~BusAutolaunchBlock();
    BusAutolaunchBlock(const BusAutolaunchBlock&) = delete;
    BusAutolaunchBlock& operator=(const BusAutolaunchBlock&) = delete;

    // The address SDL is given meanwhile. libdbus knows no transport of that
    // name and fails at once, where an unset or empty address would launch.
    static constexpr const char* kNoBusAddress = "disabled:";

    // True when no session bus could be reached, so one would be launched.
    bool IsBlocking() const { return _blocking; }

private:
    bool _blocking = false;
    // The look at the display, kept until SDL has connected.
    ::_XDisplay* _display = nullptr;
    // DBUS_SESSION_BUS_ADDRESS was set, empty, before the block.
    bool _wasEmpty = false;
};

} // namespace Platform::Gfx
