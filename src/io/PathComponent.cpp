/*
 * Checks names byte by byte before they become part of a path. IsSafePath cuts at each '/' and
 * puts the pieces through IsSafe, so both follow one set of rules.
 */
#include "io/PathComponent.h"

namespace IO {

bool PathComponent::IsSafe(const Util::String& name) {
    const int length = name.Length();
    if (length == 0) {
        return false;
    }
    // A leading or trailing dot also rules out "." and "..".
    const char first = name[0];
    const char last = name[length - 1];
    if (first == ' ' || first == '.' || last == ' ' || last == '.') {
        return false;
    }
    for (int i = 0; i < length; i++) {
        // Where char is signed, UTF-8 bytes would be negative without the cast and fail as control
        // characters.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') {
            return false;
        }
    }
    return true;
}

bool PathComponent::IsSafePath(const Util::String& path) {
    const int length = path.Length();
    int start = 0;
    // The loop runs one past the end so that the last component is checked too; an empty path is
    // one empty component and fails.
    for (int i = 0; i <= length; i++) {
        if (i < length && path[i] != '/') {
            continue;
        }
        if (!IsSafe(path.ExtractRange(start, i - start))) {
            return false;
        }
        start = i + 1;
    }
    return true;
}

} // namespace IO
