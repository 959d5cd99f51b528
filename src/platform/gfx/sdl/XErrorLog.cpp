#include "platform/gfx/sdl/XErrorLog.h"

#include "platform/LogSeam.h"

#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xproto.h>

#include <cstdio>

namespace Platform::Gfx {

namespace {

// Never destroyed: a handler may still run while the process's statics go.
XErrorLog& ProcessLog() {
    static XErrorLog* log = new XErrorLog();
    return *log;
}

// As Xlib's own report names it: core requests by their number, those of an
// extension by the extension's name and the minor code. The extensions this
// client started are known only from the display's own list, which Xlib's
// report reads the same way: asking the server from inside a handler is not
// allowed.
std::string RequestName(::Display* display, int request, int minor) {
    char key[160];
    char name[160] = {};
    if (request < 128) {
        std::snprintf(key, sizeof key, "%d", request);
        XGetErrorDatabaseText(display, "XRequest", key, "", name, sizeof name);
        return *name != 0 ? name : "an unknown request";
    }
    for (const _XExtension* extension = display->ext_procs; extension != nullptr; extension = extension->next) {
        if (extension->codes.major_opcode == request && extension->name != nullptr) {
            std::snprintf(key, sizeof key, "%s.%d", extension->name, minor);
            XGetErrorDatabaseText(display, "XRequest", key, "", name, sizeof name);
            return *name != 0 ? name : std::string(extension->name) + " request";
        }
    }
    return "an extension's request";
}

int NoteRefusal(::Display* display, XErrorEvent* error) {
    const XErrorLog::Refusal refusal{error->request_code, error->minor_code, error->error_code};
    char errorName[160] = {};
    XGetErrorText(display, error->error_code, errorName, sizeof errorName - 1);
    const std::string line = XErrorLog::RefusalLine(refusal, RequestName(display, refusal.request, refusal.minor), errorName);
    if (ProcessLog().TakeNote(refusal)) {
        LogSeam::Warning(line.c_str());
    } else {
        LogSeam::DebugOut(line.c_str());
    }
    return 0;
}

// Xlib ends the process itself when this returns.
[[noreturn]] int EndOnLostDisplay(::Display* display) {
    LogSeam::Fatal(XErrorLog::LostDisplayLine(DisplayString(display)).c_str());
}

} // namespace

void XErrorLog::Install() {
    XSetErrorHandler(NoteRefusal);
    XSetIOErrorHandler(EndOnLostDisplay);
}

bool XErrorLog::TakeNote(const Refusal& refusal) {
    if (IsExpected(refusal)) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(_mutex);
    return _noted.emplace(refusal.request, refusal.minor, refusal.error).second;
}

bool XErrorLog::IsExpected(const Refusal& refusal) {
    // SDL gives the focus to a window it shows when no manager ran at its
    // start; a manager that starts later may unmap (iconify, reparent) the
    // window before the request arrives, and a window not viewable takes no
    // focus.
    return refusal.request == X_SetInputFocus && refusal.error == BadMatch;
}

std::string XErrorLog::RefusalLine(const Refusal& refusal, const std::string& requestName, const std::string& errorName) {
    char codes[64];
    std::snprintf(codes, sizeof codes, " (request %d.%d, error %d)", refusal.request, refusal.minor, refusal.error);
    return "The X server refused " + requestName + codes + ": " + errorName + ". The game goes on.\n";
}

std::string XErrorLog::LostDisplayLine(const char* displayName) {
    return std::string("The display '") + (displayName != nullptr ? displayName : "") +
           "' was lost: its X server ended or closed the game's connection, and the game cannot go on without it.\n";
}

} // namespace Platform::Gfx
