/*
 * Checks how an attribute pairs an id with a typed value: what each constructor stores, what
 * copying and assigning carry over, and how a value turns into text. The attributes are built from
 * the shared definitions in AttrTest, whose names and value types the expectations rely on. Types
 * with a text form are compared with exact strings, while blob and void must end the process, so
 * those two run as death tests.
 */
#include "attr/Attribute.h"

#include "AttrPrinters.h"
#include "TestAttributes.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

#include <gtest/gtest.h>

using Attr::Attribute;
using Attr::AttrId;
using Attr::ValueType;

TEST(AttributeTest, TypedConstructorsHoldTheirType) {
    const Util::Guid guid = Util::Guid::FromStringStatic("00112233-4455-6677-8899-aabbccddeeff");
    const Util::Blob blob("xyz", 3);
    const Math::matrix44 m = Math::matrix44::translation(1.0f, 2.0f, 3.0f);

    const Attribute i(AttrTest::IntAttr, -5);
    const Attribute f(AttrTest::FloatAttr, 2.5f);
    const Attribute b(AttrTest::BoolAttr, true);
    const Attribute v(AttrTest::Float4Attr, Math::float4(1.0f, 2.0f, 3.0f, 4.0f));
    const Attribute s(AttrTest::StringAttr, "text");  // a literal is a string, not a bool
    const Attribute mx(AttrTest::Matrix44Attr, m);
    const Attribute bl(AttrTest::BlobAttr, blob);
    const Attribute g(AttrTest::GuidAttr, guid);
    // The variant overload takes its type from the variant's content, here an int that agrees with
    // IntAttr.
    const Attribute fromVariant(AttrTest::IntAttr, Util::Variant(9));

    EXPECT_EQ(i.GetValueType(), ValueType::Int);
    EXPECT_EQ(i.GetInt(), -5);
    EXPECT_EQ(f.GetFloat(), 2.5f);
    EXPECT_EQ(b.GetValueType(), ValueType::Bool);
    EXPECT_TRUE(b.GetBool());
    EXPECT_EQ(v.GetFloat4(), Math::float4(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(s.GetValueType(), ValueType::String);
    EXPECT_EQ(s.GetString(), Util::String("text"));
    EXPECT_EQ(mx.GetValue().GetMatrix44(), m);
    EXPECT_EQ(bl.GetValue().GetBlob(), blob);
    EXPECT_EQ(g.GetGuid(), guid);
    EXPECT_EQ(fromVariant.GetInt(), 9);
    EXPECT_EQ(g.GetAttrId(), AttrId(AttrTest::GuidAttr));

    // Without a definition there is neither a valid id nor a value, so the type reads as Void.
    const Attribute empty;
    EXPECT_FALSE(empty.GetAttrId().IsValid());
    EXPECT_EQ(empty.GetValueType(), ValueType::Void);
}

TEST(AttributeTest, CopiesOwnTheirValue) {
    Attribute original(AttrTest::StringAttr, "abc");
    Attribute copy(original);
    // If the two shared storage, this assignment would show through in original.
    copy = Attribute(AttrTest::StringAttr, "changed");
    EXPECT_EQ(original.GetString(), Util::String("abc"));
    EXPECT_EQ(copy.GetString(), Util::String("changed"));

    // Assignment takes the other's id as well as its value.
    Attribute assigned(AttrTest::IntAttr, 1);
    // The target starts as an int, so this assignment also has to change its value type.
    assigned = original;
    EXPECT_EQ(assigned.GetAttrId(), AttrId(AttrTest::StringAttr));
    EXPECT_EQ(assigned.GetString(), Util::String("abc"));
    // Equal text would also pass with a shared string; differing addresses prove that each
    // attribute holds its own.
    EXPECT_NE(&assigned.GetString(), &original.GetString());
}

TEST(AttributeTest, ValueAsStringFollowsTheDefinitionsType) {
    struct Case {
        Attribute attr;
        const char* expected;
    };
    // The exact text matters: floats carry six decimals, so 1.5f gives "1.500000", and float4
    // joins its parts with a bare comma where matrix44 uses a comma and a space.
    const Case cases[] = {
        {Attribute(AttrTest::IntAttr, -42), "-42"},
        {Attribute(AttrTest::FloatAttr, 1.5f), "1.500000"},
        {Attribute(AttrTest::BoolAttr, true), "true"},
        {Attribute(AttrTest::BoolAttr, false), "false"},
        {Attribute(AttrTest::Float4Attr, Math::float4(1.0f, 2.0f, 3.0f, 4.0f)), "1.000000,2.000000,3.000000,4.000000"},
        {Attribute(AttrTest::StringAttr, "as is"), "as is"},
        {Attribute(AttrTest::Matrix44Attr, Math::matrix44::identity()),
         "1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, "
         "0.000000, 0.000000, 1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000"},
        {Attribute(AttrTest::GuidAttr, Util::Guid::FromStringStatic("00112233-4455-6677-8899-aabbccddeeff")),
         "00112233-4455-6677-8899-aabbccddeeff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.attr.ValueAsString(), Util::String(c.expected));
    }
}

TEST(AttributeDeathTest, VoidAndBlobHaveNoText) {
    // The statement runs in a child process that must exit with code 3. The pattern is a regular
    // expression matched against its standard error, hence the escaped parentheses.
    EXPECT_EXIT(Attribute(AttrTest::BlobAttr, Util::Blob("ab", 2)).ValueAsString(), ::testing::ExitedWithCode(3),
                "Attribute: Cannot convert blob to string \\(attrid='TestBlob'\\)!");
    EXPECT_EXIT(Attribute(AttrTest::VoidAttr, Util::Variant()).ValueAsString(), ::testing::ExitedWithCode(3),
                "Attribute: Cannot convert void attribute to string \\(attrid='TestVoid'\\)!");
}
