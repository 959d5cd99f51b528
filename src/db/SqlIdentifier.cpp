/*
 * Quotes names for SQL text and tests them against a strict ASCII form; neither check relies on
 * the other.
 */
#include "db/SqlIdentifier.h"

namespace Db {

namespace {

// Explicit ranges keep the answer independent of the locale; UTF-8 bytes beyond ASCII fail.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

Util::String SqlIdentifier::Quote(const Util::String& name) {
    Util::String quoted;
    quoted.Reserve(name.Length() + 3);
    quoted.Append("\"");
    const char* text = name.AsCharPtr();
    int runStart = 0;
    for (int i = 0; i < name.Length(); i++) {
        if (text[i] == '"') {
            // The run ends with the quote itself, and the next append doubles it: a"b becomes
            // "a""b".
            quoted.AppendRange(text + runStart, i + 1 - runStart);
            quoted.Append("\"");
            runStart = i + 1;
        }
    }
    quoted.AppendRange(text + runStart, name.Length() - runStart);
    quoted.Append("\"");
    return quoted;
}

bool SqlIdentifier::IsPlain(const Util::String& name) {
    if (name.IsEmpty()) {
        return false;
    }
    const char* text = name.AsCharPtr();
    // Digits are refused only here: "a1" passes, "1a" does not.
    if (!IsAsciiLetter(text[0]) && text[0] != '_') {
        return false;
    }
    for (int i = 1; i < name.Length(); i++) {
        if (!IsAsciiLetter(text[i]) && !IsAsciiDigit(text[i]) && text[i] != '_') {
            return false;
        }
    }
    return true;
}

} // namespace Db
