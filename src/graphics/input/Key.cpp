#include "graphics/input/Key.h"

#include "foundation/core/Debug.h"
#include "foundation/util/Dictionary.h"

namespace Input {

namespace {

// In code order: a name's position is its code.
const char* const kKeyNames[Key::kNumKeys] = {
    "Back", "Tab", "Clear", "Return", "Shift", "Control", "Menu", "Pause", "Capital", "Escape",
    "Convert", "NonConvert", "Accept", "ModeChange", "Space", "Prior", "Next", "End", "Home", "Left",
    "Right", "Up", "Down", "Select", "Print", "Execute", "Snapshot", "Insert", "Delete", "Help",
    "LeftWindows", "RightWindows", "Apps", "Sleep", "NumPad0", "NumPad1", "NumPad2", "NumPad3", "NumPad4", "NumPad5",
    "NumPad6", "NumPad7", "NumPad8", "NumPad9", "Multiply", "Add", "Subtract", "Separator", "Decimal", "Divide",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
    "F11", "F12", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20",
    "F21", "F22", "F23", "F24", "NumLock", "Scroll", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftMenu", "RightMenu", "BrowserBack", "BrowserForward", "BrowserRefresh", "BrowserStop", "BrowserSearch",
    "BrowserFavorites", "BrowserHome", "VolumeMute",
    "VolumeDown", "VolumeUp", "MediaNextTrack", "MediaPrevTrack", "MediaStop", "MediaPlayPause", "LaunchMail",
    "LaunchMediaSelect", "LaunchApp1", "LaunchApp2",
    "Key0", "Key1", "Key2", "Key3", "Key4", "Key5", "Key6", "Key7", "Key8", "Key9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
    "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z",
};

// Built on first use; only the main thread asks.
Util::Dictionary<Util::String, int>& KeyNameTable() {
    static Util::Dictionary<Util::String, int> table;
    if (table.IsEmpty()) {
        table.BeginBulkAdd();
        for (int code = 0; code < Key::kNumKeys; code++) {
            table.Add(Util::String(kKeyNames[code]), code);
        }
        table.EndBulkAdd();
    }
    return table;
}

// Byte by byte as unsigned values up to the terminating zero, as strcmp, but
// inline: the names are short and most differ in their first bytes.
int KeyCompareNames(const char* a, const char* b) {
    while (*a != 0 && *a == *b) {
        a++;
        b++;
    }
    return static_cast<int>(static_cast<unsigned char>(*a)) - static_cast<int>(static_cast<unsigned char>(*b));
}

} // namespace

int Key::FromString(const Util::String& name) {
    const Util::Dictionary<Util::String, int>& table = KeyNameTable();
    // One three-way comparison a step: at most eight over the 136 sorted names.
    const char* text = name.AsCharPtr();
    int low = 0;
    int high = table.Size() - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int order = KeyCompareNames(text, table.KeyAtIndex(mid).AsCharPtr());
        if (order == 0) {
            return table.ValueAtIndex(mid);
        }
        if (order < 0) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    Core::Warning("Input::Key::FromString(): '%s' is no key name!\n", text);
    return kInvalidKey;
}

const char* Key::ToString(int code) {
    return code >= 0 && code < kNumKeys ? kKeyNames[code] : nullptr;
}

} // namespace Input
