/*
 * Translates between feature names and bit masks. Both directions rest on the same numbering,
 * which grows as StringToMask meets new names, so a mask only has meaning together with the table
 * that made it.
 */
#include "render/ShaderFeature.h"

#include "foundation/core/Debug.h"

namespace CoreGraphics {

ShaderFeature::Mask ShaderFeature::StringToMask(const Util::String& features) {
    Mask mask = 0;
    Util::Array<Util::String> names = features.ExtractTokens("\t |");
    for (const Util::String& name : names) {
        Util::StringAtom atom(name);
        int index = _bitsByName.FindIndex(atom);
        if (index != -1) {
            mask |= 1u << _bitsByName.ValueAtIndex(index);
            continue;
        }
        // Checked before a bit is taken, so the shift below stays within 0 to 31.
        if (_nextBit >= kMaxFeatures) {
            Core::Error("ShaderFeature: more then %d unqiue shader features requested!", kMaxFeatures);
        }
        // On an empty table "A|B" gives A bit 0 and B bit 1, a mask of 3. A following "B|C" finds
        // B and gives C bit 2, a mask of 6.
        const int32_t bit = _nextBit++;
        _bitsByName.Add(atom, bit);
        // Appended in step with _nextBit, so a name's position in this array is its bit number,
        // which MaskToString relies on.
        _namesByBit.Append(atom);
        mask |= 1u << bit;
    }
    return mask;
}

Util::String ShaderFeature::MaskToString(Mask mask) const {
    Util::String result;
    for (int32_t bit = 0; bit < kMaxFeatures; ++bit) {
        if ((mask & (1u << bit)) == 0) {
            continue;
        }
        if (!result.IsEmpty()) {
            result.Append("|");
        }
        if (bit < _namesByBit.Size()) {
            result.Append(_namesByBit[bit].AsString());
        }
    }
    return result;
}

} // namespace CoreGraphics
