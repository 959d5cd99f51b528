/*
 * Splits a line into tokens once and answers each query by searching that list. The typed getters
 * share FindValue, which turns an option name into the index of the token after it, or -1 for the
 * default. Tokens are not marked as option or value, so a value that equals a name is found as
 * that name.
 */
#include "foundation/util/CommandLineArgs.h"

#include "foundation/core/Debug.h"

namespace Util {

CommandLineArgs::CommandLineArgs(const String& line) {
    line.Tokenize(" \t\n=", '"', _args);
}

String CommandLineArgs::GetCmdName() const {
    return _args.IsEmpty() ? String() : _args[0];
}

bool CommandLineArgs::HasArg(const String& name) const {
    return _args.FindIndex(name) != -1;
}

int CommandLineArgs::FindArg(const String& name) const {
    const int index = _args.FindIndex(name);
    if (index == -1) {
        Core::Error("CmdLine: arg '%s' not found!", name.AsCharPtr());
    }
    return index;
}

int CommandLineArgs::FindValue(const String& name) const {
    // Tested first because FindArg treats an absent name as fatal.
    if (!HasArg(name)) {
        return -1;
    }
    // The line "run -w 800" has -w at index 1, so its value is at 2.
    const int valueIndex = FindArg(name) + 1;
    // An option written last has no value: read as absent rather than past the end.
    return valueIndex < _args.Size() ? valueIndex : -1;
}

String CommandLineArgs::GetString(const String& name, const String& defaultValue) const {
    const int index = FindValue(name);
    return index == -1 ? defaultValue : _args[index];
}

int CommandLineArgs::GetInt(const String& name, int defaultValue) const {
    const int index = FindValue(name);
    return index == -1 ? defaultValue : _args[index].AsInt();
}

float CommandLineArgs::GetFloat(const String& name, float defaultValue) const {
    const int index = FindValue(name);
    return index == -1 ? defaultValue : _args[index].AsFloat();
}

bool CommandLineArgs::GetBool(const String& name, bool defaultValue) const {
    const int index = FindValue(name);
    return index == -1 ? defaultValue : _args[index].AsBool();
}

} // namespace Util
