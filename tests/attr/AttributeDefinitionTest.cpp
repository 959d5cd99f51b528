/*
 * Checks the process-wide registry of attribute definitions and the ids that refer to its entries.
 * Static definitions are found by name as the very objects declared in code; dynamic ones are made
 * at run time, take a default from their type and are dropped as a group while the static ones
 * stay. An AttrId made from a name goes through the same registry, and ids compare by the address
 * of their definition. Tests that add dynamic definitions to the test process use a fixture that
 * drops them afterwards, while fatal failures and the full teardown run in child processes.
 */
#include "attr/AttributeDefinition.h"

#include "AttrPrinters.h"
#include "TestAttributes.h"
#include "attr/AttrExitHandler.h"
#include "attr/AttrId.h"
#include "attr/DbAttributes.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using Attr::AccessMode;
using Attr::AttrId;
using Attr::AttributeDefinition;
using Attr::ValueType;

namespace {

// Dynamic definitions are process-wide: every test that makes some drops them.
class DynamicAttributeTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a leftover name cannot make a later registration of it
    // fatal. Some tests have already destroyed everything by then, so destroying an empty set has
    // to work.
    void TearDown() override { AttributeDefinition::DestroyDynamicAttributes(); }
};

} // namespace

TEST(AttributeDefinitionTest, DatabaseLayerDefinitionsAreRegistered) {
    struct Case {
        const char* name;
        const char* fourCC;
        ValueType type;
        AccessMode access;
    };
    // The expected values are written out here rather than taken from the definitions, so a
    // changed name, code, type or access mode shows up as a failure. Names shorter than four
    // characters have their code filled up with underscores, as pk becomes pk__.
    const Case cases[] = {
        {"Version", "VERS", ValueType::String, AccessMode::ReadWrite},
        {"AttrName", "ATNA", ValueType::String, AccessMode::ReadWrite},
        {"AttrType", "ATTY", ValueType::String, AccessMode::ReadWrite},
        {"AttrReadWrite", "ATRW", ValueType::Bool, AccessMode::ReadWrite},
        {"AttrDynamic", "ATDY", ValueType::Bool, AccessMode::ReadWrite},
        {"name", "name", ValueType::String, AccessMode::ReadOnly},
        {"type", "type", ValueType::String, AccessMode::ReadOnly},
        {"cid", "cid_", ValueType::Int, AccessMode::ReadOnly},
        {"notnull", "ntnl", ValueType::Int, AccessMode::ReadOnly},
        {"dflt_value", "dflv", ValueType::Blob, AccessMode::ReadOnly},
        {"pk", "pk__", ValueType::Bool, AccessMode::ReadOnly},
        {"seq", "seq_", ValueType::Int, AccessMode::ReadOnly},
        {"unique", "uniq", ValueType::Bool, AccessMode::ReadOnly},
        {"seqno", "sqno", ValueType::Int, AccessMode::ReadOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AttributeDefinition* definition = AttributeDefinition::FindByName(c.name);
        // An assertion rather than an expectation, because the lines below dereference the
        // pointer.
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->GetName(), Util::String(c.name));
        EXPECT_EQ(definition->GetFourCC().AsString(), Util::String(c.fourCC));
        EXPECT_EQ(definition->GetValueType(), c.type);
        EXPECT_EQ(definition->GetAccessMode(), c.access);
        EXPECT_FALSE(definition->IsDynamic());
    }
    // Compares addresses, not contents: the lookup must return the static object itself, since ids
    // are compared by the address of their definition.
    EXPECT_EQ(AttributeDefinition::FindByName("Version"), &Attr::Version);
    EXPECT_EQ(Attr::dflt_value.GetDefaultValue().GetBlob().Size(), 0);
}

TEST(AttributeDefinitionTest, NamesAreCaseSensitiveAndCodesNeedNotBeUnique) {
    EXPECT_EQ(AttributeDefinition::FindByName("TestInt"), &AttrTest::IntAttr);
    // An unknown name gives a null pointer here, whereas constructing an AttrId from the same name
    // is fatal.
    EXPECT_EQ(AttributeDefinition::FindByName("testint"), nullptr);
    EXPECT_EQ(AttributeDefinition::FindByName("TestIntTwin"), &AttrTest::IntTwinAttr);
    // Two definitions share one code and are still found separately, so a code cannot serve as a
    // key for a definition.
    EXPECT_EQ(AttrTest::IntAttr.GetFourCC(), AttrTest::IntTwinAttr.GetFourCC());
    EXPECT_EQ(AttrTest::VoidAttr.GetValueType(), ValueType::Void);
    EXPECT_EQ(AttrTest::LabelAttr.GetDefaultValue().GetString(), Util::String("dflt"));
}

TEST(AttributeDefinitionDeathTest, SecondDefinitionOfANameIsFatal) {
    // The constructor registers the definition, so creating a temporary is enough to clash.
    // Neither the different code nor the different access matters, because TestInt is already
    // taken.
    EXPECT_EXIT(AttributeDefinition("TestInt", Util::FourCC("XXXX"), AccessMode::ReadOnly, 3),
                ::testing::ExitedWithCode(3), "Attribute 'TestInt' already registered!");
    // A different type changes nothing: the name alone decides.
    EXPECT_EXIT(AttributeDefinition("Version", Util::FourCC("VERS"), AccessMode::ReadWrite, 1.0f),
                ::testing::ExitedWithCode(3), "Attribute 'Version' already registered!");
}

TEST_F(DynamicAttributeTest, DynamicDefinitionsTakeTheZeroDefaultOfTheirType) {
    const Util::FourCC code("DYNA");
    // Every definition made here gets the same code, which registration has to accept. Access
    // falls back to ReadWrite; DynFloat alone passes ReadOnly, to show that the argument is kept.
    auto make = [code](const char* name, ValueType type, AccessMode access = AccessMode::ReadWrite) {
        return AttributeDefinition::RegisterDynamicAttribute(name, code, type, access);
    };
    const AttributeDefinition* i = make("DynInt", ValueType::Int);
    const AttributeDefinition* f = make("DynFloat", ValueType::Float, AccessMode::ReadOnly);
    const AttributeDefinition* b = make("DynBool", ValueType::Bool);
    const AttributeDefinition* v4 = make("DynFloat4", ValueType::Float4);
    const AttributeDefinition* s = make("DynString", ValueType::String);
    const AttributeDefinition* m = make("DynMatrix", ValueType::Matrix44);
    const AttributeDefinition* bl = make("DynBlob", ValueType::Blob);
    const AttributeDefinition* g = make("DynGuid", ValueType::Guid);
    const AttributeDefinition* vo = make("DynVoid", ValueType::Void);

    EXPECT_EQ(i->GetDefaultValue().GetInt(), 0);
    EXPECT_EQ(f->GetDefaultValue().GetFloat(), 0.0f);
    EXPECT_EQ(f->GetAccessMode(), AccessMode::ReadOnly);
    EXPECT_FALSE(b->GetDefaultValue().GetBool());
    EXPECT_EQ(v4->GetDefaultValue().GetFloat4(), Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(s->GetDefaultValue().GetString(), Util::String(""));
    // The default matrix is the identity, not sixteen zeros.
    EXPECT_TRUE(m->GetDefaultValue().GetMatrix44().isidentity());
    // The default blob is not valid, yet its size can still be asked for and is 0.
    EXPECT_FALSE(bl->GetDefaultValue().GetBlob().IsValid());
    EXPECT_EQ(bl->GetDefaultValue().GetBlob().Size(), 0);
    EXPECT_FALSE(g->GetDefaultValue().GetGuid().IsValid());
    // A void attribute has no value to read, so only its type is checked.
    EXPECT_EQ(vo->GetValueType(), ValueType::Void);

    // This array and the next run in parallel: the definition at index k was made with the type at
    // index k. A further type needs an entry in both and a higher loop bound than 9.
    const AttributeDefinition* all[] = {i, f, b, v4, s, m, bl, g, vo};
    const ValueType types[] = {ValueType::Int,    ValueType::Float,  ValueType::Bool,
                               ValueType::Float4, ValueType::String, ValueType::Matrix44,
                               ValueType::Blob,   ValueType::Guid,   ValueType::Void};
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(all[k]->GetName().AsCharPtr());
        EXPECT_EQ(all[k]->GetValueType(), types[k]);
        EXPECT_TRUE(all[k]->IsDynamic());
        EXPECT_EQ(all[k]->GetFourCC(), code);
        EXPECT_EQ(AttributeDefinition::FindByName(all[k]->GetName()), all[k]);
    }
}

TEST_F(DynamicAttributeTest, DestroyedDynamicNamesCanBeRegisteredAgain) {
    AttributeDefinition::RegisterDynamicAttribute("DynAgain", Util::FourCC(), ValueType::Int,
                                                  AccessMode::ReadWrite);
    AttributeDefinition::DestroyDynamicAttributes();
    EXPECT_EQ(AttributeDefinition::FindByName("DynAgain"), nullptr);
    // Static definitions are not touched.
    EXPECT_EQ(AttributeDefinition::FindByName("TestInt"), &AttrTest::IntAttr);

    // Registered with another type and access than before, so a leftover of the first definition
    // would show: the lookups below must report String, not Int.
    const AttributeDefinition* again = AttributeDefinition::RegisterDynamicAttribute(
        "DynAgain", Util::FourCC(), ValueType::String, AccessMode::ReadOnly);
    EXPECT_EQ(AttributeDefinition::FindByName("DynAgain"), again);
    EXPECT_EQ(again->GetValueType(), ValueType::String);
    // The id is a temporary and is gone before its definition is destroyed below.
    EXPECT_EQ(AttrId(Util::String("DynAgain")).GetValueType(), ValueType::String);
    // A second destroy pass finds the new list.
    AttributeDefinition::DestroyDynamicAttributes();
    EXPECT_EQ(AttributeDefinition::FindByName("DynAgain"), nullptr);
}

TEST_F(DynamicAttributeTest, ExitHandlerDestroysTheDynamicDefinitions) {
    AttributeDefinition::RegisterDynamicAttribute("DynAtExit", Util::FourCC(), ValueType::Int,
                                                  AccessMode::ReadWrite);
    Attr::AttrExitHandler* handler = nullptr;
    // Walks the linked list of exit handlers and picks the attribute one by its dynamic type.
    // There is no early stop, so with several matches the last would be used.
    for (Core::ExitHandler* h = Core::ExitHandler::GetFirst(); h != nullptr; h = h->GetNext()) {
        if (auto* attrHandler = dynamic_cast<Attr::AttrExitHandler*>(h)) {
            handler = attrHandler;
        }
    }
    ASSERT_NE(handler, nullptr);
    // Called directly instead of by ending the process, so the registry can be looked at
    // afterwards. The handler must drop the dynamic definitions only; TestInt is still found.
    handler->OnExit();
    EXPECT_EQ(AttributeDefinition::FindByName("DynAtExit"), nullptr);
    EXPECT_NE(AttributeDefinition::FindByName("TestInt"), nullptr);
}

TEST(AttributeDefinitionDeathTest, DynamicRegistrationFailures) {
    // A dynamic definition cannot take the name of a static one either, even with the same type
    // and access.
    EXPECT_EXIT(AttributeDefinition::RegisterDynamicAttribute("Version", Util::FourCC(), ValueType::String,
                                                              AccessMode::ReadWrite),
                ::testing::ExitedWithCode(3), "RegisterDynamicAttribute: attribute 'Version' already exists!");
    EXPECT_EXIT(
        {
            for (int k = 0; k < 2; ++k) {
                // The first pass succeeds and the second is fatal. Both happen in the child, so
                // DynTwice never enters the registry of the test process and no fixture is needed
                // to drop it.
                AttributeDefinition::RegisterDynamicAttribute("DynTwice", Util::FourCC(), ValueType::Int,
                                                              AccessMode::ReadWrite);
            }
        },
        ::testing::ExitedWithCode(3), "RegisterDynamicAttribute: attribute 'DynTwice' already exists!");
    // The cast lets any integer through as a type, so the check has to happen at run time; -1
    // covers a negative code. The name can be used three times because each attempt ends its own
    // child process.
    for (int code : {9, 17, -1}) {
        SCOPED_TRACE(code);
        EXPECT_EXIT(AttributeDefinition::RegisterDynamicAttribute("DynObject", Util::FourCC(),
                                                                  static_cast<ValueType>(code), AccessMode::ReadWrite),
                    ::testing::ExitedWithCode(3), "RegisterDynamicAttribute\\(\\): invalid value type!");
    }
}

// The child reports through its exit code, 0 when both the dynamic and the static name are gone
// and 1 otherwise, because the parent sees only how the child ended.
TEST(AttributeDefinitionDeathTest, DestroyRegistryForgetsEveryName) {
    // The teardown cannot be undone, so it runs in a child process.
    EXPECT_EXIT(
        {
            AttributeDefinition::RegisterDynamicAttribute("DynLast", Util::FourCC(), ValueType::Int,
                                                          AccessMode::ReadWrite);
            AttributeDefinition::DestroyRegistry();
            const bool gone = AttributeDefinition::FindByName("DynLast") == nullptr &&
                              AttributeDefinition::FindByName("Version") == nullptr;
            // Destroying twice is harmless.
            AttributeDefinition::DestroyRegistry();
            std::exit(gone ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AttrIdTest, IdsFromDefinitionsAndNamesAreTheSame) {
    // One id is made from the definition object and the other by looking up its name. They must be
    // equal and lead to the same definition, so the getters below read their answers from it, such
    // as the default of 7.
    const AttrId fromDefinition(AttrTest::SevenAttr);
    const AttrId fromName(Util::String("TestSeven"));
    EXPECT_EQ(fromDefinition, fromName);
    EXPECT_FALSE(fromDefinition != fromName);
    EXPECT_TRUE(fromName.IsValid());
    EXPECT_EQ(fromName.GetName(), Util::String("TestSeven"));
    EXPECT_EQ(fromName.GetFourCC(), Util::FourCC("TSEV"));
    EXPECT_EQ(fromName.GetValueType(), ValueType::Int);
    EXPECT_EQ(fromName.GetAccessMode(), AccessMode::ReadWrite);
    EXPECT_EQ(fromName.GetIntDefault(), 7);
    EXPECT_EQ(&fromName.GetDefinition(), &AttrTest::SevenAttr);

    EXPECT_FALSE(AttrId(AttrTest::BoolAttr).GetBoolDefault());
    EXPECT_EQ(AttrId(AttrTest::FloatAttr).GetFloatDefault(), 0.0f);
    EXPECT_EQ(AttrId(AttrTest::Float4Attr).GetFloat4Default(), Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST(AttrIdTest, NullIdIsInvalidAndEqualsNoAttribute) {
    // A default-constructed id refers to no definition. Two of them are equal, and the printer has
    // a text of its own for them, since there is no name to show.
    const AttrId null;
    EXPECT_FALSE(null.IsValid());
    EXPECT_EQ(null, AttrId());
    EXPECT_NE(null, AttrId(AttrTest::IntAttr));
    EXPECT_NE(null, AttrId(Attr::Version));
}

TEST(AttrIdTest, IdsFormAStrictOrderByIdentity) {
    const AttrId ids[] = {AttrTest::IntAttr, AttrTest::FloatAttr, AttrTest::StringAttr,
                          Attr::Version,     Attr::cid,           AttrId()};
    for (const AttrId& a : ids) {
        for (const AttrId& b : ids) {
            SCOPED_TRACE(::testing::PrintToString(a) + " vs " + ::testing::PrintToString(b));
            // Counts how many of less, greater and equal hold for a pair; a strict order allows
            // exactly one. For an id paired with itself only equality counts, giving 1. A sum of 0
            // would mean two ids that cannot be ordered, and 2 a contradiction. The loops cover
            // all 36 pairs, the null id included.
            const int relations = (a < b ? 1 : 0) + (b < a ? 1 : 0) + (a == b ? 1 : 0);
            EXPECT_EQ(relations, 1);
            EXPECT_EQ(a > b, b < a);
        }
    }
    // The order is the definitions' addresses, not their names; the null id comes first.
    const std::less<const AttributeDefinition*> byAddress;
    // Which of the two objects lies first in memory is not fixed, so the expected result is worked
    // out here instead of written down. std::less is used because the built-in comparison of
    // pointers to unrelated objects has no specified result.
    const bool intFirst = byAddress(&AttrTest::IntAttr, &AttrTest::FloatAttr);
    EXPECT_EQ(AttrId(AttrTest::IntAttr) < AttrId(AttrTest::FloatAttr), intFirst);
    EXPECT_TRUE(AttrId() < AttrId(AttrTest::IntAttr));
}

TEST(AttrIdDeathTest, UnregisteredNameIsFatal) {
    // The constructor does not hand back an invalid id for an unknown name but ends the process
    // with code 3. Code that is unsure of a name can ask FindByName first, which returns null.
    EXPECT_EXIT(AttrId(Util::String("NoSuchAttribute")), ::testing::ExitedWithCode(3),
                "AttrId::AttrId\\(\\): invalid attribute name 'NoSuchAttribute'");
    // Differs from the registered TestInt only in case, so ids follow the same case-sensitive
    // lookup as FindByName.
    EXPECT_EXIT(AttrId(Util::String("testint")), ::testing::ExitedWithCode(3), "invalid attribute name 'testint'");
}
