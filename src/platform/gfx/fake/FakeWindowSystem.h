#pragma once

#include "platform/gfx/WindowSystemBase.h"

namespace Platform::Gfx {

class CallLog;

// The window system without a screen: windows are records, messages come only
// from Post (and from the calls that send them, as in Win32). Calls that change
// something are recorded; "WindowSystem::CreateWindow" can be scripted to fail.
class FakeWindowSystem : public WindowSystemBase {
public:
    FakeWindowSystem(CallLog& log, DisplayFacts facts);

    // The one window of the game, for tests that look at it (null when none).
    WindowHandle GetFirstWindow() const;
    uint32_t GetStyle(WindowHandle window) const;
    uint32_t GetShowCommand(WindowHandle window) const;
    std::string GetTitle(WindowHandle window) const;
    // What the display server says the window shows, as a server that has
    // not applied an asked size yet would; -1 follows the client area again.
    void SetShownSize(WindowHandle window, int32_t width, int32_t height);

protected:
    bool IsRecording() const override { return true; }
    void Note(const char* method, const std::string& arguments) override;
    bool OnWindowCreated(Window& window) override;

private:
    CallLog& _log;
};

} // namespace Platform::Gfx
