#pragma once

#include "foundation/util/String.h"

namespace Input {

// The key codes of the keyboard's key states, and their script names.
class Key {
public:
    static constexpr int kNumKeys = 136;
    // Stands for no key; never an index of the key states.
    static constexpr int kInvalidKey = 137;

    // The code of a key name; names are exact, case included. A name that is
    // no key's answers kInvalidKey with a warning naming the text.
    static int FromString(const Util::String& name);
    // The name of a key code 0 to 135; null for any other value.
    static const char* ToString(int code);
};

} // namespace Input
