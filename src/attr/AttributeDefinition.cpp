/*
 * Builds attribute definitions and keeps the process-wide registry that finds them by name. The
 * public constructors all delegate to the private one, which fills the members and then calls
 * Register, so a finished definition is already in the name index. Dynamic definitions also go
 * into a second list, which is what the teardown walks to delete them. The index and the list are
 * created on first use, and DestroyRegistry must empty the list before it drops the index.
 */
#include "attr/AttributeDefinition.h"

#include "foundation/core/Debug.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"
#include "foundation/util/HashTable.h"

namespace Attr {

namespace {

// Passed once, when Register creates the index.
constexpr int kNameIndexBuckets = 4096;

using NameIndex = Util::HashTable<Util::String, AttributeDefinition*>;

// Plain pointers, constant-initialised: static definitions of any module may
// register before this file's own initialisers have run. The index cannot
// erase a key, so an unregistered name stays in it with a null definition and
// counts as absent.
constinit NameIndex* nameIndex = nullptr;
constinit Util::Array<AttributeDefinition*>* dynamicList = nullptr;

// Gives a dynamic definition its default and with it its type, since GetValueType reads the type
// off the default. Void takes the last branch and yields an empty variant, which makes a void
// definition.
Util::Variant ZeroDefault(ValueType valueType) {
    switch (valueType) {
    case ValueType::Int: return Util::Variant(0);
    case ValueType::Float: return Util::Variant(0.0f);
    case ValueType::Bool: return Util::Variant(false);
    case ValueType::Float4: return Util::Variant(Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
    case ValueType::String: return Util::Variant(Util::String());
    case ValueType::Matrix44: return Util::Variant(Math::matrix44::identity());
    case ValueType::Blob: return Util::Variant(Util::Blob());
    case ValueType::Guid: return Util::Variant(Util::Guid());
    default: return Util::Variant();
    }
}

} // namespace

// The members must be set before Register runs, because it files the object under _name and reads
// _isDynamic.
AttributeDefinition::AttributeDefinition(bool isDynamic, const Util::String& name, Util::FourCC fourCC,
                                         AccessMode accessMode, const Util::Variant& defaultValue)
    : _isDynamic(isDynamic), _name(name), _fourCC(fourCC), _accessMode(accessMode), _defaultValue(defaultValue) {
    Register();
}

// With no default given, the empty variant makes this a definition of type Void.
AttributeDefinition::AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode)
    : AttributeDefinition(false, name, fourCC, accessMode, Util::Variant()) {}

AttributeDefinition::AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                                         int defaultValue)
    : AttributeDefinition(false, name, fourCC, accessMode, Util::Variant(defaultValue)) {}

AttributeDefinition::AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                                         float defaultValue)
    : AttributeDefinition(false, name, fourCC, accessMode, Util::Variant(defaultValue)) {}

AttributeDefinition::AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                                         bool defaultValue)
    : AttributeDefinition(false, name, fourCC, accessMode, Util::Variant(defaultValue)) {}

AttributeDefinition::AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                                         const Math::float4& defaultValue)
    : AttributeDefinition(false, name, fourCC, accessMode, Util::Variant(defaultValue)) {}

AttributeDefinition::AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                                         const Util::String& defaultValue)
    : AttributeDefinition(false, name, fourCC, accessMode, Util::Variant(defaultValue)) {}

// Converted to a Util::String so that the attribute's type becomes String.
AttributeDefinition::AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                                         const char* defaultValue)
    : AttributeDefinition(false, name, fourCC, accessMode, Util::Variant(Util::String(defaultValue))) {}

AttributeDefinition::AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                                         const Math::matrix44& defaultValue)
    : AttributeDefinition(false, name, fourCC, accessMode, Util::Variant(defaultValue)) {}

AttributeDefinition::AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                                         const Util::Blob& defaultValue)
    : AttributeDefinition(false, name, fourCC, accessMode, Util::Variant(defaultValue)) {}

AttributeDefinition::AttributeDefinition(const Util::String& name, Util::FourCC fourCC, AccessMode accessMode,
                                         const Util::Guid& defaultValue)
    : AttributeDefinition(false, name, fourCC, accessMode, Util::Variant(defaultValue)) {}

void AttributeDefinition::Register() {
    if (!nameIndex) {
        nameIndex = new NameIndex(kNameIndexBuckets);
    }
    // The code is not checked: dynamic definitions all carry the null code.
    if (nameIndex->Contains(_name)) {
        // A reference into the index, so the assignment below changes the stored entry and not a
        // local copy.
        AttributeDefinition*& entry = (*nameIndex)[_name];
        if (entry) {
            Core::Error("Attribute '%s' already registered!", _name.AsCharPtr());
        }
        // The name is known but its entry is null: a dynamic definition of that name was destroyed
        // earlier, and the slot is used again.
        entry = this;
    } else {
        nameIndex->Add(_name, this);
    }
    // Only dynamic definitions are listed, because only they are deleted by the registry. A static
    // one in this list would be deleted although it was never allocated with new.
    if (_isDynamic) {
        if (!dynamicList) {
            dynamicList = new Util::Array<AttributeDefinition*>();
        }
        dynamicList->Append(this);
    }
}

// Gives null in three cases: no index exists yet, the name was never registered, or its definition
// was destroyed and left a null entry.
const AttributeDefinition* AttributeDefinition::FindByName(const Util::String& name) {
    if (!nameIndex || !nameIndex->Contains(name)) {
        return nullptr;
    }
    return (*nameIndex)[name];
}

const AttributeDefinition* AttributeDefinition::RegisterDynamicAttribute(const Util::String& name,
                                                                         Util::FourCC fourCC, ValueType valueType,
                                                                         AccessMode accessMode) {
    // Asked before the new definition is allocated. Register would refuse the name too, but only
    // from inside the constructor.
    if (FindByName(name)) {
        Core::Error("RegisterDynamicAttribute: attribute '%s' already exists!\n", name.AsCharPtr());
    }
    // An enum variable can carry a number that no enumerator has, for instance after a cast from
    // stored data, so the range is checked on the integer.
    const int code = static_cast<int>(valueType);
    if (code < static_cast<int>(ValueType::Void) || code > static_cast<int>(ValueType::Guid)) {
        Core::Error("RegisterDynamicAttribute(): invalid value type!");
    }
    // The constructor's Register call puts the object into dynamicList, which owns it from then
    // on; the returned pointer is for reading only.
    return new AttributeDefinition(true, name, fourCC, accessMode, ZeroDefault(valueType));
}

void AttributeDefinition::DestroyDynamicAttributes() {
    if (!dynamicList) {
        return;
    }
    // The index entry is nulled first, because the name used as its key lives in the definition
    // that is deleted next. nameIndex cannot be null here: Register creates it before it ever
    // creates the list.
    for (AttributeDefinition*& definition : *dynamicList) {
        (*nameIndex)[definition->GetName()] = nullptr;
        delete definition;
        definition = nullptr;
    }
    delete dynamicList;
    dynamicList = nullptr;
}

void AttributeDefinition::DestroyRegistry() {
    // Must come first, since it writes null entries into nameIndex. A definition registered after
    // this teardown would start a new index that lacks the static names.
    DestroyDynamicAttributes();
    delete nameIndex;
    nameIndex = nullptr;
}

} // namespace Attr
