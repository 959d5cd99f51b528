/*
 * Connects the shared window bookkeeping of WindowSystemBase to the call log and lets tests look
 * at the window records. Look-ups by handle go through Find and give zero or an empty string for
 * an unknown window.
 */
#include "platform/gfx/fake/FakeWindowSystem.h"

#include "platform/gfx/fake/CallLog.h"

namespace Platform::Gfx {

FakeWindowSystem::FakeWindowSystem(CallLog& log, DisplayFacts facts) : WindowSystemBase(std::move(facts)), _log(log) {}

void FakeWindowSystem::Note(const char* method, const std::string& arguments) {
    _log.Record(method, arguments);
}

bool FakeWindowSystem::OnWindowCreated(Window& window) {
    // The scripted result alone decides whether creation succeeds; the window is not looked at.
    return Succeeded(_log.Next("WindowSystem::CreateWindow"));
}

WindowHandle FakeWindowSystem::GetFirstWindow() const {
    return Windows().empty() ? nullptr : HandleOf(Windows().front().get());
}

uint32_t FakeWindowSystem::GetStyle(WindowHandle window) const {
    Window* w = Find(window);
    return w ? w->style : 0;
}

uint32_t FakeWindowSystem::GetShowCommand(WindowHandle window) const {
    Window* w = Find(window);
    return w ? w->showCommand : 0;
}

std::string FakeWindowSystem::GetTitle(WindowHandle window) const {
    Window* w = Find(window);
    return w ? w->title : std::string();
}

void FakeWindowSystem::SetShownSize(WindowHandle window, int32_t width, int32_t height) {
    // An unknown handle is ignored, so a test may call this after the window is gone.
    if (Window* w = Find(window)) {
        w->shownWidth = width;
        w->shownHeight = height;
    }
}

} // namespace Platform::Gfx
