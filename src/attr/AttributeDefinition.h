#pragma once

#include "attr/AccessMode.h"
#include "attr/ValueType.h"
#include "foundation/util/FourCC.h"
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

// The declaration of one attribute: name, code, value type (the type of the
// default), access mode and default. Every definition registers itself by
// name in one process-wide registry when it is constructed; a second
// definition of a registered name is fatal. The catalogue's definitions are
// global objects that live until the process ends; dynamic ones, made from a
// database's "_Attributes" table, are owned by the registry.
//
// The registry has no lock: definitions are registered and looked up on the
// main thread only (static initialisation counts as the main thread).
class AttributeDefinition {
public:
    // One constructor per value type; the default's type is the attribute's type.
    AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode);
    AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode, int defaultValue);
    AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode, float defaultValue);
    AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode, bool defaultValue);
    AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                        const Math::float4& defaultValue);
    AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                        const Util::String& defaultValue);
    // Without it a text literal would pick the bool overload.
    AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                        const char* defaultValue);
    AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                        const Math::matrix44& defaultValue);
    AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                        const Util::Blob& defaultValue);
    AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                        const Util::Guid& defaultValue);
    // Does not unregister: a static definition outlives every use of the registry.
    ~AttributeDefinition() = default;

    AttributeDefinition(const AttributeDefinition&) = delete;
    AttributeDefinition& operator=(const AttributeDefinition&) = delete;

    const Util::String& GetName() const { return _name; }
    Util::FourCC GetFourCC() const { return _fourCC; }
    AccessMode GetAccessMode() const { return _accessMode; }
    ValueType GetValueType() const { return _defaultValue.GetType(); }
    const Util::Variant& GetDefaultValue() const { return _defaultValue; }
    bool IsDynamic() const { return _isDynamic; }

    // The registered definition of the name, or null.
    static const AttributeDefinition* FindByName(const Util::String& name);
    // Creates and registers a dynamic definition holding the zero default of its
    // type (identity for a matrix). A registered name, or a type outside Void
    // to Guid, is fatal. The registry owns the result.
    static const AttributeDefinition* RegisterDynamicAttribute(const Util::String& name, Util::FourCC fourCC,
                                                               ValueType valueType, AccessMode accessMode);
    // Unregisters and deletes every dynamic definition; their names may then be
    // registered again. Ids of them held anywhere dangle afterwards.
    static void DestroyDynamicAttributes();
    // The process-exit teardown: the dynamic definitions, then the name index.
    // Static definitions are left alone; no id is valid afterwards.
    static void DestroyRegistry();

private:
    AttributeDefinition(bool isDynamic, const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                        const Util::Variant& defaultValue);
    void Register();

    bool _isDynamic = false;
    Util::String _name;
    Util::FourCC _fourCC;
    AccessMode _accessMode;
    Util::Variant _defaultValue;
};

} // namespace Attr
