#pragma once

#include "attr/AttributeDefinition.h"
#include "foundation/core/Debug.h"

#include <cstdint>

namespace Attr {

// The name of an attribute in code: one pointer to its registered definition,
// copied by value and compared by identity. Ids order by the address of their
// definitions, an order that holds for one run and means nothing else: never
// persist it or expect it to be alphabetical. The null id is invalid.
class AttrId {
public:
    AttrId() = default;
    // Implicit on purpose: game code passes a catalogue definition wherever an
    // id is wanted.
    AttrId(const AttributeDefinition& definition) : _definition(&definition) {}
    // Looks the name up; an unregistered name is fatal.
    explicit AttrId(const Util::String& name);

    bool operator==(const AttrId& other) const { return _definition == other._definition; }
    bool operator!=(const AttrId& other) const { return _definition != other._definition; }
    bool operator<(const AttrId& other) const { return Address() < other.Address(); }
    bool operator>(const AttrId& other) const { return Address() > other.Address(); }
    bool IsValid() const { return _definition != nullptr; }

    // The forwarders require a valid id.
    const AttributeDefinition& GetDefinition() const {
        CORVANE_ASSERT(_definition != nullptr);
        return *_definition;
    }
    const Util::String& GetName() const { return GetDefinition().GetName(); }
    Util::FourCC GetFourCC() const { return GetDefinition().GetFourCC(); }
    ValueType GetValueType() const { return GetDefinition().GetValueType(); }
    AccessMode GetAccessMode() const { return GetDefinition().GetAccessMode(); }
    const Util::Variant& GetDefaultValue() const { return GetDefinition().GetDefaultValue(); }
    bool GetBoolDefault() const { return GetDefaultValue().GetBool(); }
    int GetIntDefault() const { return GetDefaultValue().GetInt(); }
    float GetFloatDefault() const { return GetDefaultValue().GetFloat(); }
    Math::float4 GetFloat4Default() const { return GetDefaultValue().GetFloat4(); }

private:
    // Integer comparison: relational operators on unrelated pointers are unspecified.
    uintptr_t Address() const { return reinterpret_cast<uintptr_t>(_definition); }

    const AttributeDefinition* _definition = nullptr;
};

} // namespace Attr
