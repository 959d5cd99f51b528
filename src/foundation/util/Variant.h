#pragma once

#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Math {
class matrix44;
}

namespace Core {
class RefCounted;
}

namespace Util {

class Blob;
class Guid;

// A tagged value of one of eighteen types. Int, float, bool and float4 are
// held in place; the other values are separate copies on the Object heap that
// the variant owns (an object gets one reference). Copies are deep.
class Variant {
public:
    // The numbers are stored; files name the types by TypeToString.
    enum class Type : int32_t {
        Void = 0,
        Int,
        Float,
        Bool,
        Float4,
        String,
        Matrix44,
        Blob,
        Guid,
        Object,
        IntArray,
        FloatArray,
        BoolArray,
        Float4Array,
        StringArray,
        Matrix44Array,
        BlobArray,
        GuidArray,
        NumTypes
    };

    Variant() { ClearValue(); }
    Variant(int value);
    Variant(float value);
    Variant(bool value);
    Variant(const Math::float4& value);
    Variant(const Util::String& value);
    // Without it a text literal would make a bool.
    Variant(const char* value);
    Variant(const Math::matrix44& value);
    Variant(const Util::Blob& value);
    Variant(const Util::Guid& value);
    Variant(Core::RefCounted* value);
    Variant(const Array<int>& value);
    Variant(const Array<float>& value);
    Variant(const Array<bool>& value);
    Variant(const Array<Math::float4>& value);
    Variant(const Array<Util::String>& value);
    Variant(const Array<Math::matrix44>& value);
    Variant(const Array<Util::Blob>& value);
    Variant(const Array<Util::Guid>& value);
    Variant(const Variant& other);
    ~Variant() { Delete(); }
    Variant& operator=(const Variant& other);

    Type GetType() const { return _type; }
    // Frees the held value and makes the variant void.
    void Delete();
    // Takes the other's type and a deep copy of its value.
    void Copy(const Variant& other);

    // Each setter deletes the old value first and takes the setter's type.
    void SetInt(int value);
    void SetFloat(float value);
    void SetBool(bool value);
    void SetFloat4(const Math::float4& value);
    // Reuses the held string when the variant already is one.
    void SetString(const Util::String& value);
    void SetMatrix44(const Math::matrix44& value);
    void SetBlob(const Util::Blob& value);
    void SetGuid(const Util::Guid& value);
    void SetObject(Core::RefCounted* value);
    void SetIntArray(const Array<int>& value);
    void SetFloatArray(const Array<float>& value);
    void SetBoolArray(const Array<bool>& value);
    void SetFloat4Array(const Array<Math::float4>& value);
    void SetStringArray(const Array<Util::String>& value);
    void SetMatrix44Array(const Array<Math::matrix44>& value);
    void SetBlobArray(const Array<Util::Blob>& value);
    void SetGuidArray(const Array<Util::Guid>& value);

    // The in-place getters read the value field as their type; the others
    // require the variant to hold their type.
    int GetInt() const;
    float GetFloat() const;
    bool GetBool() const;
    Math::float4 GetFloat4() const;
    const Util::String& GetString() const;
    const Math::matrix44& GetMatrix44() const;
    const Util::Blob& GetBlob() const;
    const Util::Guid& GetGuid() const;
    Core::RefCounted* GetObject() const;
    const Array<int>& GetIntArray() const;
    const Array<float>& GetFloatArray() const;
    const Array<bool>& GetBoolArray() const;
    const Array<Math::float4>& GetFloat4Array() const;
    const Array<Util::String>& GetStringArray() const;
    const Array<Math::matrix44>& GetMatrix44Array() const;
    const Array<Util::Blob>& GetBlobArray() const;
    const Array<Util::Guid>& GetGuidArray() const;

    // The lower-case names "void", "int", ... "guidarray"; any other value is fatal.
    static Util::String TypeToString(Type type);
    // The exact name, or "color" for float4; any other text is fatal.
    static Type StringToType(const Util::String& name);

private:
    static constexpr int kValueBytes = 16;

    void ClearValue();
    template <typename T> T ReadValue() const;
    template <typename T> void WriteValue(const T& value);
    template <typename T> T* Pointer(Type type) const;

    Type _type = Type::Void;
    // Values in place, or the pointer to the separate value.
    alignas(8) unsigned char _value[kValueBytes];
};

} // namespace Util
