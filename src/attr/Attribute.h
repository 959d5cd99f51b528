#pragma once

#include "attr/AttrId.h"
#include "foundation/util/String.h"
#include "foundation/util/Variant.h"

namespace Math {
class float4;
class matrix44;
} // namespace Math

namespace Util {
class Blob;
class Guid;
} // namespace Util

namespace Attr {

// One attribute value: an id and a variant of the attribute's type. It owns
// its value; copies are deep. The typed constructors and getters trust the
// caller to use the attribute's own type; only the default attribute (null
// id, void value) has no type.
class Attribute {
public:
    Attribute() = default;
    Attribute(const AttrId& attrId, const Util::Variant& value) : _attrId(attrId), _value(value) {}
    Attribute(const AttrId& attrId, bool value);
    Attribute(const AttrId& attrId, int value);
    Attribute(const AttrId& attrId, float value);
    Attribute(const AttrId& attrId, const Math::float4& value);
    Attribute(const AttrId& attrId, const Math::matrix44& value);
    Attribute(const AttrId& attrId, const Util::String& value);
    // Without it a text literal would pick the bool overload.
    Attribute(const AttrId& attrId, const char* value);
    Attribute(const AttrId& attrId, const Util::Guid& value);
    Attribute(const AttrId& attrId, const Util::Blob& value);

    const AttrId& GetAttrId() const { return _attrId; }
    const Util::Variant& GetValue() const { return _value; }
    ValueType GetValueType() const { return _value.GetType(); }

    bool GetBool() const { return _value.GetBool(); }
    int GetInt() const { return _value.GetInt(); }
    float GetFloat() const { return _value.GetFloat(); }
    Math::float4 GetFloat4() const { return _value.GetFloat4(); }
    const Util::String& GetString() const { return _value.GetString(); }
    const Util::Guid& GetGuid() const { return _value.GetGuid(); }

    // The value as text, by the type of the attribute's definition. A void or
    // blob attribute has no text: fatal.
    Util::String ValueAsString() const;

private:
    AttrId _attrId;
    Util::Variant _value;
};

} // namespace Attr
