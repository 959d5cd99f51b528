#pragma once

namespace Platform {

// Stands in for the system's message boxes. There is no GUI toolkit yet, so a
// box is its text on standard error and never waits for anyone: the program
// must not block when there is no display (tests, CI).
class Dialog {
public:
    // Minimises the top-level window registered under the window class name;
    // returns whether one was found. The window layer provides it.
    using WindowMinimiser = bool (*)(const char* windowClass);

    static void ShowError(const char* title, const char* text);
    static void ShowMessage(const char* title, const char* text);

    // The window layer installs its minimiser once the main window exists and
    // removes it (null) when the window goes.
    static void SetWindowMinimiser(WindowMinimiser minimiser);
    // False when no minimiser is installed or it found no such window.
    static bool MinimiseWindow(const char* windowClass);
};

} // namespace Platform
