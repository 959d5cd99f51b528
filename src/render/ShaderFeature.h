#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "foundation/util/StringAtom.h"

#include <cstdint>

namespace CoreGraphics {

// The shader feature names of the whole system and their bits, handed out
// in the order the names are first met. A name keeps its bit for the life
// of the table, which lives in the shader server.
class ShaderFeature {
public:
    using Mask = uint32_t;
    static constexpr int32_t kMaxFeatures = 32;

    // Names separated by tabs, spaces or '|'; a new name takes the next bit,
    // and a 33rd distinct name is fatal. An empty string gives 0.
    Mask StringToMask(const Util::String& features);
    // The names of the set bits, lowest first, joined with '|'.
    Util::String MaskToString(Mask mask) const;

    int32_t GetNumFeatures() const { return _nextBit; }

private:
    int32_t _nextBit = 0;
    Util::Dictionary<Util::StringAtom, int32_t> _bitsByName;
    Util::Array<Util::StringAtom> _namesByBit;
};

} // namespace CoreGraphics
