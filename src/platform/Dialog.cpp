#include "platform/Dialog.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace Platform {

namespace {

constinit std::atomic<Dialog::WindowMinimiser> windowMinimiser{nullptr};

// The title is not printed: on a terminal the text speaks for itself, and a
// fatal message must read exactly as the reporter wrote it.
void WriteText(const char* text) {
    if (text == nullptr) {
        return;
    }
    std::fputs(text, stderr);
    const size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n') {
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);
}

} // namespace

void Dialog::ShowError(const char* title, const char* text) {
    WriteText(text);
}

void Dialog::ShowMessage(const char* title, const char* text) {
    WriteText(text);
}

void Dialog::SetWindowMinimiser(WindowMinimiser minimiser) {
    windowMinimiser.store(minimiser);
}

bool Dialog::MinimiseWindow(const char* windowClass) {
    const WindowMinimiser minimiser = windowMinimiser.load();
    return minimiser != nullptr && minimiser(windowClass);
}

} // namespace Platform
