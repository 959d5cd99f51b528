/*
 * Guards the table of game attribute definitions against mistakes that would otherwise surface
 * only when data is loaded or saved. One test gathers the game and engine definitions and demands
 * unique names, unique codes and a working lookup by name. The other compares a hand-picked sample
 * with literal values, then walks the whole game table to check defaults and access modes by rule.
 */
#include "game/GameAttributes.h"

#include <gtest/gtest.h>

#include "attr/AttrId.h"
#include "attr/DbAttributes.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Guid.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Every static definition of the engine and the game layer: names and codes
// must be unique across all of them.
std::vector<const Attr::AttributeDefinition*> AllStaticDefinitions() {
    // The game table is copied whole through its pointer range, so new entries are covered at
    // once. The engine's definitions are listed by hand below, and a new one is checked only after
    // it is added there.
    std::vector<const Attr::AttributeDefinition*> all(Attr::kGameAttributes,
                                                      Attr::kGameAttributes + Attr::kGameAttributeCount);
    for (const Attr::AttributeDefinition* d :
         {&Attr::Version, &Attr::AttrName, &Attr::AttrType, &Attr::AttrReadWrite, &Attr::AttrDynamic, &Attr::name,
          &Attr::type, &Attr::cid, &Attr::notnull, &Attr::dflt_value, &Attr::pk, &Attr::seq, &Attr::unique,
          &Attr::seqno}) {
        all.push_back(d);
    }
    return all;
}

TEST(GameAttributesTest, NamesAndCodesAreUniqueAndRegistered) {
    // The count is fixed on purpose: adding or removing a game attribute fails here until the
    // number is changed too.
    EXPECT_EQ(Attr::kGameAttributeCount, 158);
    std::set<std::string> names;
    std::set<uint32_t> codes;
    for (const Attr::AttributeDefinition* d : AllStaticDefinitions()) {
        SCOPED_TRACE(d->GetName().AsCharPtr());
        // insert reports false in its second member when the value was already in the set, so the
        // later of two equal names is the one that fails, with its name in the trace.
        EXPECT_TRUE(names.insert(d->GetName().AsCharPtr()).second) << "name twice";
        EXPECT_TRUE(codes.insert(d->GetFourCC().AsUInt()).second) << "code twice";
        // The addresses are compared, so the lookup must return this very object and not another
        // with the same name.
        EXPECT_EQ(Attr::AttributeDefinition::FindByName(d->GetName()), d);
    }
}

TEST(GameAttributesTest, CodesTypesAccessAndDefaults) {
    using Type = Attr::ValueType;
    struct Case {
        // A reference, so the checks look at the static definition itself.
        const Attr::AttributeDefinition& definition;
        const char* name;
        const char* fourCC;
        Type type;
        bool readOnly;
    };
    // The codes are four characters long, with shorter ones filled up by underscores, as in "_ID_"
    // and "COW_". The literals are written out here so that a changed code or type in the table
    // cannot go unnoticed.
    const Case cases[] = {
        {Attr::Type, "_Type", "_TYP", Type::String, true},
        {Attr::Level, "_Level", "_LEV", Type::String, true},
        {Attr::Layers, "_Layers", "_LAY", Type::String, true},
        {Attr::ID, "_ID", "_ID_", Type::String, true},
        {Attr::Guid, "Guid", "GUID", Type::Guid, false},
        {Attr::Name, "Name", "NAME", Type::String, false},
        {Attr::Transform, "Transform", "TRAN", Type::Matrix44, false},
        {Attr::W2DGraphics, "W2DGraphics", "W2FX", Type::String, false},
        {Attr::W2DVisible, "W2DVisible", "W2VL", Type::Bool, false},
        {Attr::W2DInputSize, "W2DInputSize", "W2IS", Type::Float4, false},
        {Attr::W2DInputClickMask, "W2DInputClickMask", "W2IM", Type::String, false},
        {Attr::NormalSize, "NormalSize", "NOSI", Type::Float4, false},
        {Attr::CowardDistance, "CowardDistance", "COW_", Type::Int, false},
        {Attr::W2DItemRotation, "W2DItemRotation", "WIRT", Type::Float, false},
        {Attr::CategoryInstanceTable, "CategoryInstanceTable", "CAIT", Type::String, false},
        {Attr::IsVirtualCategory, "IsVirtualCategory", "ISVC", Type::Bool, false},
        {Attr::TimeSourceTime, "TimeSourceTime", "TIST", Type::Float, false},
        {Attr::TimeSourceFrameId, "TimeSourceFrameId", "TFID", Type::Int, false},
        {Attr::StatementBlockGUID, "StatementBlockGUID", "STBI", Type::Guid, false},
        {Attr::ConditionContent, "ConditionContent", "COCO", Type::String, false},
        {Attr::TestBoolAttr, "TestBoolAttr", "TBOL", Type::Bool, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.definition.GetName(), Util::String(c.name));
        EXPECT_EQ(c.definition.GetFourCC(), Util::FourCC::FromString(c.fourCC));
        EXPECT_EQ(c.definition.GetValueType(), c.type);
        EXPECT_EQ(c.definition.GetAccessMode(), c.readOnly ? Attr::AccessMode::ReadOnly : Attr::AccessMode::ReadWrite);
    }
    // Every default is the zero of its type (identity for a matrix), except
    // a clock's speed, which runs at real time.
    EXPECT_EQ(Attr::TimeSourceFactor.GetDefaultValue().GetFloat(), 1.0f);
    for (int i = 0; i < Attr::kGameAttributeCount; i++) {
        const Attr::AttributeDefinition& d = *Attr::kGameAttributes[i];
        SCOPED_TRACE(d.GetName().AsCharPtr());
        // The exception is recognised by its address; its default of 1 was checked just above.
        if (&d == &Attr::TimeSourceFactor) {
            continue;
        }
        const Util::Variant& v = d.GetDefaultValue();
        // Each type needs its own getter and its own idea of zero. A definition of a type not
        // listed here fails in the default branch, so a newly used type needs a case of its own.
        switch (d.GetValueType()) {
        case Type::Int: EXPECT_EQ(v.GetInt(), 0); break;
        case Type::Float: EXPECT_EQ(v.GetFloat(), 0.0f); break;
        case Type::Bool: EXPECT_FALSE(v.GetBool()); break;
        case Type::String: EXPECT_TRUE(v.GetString().IsEmpty()); break;
        // An unset guid is recognised by being invalid.
        case Type::Guid: EXPECT_FALSE(v.GetGuid().IsValid()); break;
        case Type::Float4: EXPECT_EQ(v.GetFloat4(), Math::float4(0.0f, 0.0f, 0.0f, 0.0f)); break;
        case Type::Matrix44: EXPECT_TRUE(v.GetMatrix44().isidentity()); break;
        default: ADD_FAILURE() << "unexpected type"; break;
        }
        const bool underscored = d.GetName().AsCharPtr()[0] == '_';
        // The comparison works both ways: "_Level" has to be read-only, and "Guid", without the
        // underscore, must not be.
        EXPECT_EQ(d.GetAccessMode() == Attr::AccessMode::ReadOnly, underscored);
    }
}

} // namespace
