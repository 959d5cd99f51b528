/*
 * Pairs an attribute id with a value wrapped in a variant, and turns the held value into text. The
 * constructors store id and value without comparing their types. ValueAsString later picks the
 * variant's getter from the id's type, so the two must agree by then.
 */
#include "attr/Attribute.h"

#include "foundation/core/Debug.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

namespace Attr {

Attribute::Attribute(const AttrId& attrId, bool value) : _attrId(attrId), _value(value) {}
Attribute::Attribute(const AttrId& attrId, int value) : _attrId(attrId), _value(value) {}
Attribute::Attribute(const AttrId& attrId, float value) : _attrId(attrId), _value(value) {}
Attribute::Attribute(const AttrId& attrId, const Math::float4& value) : _attrId(attrId), _value(value) {}
Attribute::Attribute(const AttrId& attrId, const Math::matrix44& value) : _attrId(attrId), _value(value) {}
Attribute::Attribute(const AttrId& attrId, const Util::String& value) : _attrId(attrId), _value(value) {}
// The text is wrapped in a Util::String first, so the variant holds a string.
Attribute::Attribute(const AttrId& attrId, const char* value) : _attrId(attrId), _value(Util::String(value)) {}
Attribute::Attribute(const AttrId& attrId, const Util::Guid& value) : _attrId(attrId), _value(value) {}
Attribute::Attribute(const AttrId& attrId, const Util::Blob& value) : _attrId(attrId), _value(value) {}

Util::String Attribute::ValueAsString() const {
    Util::String text;
    // The id's type decides here, whereas GetValueType asks the variant.
    switch (_attrId.GetValueType()) {
    case ValueType::Int: text.Format("%d", _value.GetInt()); break;
    // Fixed at six decimals: 0.5 gives "0.500000", and 0.0000004 gives "0.000000", so small values
    // do not survive a round trip through the text.
    case ValueType::Float: text.Format("%.6f", _value.GetFloat()); break;
    case ValueType::Bool: text = _value.GetBool() ? "true" : "false"; break;
    case ValueType::Float4: text.SetFloat4(_value.GetFloat4()); break;
    case ValueType::String: text = _value.GetString(); break;
    case ValueType::Matrix44: text.SetMatrix44(_value.GetMatrix44()); break;
    case ValueType::Guid: text = _value.GetGuid().AsString(); break;
    case ValueType::Blob:
        Core::Error("Attribute: Cannot convert blob to string (attrid='%s')!", _attrId.GetName().AsCharPtr());
    default:
        Core::Error("Attribute: Cannot convert void attribute to string (attrid='%s')!",
                    _attrId.GetName().AsCharPtr());
    }
    return text;
}

} // namespace Attr
