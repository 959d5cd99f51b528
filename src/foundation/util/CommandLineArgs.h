#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/String.h"

namespace Util {

// A line split into tokens: the command name first, then options, each option
// a token (its leading '-' is part of the name) followed by its value token.
// Splits at blank, tab, line feed and '=', with the double quote as fence, so
// "-w=800", "-w 800" and "-w = 800" all read the same. The program's command
// line and the argument strings of script actions and conditions use it.
class CommandLineArgs {
public:
    CommandLineArgs() = default;
    explicit CommandLineArgs(const String& line);

    // The first token, or the empty string for an empty line.
    String GetCmdName() const;
    // Some token equals the name exactly (case matters, whole token).
    bool HasArg(const String& name) const;

    // Each Get returns the default when the option is absent, and also when it
    // is the last token and so has no value. Otherwise it converts the token
    // after the option's first occurrence.
    String GetString(const String& name, const String& defaultValue = String()) const;
    int GetInt(const String& name, int defaultValue = 0) const;
    float GetFloat(const String& name, float defaultValue = 0.0f) const;
    // The value must be a bool word ("true", "yes", "on", "false"...); any
    // other word is fatal.
    bool GetBool(const String& name, bool defaultValue = false) const;
    // Presence alone, whatever follows.
    bool GetBoolFlag(const String& name) const { return HasArg(name); }

    // Empties the list and releases its storage.
    void Clear() { _args.Delete(); }

    int GetNumArgs() const { return _args.Size(); }
    const String& GetArg(int index) const { return _args[index]; }

    // The index of the first token equal to the name; an absent name is fatal.
    int FindArg(const String& name) const;

private:
    // The value token's index, or -1 when the option is absent or last.
    int FindValue(const String& name) const;

    Array<String> _args;
};

} // namespace Util
