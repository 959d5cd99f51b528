#include "platform/gfx/sdl/XErrorLog.h"

#include <gtest/gtest.h>

// Last: its macros (None, Status, Bool...) would reach the headers above.
#include <X11/X.h>
#include <X11/Xproto.h>

using Platform::Gfx::XErrorLog;

namespace {

// One process's refusals in the order they come: the first of each kind
// reaches the log, later ones and the expected ones only the debug output.
TEST(XErrorLogTest, TheFirstRefusalOfEachKindReachesTheLogUnlessAManagerMadeItExpected) {
    struct Case {
        const char* name;
        XErrorLog::Refusal refusal;
        bool logged;
    };
    const Case cases[] = {
        {"a focus given to a window just unmapped", {X_SetInputFocus, 0, BadMatch}, false},
        {"the same again", {X_SetInputFocus, 0, BadMatch}, false},
        {"a focus given to a window that is gone", {X_SetInputFocus, 0, BadWindow}, true},
        {"a mismatch on any other request", {X_ConfigureWindow, 0, BadMatch}, true},
        {"a property of our own refused", {X_ChangeProperty, 0, BadWindow}, true},
        {"the same again", {X_ChangeProperty, 0, BadWindow}, false},
        {"the same request, another error", {X_ChangeProperty, 0, BadAtom}, true},
        {"the server out of memory", {X_CreatePixmap, 0, BadAlloc}, true},
        {"and again", {X_CreatePixmap, 0, BadAlloc}, false},
        {"an extension's request", {150, 11, BadDrawable}, true},
        {"the same extension, another minor code", {150, 12, BadDrawable}, true},
        {"the first again", {150, 11, BadDrawable}, false},
    };
    XErrorLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(log.TakeNote(c.refusal), c.logged);
    }
}

} // namespace
