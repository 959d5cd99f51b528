/*
 * Checks that a Variant reports the type it was last given, returns the same value and manages
 * what it holds. Strings and arrays are copied with the variant, while objects are shared and
 * counted by reference. Type names are mapped to enum values and back, and a bad name, a bad enum
 * value or a string or array getter on another type ends the process with code 3. The last test
 * covers the small types, whose getters read one shared field.
 */
#include "foundation/util/Variant.h"

#include "foundation/core/RefCounted.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

#include <gtest/gtest.h>

using Util::Variant;
using Type = Util::Variant::Type;

TEST(VariantTest, TypeNamesRoundTripAndColorMeansFloat4) {
    // The position of a name is its enum value, from 0 for "void" to 17 for "guidarray", so this
    // order must follow the enum.
    const char* const names[] = {
        "void",   "int",      "float",      "bool",        "float4",      "string",
        "matrix44", "blob",   "guid",       "object",      "intarray",    "floatarray",
        "boolarray", "float4array", "stringarray", "matrix44array", "blobarray", "guidarray",
    };
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(Variant::TypeToString(static_cast<Type>(i)), Util::String(names[i]));
        EXPECT_EQ(Variant::StringToType(names[i]), static_cast<Type>(i));
    }
    // An alias in one direction: "color" is read as Float4 but written back as "float4".
    EXPECT_EQ(Variant::StringToType("color"), Type::Float4);
    EXPECT_EQ(Variant::TypeToString(Type::Float4), Util::String("float4"));
}

TEST(VariantDeathTest, UnknownTypesAreFatal) {
    // Names are matched with their case, so "Int" is not "int".
    EXPECT_EXIT(Variant::StringToType("Int"), ::testing::ExitedWithCode(3),
                "Variant::StringToType\\(\\): invalid type string 'Int'!");
    EXPECT_EXIT(Variant::StringToType("vector4"), ::testing::ExitedWithCode(3), "invalid type string 'vector4'");
    // One past the last valid value, 17.
    EXPECT_EXIT(Variant::TypeToString(static_cast<Type>(18)), ::testing::ExitedWithCode(3),
                "Variant::TypeToString\\(\\): invalid type enum '18'!");
    EXPECT_EXIT(Variant::TypeToString(static_cast<Type>(-1)), ::testing::ExitedWithCode(3),
                "invalid type enum '-1'");
}

TEST(VariantDeathTest, GettersOfSeparateValuesRequireTheirType) {
    // Reading the int as a pointer would follow garbage.
    EXPECT_EXIT(Variant(5).GetString(), ::testing::ExitedWithCode(3), "does not match the held type");
    EXPECT_EXIT(Variant("text").GetIntArray(), ::testing::ExitedWithCode(3), "does not match the held type");
}

TEST(VariantTest, HoldsEachTypeItIsGiven) {
    EXPECT_EQ(Variant().GetType(), Type::Void);
    EXPECT_EQ(Variant(42).GetInt(), 42);
    EXPECT_EQ(Variant(2.5f).GetFloat(), 2.5f);
    EXPECT_TRUE(Variant(true).GetBool());
    EXPECT_EQ(Variant(Math::float4(1.0f, 2.0f, 3.0f, 4.0f)).GetFloat4(), Math::float4(1.0f, 2.0f, 3.0f, 4.0f));

    // A text literal is a string, not a bool.
    const Variant text("abc");
    EXPECT_EQ(text.GetType(), Type::String);
    EXPECT_EQ(text.GetString(), Util::String("abc"));

    const Math::matrix44 m = Math::matrix44::translation(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(Variant(m).GetMatrix44(), m);
    const Util::Blob blob("xyz", 3);
    EXPECT_EQ(Variant(blob).GetBlob(), blob);
    const Util::Guid guid = Util::Guid::FromStringStatic("00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(Variant(guid).GetGuid(), guid);

    const Util::Array<int> ints{1, 2, 3};
    EXPECT_EQ(Variant(ints).GetIntArray(), ints);
    const Util::Array<Util::String> strings{"a", "b"};
    const Variant stringArray(strings);
    EXPECT_EQ(stringArray.GetType(), Type::StringArray);
    EXPECT_EQ(stringArray.GetStringArray(), strings);
    const Util::Array<Util::Guid> guids{guid, Util::Guid()};
    EXPECT_EQ(Variant(guids).GetGuidArray(), guids);
}

TEST(VariantTest, CopiesAreDeep) {
    // At 35 characters the text is too long to be stored inside a string object, so the copy must
    // also duplicate its heap buffer.
    Variant first(Util::String("a text longer than the local buffer"));
    Variant copy(first);
    // SetString writes into the string already held, so a string shared by both variants would
    // change in first as well.
    copy.SetString("changed");
    EXPECT_EQ(first.GetString(), Util::String("a text longer than the local buffer"));
    EXPECT_EQ(copy.GetString(), Util::String("changed"));

    Variant array(Util::Array<float>{1.0f, 2.0f});
    Variant arrayCopy;
    arrayCopy = array;
    // Tests the other direction, changing the source after the copy was assigned.
    array.SetFloatArray(Util::Array<float>{9.0f});
    EXPECT_EQ(arrayCopy.GetFloatArray(), (Util::Array<float>{1.0f, 2.0f}));

    // Self-assignment keeps the value.
    const Variant& self = copy;
    copy = self;
    EXPECT_EQ(copy.GetString(), Util::String("changed"));
}

// A reference from GetString stays usable across SetString as long as the variant holds a string,
// and then shows the new text.
TEST(VariantTest, SetStringReusesTheHeldString) {
    Variant v("first");
    const Util::String* held = &v.GetString();
    v.SetString("second");
    EXPECT_EQ(&v.GetString(), held);
    EXPECT_EQ(v.GetString(), Util::String("second"));
}

TEST(VariantTest, ChangingTypeDeletesTheOldValue) {
    Variant v(Util::Array<Util::String>{"a", "b"});
    // The array must be deleted before the number is stored, or nothing would refer to it any
    // more.
    v.SetInt(7);
    EXPECT_EQ(v.GetType(), Type::Int);
    EXPECT_EQ(v.GetInt(), 7);
    v.SetMatrix44(Math::matrix44());
    v.Delete();
    EXPECT_EQ(v.GetType(), Type::Void);
}

TEST(VariantTest, ObjectsGainAndLoseOneReference) {
    Core::RefCounted* object = Core::RefCounted::Create();
    // A created object starts with no references, so this makes 1 and the first variant makes 2.
    // Without it the object would be gone before the final count is read.
    object->AddRef();  // the test's own reference
    {
        Variant v(object);
        EXPECT_EQ(object->GetRefCount(), 2);
        Variant copy(v);
        EXPECT_EQ(object->GetRefCount(), 3);
        EXPECT_EQ(copy.GetObject(), object);
        // Changing to another type gives up the reference, just as destroying the variant does.
        copy.SetInt(0);
        EXPECT_EQ(object->GetRefCount(), 2);
        // Setting the object a variant already holds keeps it alive throughout.
        v.SetObject(object);
        EXPECT_EQ(object->GetRefCount(), 2);
    }
    EXPECT_EQ(object->GetRefCount(), 1);
    object->Release();

    // The cast selects the constructor for objects. A null object is still of type Object, not
    // Void, and there is nothing to count.
    Variant none(static_cast<Core::RefCounted*>(nullptr));
    EXPECT_EQ(none.GetType(), Type::Object);
    EXPECT_EQ(none.GetObject(), nullptr);
}

TEST(VariantTest, InPlaceTypesShareTheValueField) {
    // In-place types share the value field: a getter reads it as its own type.
    Variant v(1.0f);
    // These are the bits of 1.0f as an IEEE single: the getter reinterprets the field and does not
    // convert 1.0 to 1.
    EXPECT_EQ(v.GetInt(), 0x3f800000);
    v.SetInt(0);
    EXPECT_FALSE(v.GetBool());
    // Reads all four floats, so the part of the field that an int does not fill must be zero too.
    EXPECT_EQ(v.GetFloat4(), Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
}
