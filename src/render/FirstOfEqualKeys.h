#pragma once

#include "foundation/util/Dictionary.h"

namespace CoreGraphics {

// The index of the first pair under a key that may repeat (pairs with equal
// keys keep the order they were added in), or -1 when the key is absent.
// Of several shaders, techniques or parameters under one key, the first one
// added is the one found.
template <class KEY, class VALUE>
int FirstIndexOfEqualKeys(const Util::Dictionary<KEY, VALUE>& dictionary, const KEY& key) {
    int index = dictionary.FindIndex(key);
    while (index > 0 && dictionary.KeyAtIndex(index - 1) == key) {
        --index;
    }
    return index;
}

} // namespace CoreGraphics
