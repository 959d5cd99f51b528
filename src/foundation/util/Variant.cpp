/*
 * Holds one value whose type is chosen at run time, as a type tag beside a small field of raw
 * bytes. Ints, floats, bools and float4s sit in the field itself; strings, matrices, blobs, guids
 * and arrays are heap copies it points to, and an object is a counted reference. A change of type
 * goes through Delete, which gives up the old value and leaves the variant Void, before the new
 * tag and bytes are written. Getters of heap values and objects assert the tag, while the in-place
 * getters read whatever bytes are there.
 */
#include "foundation/util/Variant.h"

#include "foundation/core/Debug.h"
#include "foundation/core/RefCounted.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

#include <cstring>

namespace Util {

namespace {

// Indexed by the enum value, so the order must follow Variant::Type: "string" is entry 5, and
// Type::String must therefore be 5.
constexpr const char* kTypeNames[] = {
    "void",   "int",    "float",    "bool",       "float4",    "string",
    "matrix44", "blob", "guid",     "object",     "intarray",  "floatarray",
    "boolarray", "float4array", "stringarray", "matrix44array", "blobarray", "guidarray",
};
// Catches a type added without a name, but not two names in the wrong order.
static_assert(sizeof(kTypeNames) / sizeof(kTypeNames[0]) == static_cast<int>(Variant::Type::NumTypes));

// The cast lets a negative value fail too; NumTypes itself is a count and is refused.
bool IsValidType(Variant::Type type) {
    return static_cast<int32_t>(type) >= 0 && type < Variant::Type::NumTypes;
}

} // namespace

// The value field is raw bytes, read and written with memcpy, so reading an
// in-place value as another in-place type is defined.
template <typename T> T Variant::ReadValue() const {
    // Keeps the copy inside the value field; a larger type has to go on the heap.
    static_assert(sizeof(T) <= kValueBytes);
    T value;
    std::memcpy(&value, _value, sizeof(T));
    return value;
}

template <typename T> void Variant::WriteValue(const T& value) {
    static_assert(sizeof(T) <= kValueBytes);
    // Writes only the bytes of T. The rest are zero because the setters call Delete first, so Copy
    // can take the whole field whatever the type.
    std::memcpy(_value, &value, sizeof(T));
}

template <typename T> T* Variant::Pointer(Type type) const {
    // A wrong type here would follow a pointer that is not one.
    CORVANE_ASSERT_MSG(_type == type, "Variant: the getter does not match the held type");
    return ReadValue<T*>();
}

void Variant::ClearValue() {
    std::memset(_value, 0, kValueBytes);
}

// The setters begin by looking at the held type, so _type must already be Void when a constructor
// body runs; otherwise Delete would take stray bytes for a pointer.
Variant::Variant(int value) { SetInt(value); }
Variant::Variant(float value) { SetFloat(value); }
Variant::Variant(bool value) { SetBool(value); }
Variant::Variant(const Math::float4& value) { SetFloat4(value); }
Variant::Variant(const Util::String& value) { SetString(value); }
// Without this overload a string literal would choose the bool constructor, since pointer to bool
// is a built-in conversion and beats the one to String. Null gives an empty string.
Variant::Variant(const char* value) { SetString(Util::String(value)); }
Variant::Variant(const Math::matrix44& value) { SetMatrix44(value); }
Variant::Variant(const Util::Blob& value) { SetBlob(value); }
Variant::Variant(const Util::Guid& value) { SetGuid(value); }
Variant::Variant(Core::RefCounted* value) { SetObject(value); }
Variant::Variant(const Array<int>& value) { SetIntArray(value); }
Variant::Variant(const Array<float>& value) { SetFloatArray(value); }
Variant::Variant(const Array<bool>& value) { SetBoolArray(value); }
Variant::Variant(const Array<Math::float4>& value) { SetFloat4Array(value); }
Variant::Variant(const Array<Util::String>& value) { SetStringArray(value); }
Variant::Variant(const Array<Math::matrix44>& value) { SetMatrix44Array(value); }
Variant::Variant(const Array<Util::Blob>& value) { SetBlobArray(value); }
Variant::Variant(const Array<Util::Guid>& value) { SetGuidArray(value); }

Variant::Variant(const Variant& other) {
    ClearValue();
    Copy(other);
}

Variant& Variant::operator=(const Variant& other) {
    Copy(other);
    return *this;
}

// The tag selects the pointer type, so that the matching destructor runs. In-place types and Void
// own nothing and are only reset.
void Variant::Delete() {
    switch (_type) {
    case Type::String: delete ReadValue<Util::String*>(); break;
    case Type::Matrix44: delete ReadValue<Math::matrix44*>(); break;
    case Type::Blob: delete ReadValue<Util::Blob*>(); break;
    case Type::Guid: delete ReadValue<Util::Guid*>(); break;
    case Type::Object: {
        Core::RefCounted* object = ReadValue<Core::RefCounted*>();
        if (object) {
            // Others may hold the object too, so only this variant's reference is given up.
            object->Release();
        }
        break;
    }
    case Type::IntArray: delete ReadValue<Array<int>*>(); break;
    case Type::FloatArray: delete ReadValue<Array<float>*>(); break;
    case Type::BoolArray: delete ReadValue<Array<bool>*>(); break;
    case Type::Float4Array: delete ReadValue<Array<Math::float4>*>(); break;
    case Type::StringArray: delete ReadValue<Array<Util::String>*>(); break;
    case Type::Matrix44Array: delete ReadValue<Array<Math::matrix44>*>(); break;
    case Type::BlobArray: delete ReadValue<Array<Util::Blob>*>(); break;
    case Type::GuidArray: delete ReadValue<Array<Util::Guid>*>(); break;
    default: break;
    }
    // Tag and bytes are reset together: a pointer left behind under its old tag would be freed
    // again by the next Delete.
    _type = Type::Void;
    ClearValue();
}

void Variant::Copy(const Variant& other) {
    if (this == &other) {
        // Without this test, an Int of 7 assigned to itself would be wiped by Delete before its
        // bytes were copied, and end up Void.
        return;
    }
    if (!IsValidType(other._type)) {
        Core::Error("Variant::Copy(): invalid type!");
    }
    switch (other._type) {
    case Type::Void: Delete(); break;
    case Type::Int:
    case Type::Float:
    case Type::Bool:
    case Type::Float4:
        // No heap data to duplicate, so the bytes are copied as they are, after the old value is
        // gone.
        Delete();
        _type = other._type;
        std::memcpy(_value, other._value, kValueBytes);
        break;
    // From here on the setters make the copies, so the two variants share no heap value; only an
    // Object is shared, with one more reference.
    case Type::String: SetString(other.GetString()); break;
    case Type::Matrix44: SetMatrix44(other.GetMatrix44()); break;
    case Type::Blob: SetBlob(other.GetBlob()); break;
    case Type::Guid: SetGuid(other.GetGuid()); break;
    case Type::Object: SetObject(other.GetObject()); break;
    case Type::IntArray: SetIntArray(other.GetIntArray()); break;
    case Type::FloatArray: SetFloatArray(other.GetFloatArray()); break;
    case Type::BoolArray: SetBoolArray(other.GetBoolArray()); break;
    case Type::Float4Array: SetFloat4Array(other.GetFloat4Array()); break;
    case Type::StringArray: SetStringArray(other.GetStringArray()); break;
    case Type::Matrix44Array: SetMatrix44Array(other.GetMatrix44Array()); break;
    case Type::BlobArray: SetBlobArray(other.GetBlobArray()); break;
    case Type::GuidArray: SetGuidArray(other.GetGuidArray()); break;
    case Type::NumTypes: break;
    }
}

void Variant::SetInt(int value) {
    Delete();
    _type = Type::Int;
    WriteValue(static_cast<int32_t>(value));
}

void Variant::SetFloat(float value) {
    Delete();
    _type = Type::Float;
    WriteValue(value);
}

void Variant::SetBool(bool value) {
    Delete();
    _type = Type::Bool;
    WriteValue(value);
}

void Variant::SetFloat4(const Math::float4& value) {
    Delete();
    _type = Type::Float4;
    // Stored as four plain floats in the order x, y, z, w, which GetFloat4 relies on.
    const float components[4] = {value.x(), value.y(), value.z(), value.w()};
    WriteValue(components);
}

void Variant::SetString(const Util::String& value) {
    // The String object is kept and assigned into, so a reference taken earlier from GetString
    // stays valid and shows the new text.
    if (_type == Type::String) {
        *ReadValue<Util::String*>() = value;
        return;
    }
    // Copied before Delete: the value may be held by this variant's own array.
    Util::String* copy = new Util::String(value);
    Delete();
    _type = Type::String;
    WriteValue(copy);
}

namespace {

// Copies the value to the Object heap before the old value goes, since the
// value may live inside the variant that is being replaced.
template <typename T> T* HeapCopy(const T& value) {
    return new T(value);
}

} // namespace

// Unlike SetString, these allocate anew even when the type stays the same, so references from an
// earlier getter dangle after the call.
#define CORVANE_VARIANT_HEAP_SETTER(NAME, TYPE, ENUM)    \
    void Variant::NAME(const TYPE& value) {              \
        TYPE* copy = HeapCopy(value);                    \
        Delete();                                        \
        _type = Type::ENUM;                              \
        WriteValue(copy);                                \
    }

// The type is a macro argument: one with a comma outside parentheses, such as a template with two
// parameters, needs an alias first.
CORVANE_VARIANT_HEAP_SETTER(SetMatrix44, Math::matrix44, Matrix44)
CORVANE_VARIANT_HEAP_SETTER(SetBlob, Util::Blob, Blob)
CORVANE_VARIANT_HEAP_SETTER(SetGuid, Util::Guid, Guid)
CORVANE_VARIANT_HEAP_SETTER(SetIntArray, Array<int>, IntArray)
CORVANE_VARIANT_HEAP_SETTER(SetFloatArray, Array<float>, FloatArray)
CORVANE_VARIANT_HEAP_SETTER(SetBoolArray, Array<bool>, BoolArray)
CORVANE_VARIANT_HEAP_SETTER(SetFloat4Array, Array<Math::float4>, Float4Array)
CORVANE_VARIANT_HEAP_SETTER(SetStringArray, Array<Util::String>, StringArray)
CORVANE_VARIANT_HEAP_SETTER(SetMatrix44Array, Array<Math::matrix44>, Matrix44Array)
CORVANE_VARIANT_HEAP_SETTER(SetBlobArray, Array<Util::Blob>, BlobArray)
CORVANE_VARIANT_HEAP_SETTER(SetGuidArray, Array<Util::Guid>, GuidArray)

#undef CORVANE_VARIANT_HEAP_SETTER

void Variant::SetObject(Core::RefCounted* value) {
    // The new reference first: the object may be the one this variant holds.
    if (value) {
        // If this variant holds the only reference, the count goes from 1 to 2 and back to 1;
        // releasing first would take it to 0.
        value->AddRef();
    }
    Delete();
    _type = Type::Object;
    // A null object is stored as well: the variant is then of type Object, not Void.
    WriteValue(value);
}

// No conversion and no type check: a variant holding the float 1.0 reads here as 1065353216, its
// bit pattern, and a cleared one as 0.
int Variant::GetInt() const {
    return ReadValue<int32_t>();
}

float Variant::GetFloat() const {
    return ReadValue<float>();
}

bool Variant::GetBool() const {
    // Read as a byte: any non-zero byte is true, and no invalid bool is formed.
    return ReadValue<unsigned char>() != 0;
}

Math::float4 Variant::GetFloat4() const {
    // A function cannot return an array, so ReadValue does not serve here and the bytes are copied
    // directly.
    float c[4];
    std::memcpy(c, _value, sizeof(c));
    return Math::float4(c[0], c[1], c[2], c[3]);
}

// The references returned from here on point into the variant's own heap value and last only until
// it is replaced or deleted.
const Util::String& Variant::GetString() const { return *Pointer<Util::String>(Type::String); }
const Math::matrix44& Variant::GetMatrix44() const { return *Pointer<Math::matrix44>(Type::Matrix44); }
const Util::Blob& Variant::GetBlob() const { return *Pointer<Util::Blob>(Type::Blob); }
const Util::Guid& Variant::GetGuid() const { return *Pointer<Util::Guid>(Type::Guid); }
// May be null, and adds no reference: a caller that keeps the object beyond the variant's hold on
// it must add its own.
Core::RefCounted* Variant::GetObject() const { return Pointer<Core::RefCounted>(Type::Object); }
const Array<int>& Variant::GetIntArray() const { return *Pointer<Array<int>>(Type::IntArray); }
const Array<float>& Variant::GetFloatArray() const { return *Pointer<Array<float>>(Type::FloatArray); }
const Array<bool>& Variant::GetBoolArray() const { return *Pointer<Array<bool>>(Type::BoolArray); }
const Array<Math::float4>& Variant::GetFloat4Array() const {
    return *Pointer<Array<Math::float4>>(Type::Float4Array);
}
const Array<Util::String>& Variant::GetStringArray() const {
    return *Pointer<Array<Util::String>>(Type::StringArray);
}
const Array<Math::matrix44>& Variant::GetMatrix44Array() const {
    return *Pointer<Array<Math::matrix44>>(Type::Matrix44Array);
}
const Array<Util::Blob>& Variant::GetBlobArray() const { return *Pointer<Array<Util::Blob>>(Type::BlobArray); }
const Array<Util::Guid>& Variant::GetGuidArray() const { return *Pointer<Array<Util::Guid>>(Type::GuidArray); }

Util::String Variant::TypeToString(Type type) {
    if (!IsValidType(type)) {
        Core::Error("Variant::TypeToString(): invalid type enum '%d'!", static_cast<int>(type));
    }
    return Util::String(kTypeNames[static_cast<int>(type)]);
}

// The position of the name in the table is the enum value. The comparison is exact, so "Int" does
// not match "int".
Variant::Type Variant::StringToType(const Util::String& name) {
    for (int i = 0; i < static_cast<int>(Type::NumTypes); ++i) {
        if (name == kTypeNames[i]) {
            return static_cast<Type>(i);
        }
    }
    // A second name for Float4, in this direction only: TypeToString gives the table's name back,
    // not "color".
    if (name == "color") {
        return Type::Float4;
    }
    // No return follows, so this call must not come back.
    Core::Error("Variant::StringToType(): invalid type string '%s'!", name.AsCharPtr());
}

} // namespace Util
