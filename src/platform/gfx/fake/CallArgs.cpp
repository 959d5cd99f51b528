/*
 * Turns single argument values into the text that a call log line is made of. Pointers are never
 * written as addresses, so the text doesn't vary from run to run.
 */
#include "platform/gfx/fake/CallArgs.h"

#include <cstdio>

#include "platform/gfx/Unknown.h"

namespace Platform::Gfx {

std::string CallArgs::Text(Hex v) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(v.value));
    return text;
}

std::string CallArgs::Text(double v) {
    char text[32];
    // Six significant digits: 1.0 becomes "1" and 1234567.0 becomes "1.23457e+06", so close values
    // can look equal.
    std::snprintf(text, sizeof(text), "%g", v);
    return text;
}

std::string CallArgs::Text(const char* v) {
    return v ? "\"" + std::string(v) + "\"" : "null";
}

std::string CallArgs::Text(const Rect& r) {
    return "{" + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom) + "}";
}

std::string CallArgs::Text(const Rect* r) {
    return r ? Text(*r) : "null";
}

std::string CallArgs::Text(const Unknown* object) {
    if (!object) {
        return "null";
    }
    // A cross-cast: it finds the tag only when the object's class also derives from FakeTagged.
    const FakeTagged* tagged = dynamic_cast<const FakeTagged*>(object);
    return tagged ? tagged->Tag() : "object";
}

std::string CallArgs::Text(WindowHandle w) {
    if (!w) {
        return "null";
    }
    if (w == InsertAfter::TopMost()) {
        return "TOPMOST";
    }
    if (w == InsertAfter::NoTopMost()) {
        return "NOTOPMOST";
    }
    return "window";
}

} // namespace Platform::Gfx
