/*
 * Checks how an AttributeTable finds rows by cell value and how it copies rows, within itself and
 * from another table. The search tests put their queries to one four-row fixture and compare the
 * full index list, the first-hit list and the single index, so that these forms agree on order and
 * on the no-match result. The copy tests change source and target around the copy to show that
 * values travel while row state does not. Some reset the modified state first, because freshly
 * built rows and columns would otherwise fill the lists of new ones.
 */
#include "attr/AttributeTable.h"

#include "AttrPrinters.h"
#include "TableHelpers.h"
#include "TestAttributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Attr::Attribute;
using Attr::AttributeTable;
using AttrTest::MakeTable;
using AttrTest::ToVector;

namespace {

// The two differ in their last byte alone, so a guid comparison that stopped early would confuse
// row 0 with rows 1 and 3.
const Util::Guid kGuidA = Util::Guid::FromStringStatic("00112233-4455-6677-8899-aabbccddeeff");
const Util::Guid kGuidB = Util::Guid::FromStringStatic("00112233-4455-6677-8899-aabbccddee00");

// Rows 0 to 3 of every searchable type; row 3 repeats row 1 apart from the float.
Ptr<AttributeTable> MakeSearchTable() {
    // The matrix column is not written below, so its cells keep the identity default. That is the
    // exact value the matrix query asks for, which shows that the refusal comes from the type and
    // not from a differing value.
    Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr, AttrTest::FloatAttr, AttrTest::BoolAttr,
                                           AttrTest::Float4Attr, AttrTest::StringAttr, AttrTest::BlobAttr,
                                           AttrTest::GuidAttr, AttrTest::Matrix44Attr});
    struct Row {
        int i;
        float f;
        bool b;
        Math::float4 v;
        const char* s;
        const char* blob;
        Util::Guid g;
    };
    // The values cover comparison edges: minus zero and NaN for floats, Apple against apple for
    // case, ab against abc for blob length. Row 2 holds the empty string, the empty blob and the
    // nil guid.
    const Row rows[] = {
        {1, 0.5f, false, Math::float4(1, 2, 3, 4), "Apple", "ab", kGuidA},
        {2, -0.0f, true, Math::float4(1, 2, 3, 5), "apple", "abc", kGuidB},
        {3, std::numeric_limits<float>::quiet_NaN(), false, Math::float4(0, 0, 0, 0), "", "", Util::Guid()},
        {2, 7.0f, true, Math::float4(1, 2, 3, 5), "apple", "abc", kGuidB},
    };
    for (const Row& r : rows) {
        const int row = table->AddRow();
        table->SetInt(AttrTest::IntAttr, row, r.i);
        table->SetFloat(AttrTest::FloatAttr, row, r.f);
        table->SetBool(AttrTest::BoolAttr, row, r.b);
        table->SetFloat4(AttrTest::Float4Attr, row, r.v);
        table->SetString(AttrTest::StringAttr, row, r.s);
        // Setting a blob without data would leave the cell as it is, so row 2 simply keeps the
        // column's empty default.
        if (r.blob[0] != 0) {
            table->SetBlob(AttrTest::BlobAttr, row, Util::Blob(r.blob, static_cast<int>(std::strlen(r.blob))));
        }
        table->SetGuid(AttrTest::GuidAttr, row, r.g);
    }
    return table;
}

} // namespace

TEST(AttributeTableSearchTest, CellsMatchByTheColumnsType) {
    struct Case {
        const char* name;
        Attribute attr;
        // Ascending row indices; the first one doubles as the answer expected from the first-hit
        // searches.
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"int", Attribute(AttrTest::IntAttr, 2), {1, 3}},
        {"int, none", Attribute(AttrTest::IntAttr, 9), {}},
        {"float", Attribute(AttrTest::FloatAttr, 0.5f), {0}},
        {"float zero finds minus zero", Attribute(AttrTest::FloatAttr, 0.0f), {1}},
        {"float NaN matches nothing", Attribute(AttrTest::FloatAttr, std::numeric_limits<float>::quiet_NaN()), {}},
        {"bool", Attribute(AttrTest::BoolAttr, false), {0, 2}},
        {"float4", Attribute(AttrTest::Float4Attr, Math::float4(1, 2, 3, 5)), {1, 3}},
        {"float4 differs in w", Attribute(AttrTest::Float4Attr, Math::float4(1, 2, 3, 6)), {}},
        {"string is case-sensitive", Attribute(AttrTest::StringAttr, "apple"), {1, 3}},
        {"empty string", Attribute(AttrTest::StringAttr, ""), {2}},
        {"blob", Attribute(AttrTest::BlobAttr, Util::Blob("abc", 3)), {1, 3}},
        {"blob prefix is not equal", Attribute(AttrTest::BlobAttr, Util::Blob("a", 1)), {}},
        {"empty blob", Attribute(AttrTest::BlobAttr, Util::Blob()), {2}},
        {"guid", Attribute(AttrTest::GuidAttr, kGuidA), {0}},
        {"nil guid", Attribute(AttrTest::GuidAttr, Util::Guid()), {2}},
        // Matrices are not searchable, not even for the exact value.
        {"matrix", Attribute(AttrTest::Matrix44Attr, Math::matrix44::identity()), {}},
    };
    Ptr<AttributeTable> table = MakeSearchTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToVector(table->FindRowIndicesByAttr(c.attr, false)), c.rows);
        // A first-hit search returns a list of at most one index, the lowest. For int 2 the full
        // result {1, 3} shrinks to {1}, and an empty result stays empty.
        const std::vector<int> first = c.rows.empty() ? std::vector<int>{} : std::vector<int>{c.rows[0]};
        EXPECT_EQ(ToVector(table->FindRowIndicesByAttr(c.attr, true)), first);
        EXPECT_EQ(table->FindRowIndexByAttr(c.attr), c.rows.empty() ? -1 : c.rows[0]);
        // The list form with one attribute agrees.
        EXPECT_EQ(ToVector(table->FindRowIndicesByAttrs(Util::Array<Attribute>{c.attr}, false)), c.rows);
    }
}

// The attributes of a list are combined with a logical and. In the narrowed case int 2 leaves rows
// 1 and 3, and float 7.0 then rules out row 1, whose float is minus zero.
TEST(AttributeTableSearchTest, EveryAttributeOfAListMustMatch) {
    struct Case {
        const char* name;
        Util::Array<Attribute> attrs;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"empty list matches every row", {}, {0, 1, 2, 3}},
        {"two that hold together",
         {Attribute(AttrTest::IntAttr, 2), Attribute(AttrTest::StringAttr, "apple")}, {1, 3}},
        {"narrowed by a third", {Attribute(AttrTest::IntAttr, 2), Attribute(AttrTest::FloatAttr, 7.0f)}, {3}},
        {"one mismatch", {Attribute(AttrTest::IntAttr, 1), Attribute(AttrTest::StringAttr, "apple")}, {}},
        {"a matrix in the list", {Attribute(AttrTest::IntAttr, 2),
                                  Attribute(AttrTest::Matrix44Attr, Math::matrix44::identity())}, {}},
    };
    Ptr<AttributeTable> table = MakeSearchTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToVector(table->FindRowIndicesByAttrs(c.attrs, false)), c.rows);
        EXPECT_EQ(table->FindRowIndexByAttrs(c.attrs), c.rows.empty() ? -1 : c.rows[0]);
    }
}

TEST(AttributeTableSearchTest, SkipsRowsDeletedWhileTracking) {
    Ptr<AttributeTable> table = MakeSearchTable();
    const Attribute two(AttrTest::IntAttr, 2);
    // Tracking is on in a new table, so this flags row 1 as deleted. The row keeps its slot and
    // the later rows keep their indices: row 3 is still found as 3.
    table->DeleteRow(1);
    EXPECT_EQ(ToVector(table->FindRowIndicesByAttr(two, false)), std::vector<int>{3});
    EXPECT_EQ(table->FindRowIndexByAttr(two), 3);
    EXPECT_EQ(ToVector(table->FindRowIndicesByAttrs({}, false)), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(ToVector(table->FindRowIndicesByAttrs({}, true)), std::vector<int>{0});

    // A row deleted without tracking is not flagged, so it is still found.
    table->SetTrackModifications(false);
    table->DeleteRow(3);
    EXPECT_EQ(ToVector(table->FindRowIndicesByAttr(two, false)), std::vector<int>{3});

    // Resetting the modified state brings deleted rows back.
    table->ResetModifiedState();
    EXPECT_EQ(ToVector(table->FindRowIndicesByAttr(two, false)), (std::vector<int>{1, 3}));
}

TEST(AttributeTableSearchTest, EmptyTableFindsNothing) {
    Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr});
    // Zero is the default of an int cell, so one stray row would show up here as a hit.
    EXPECT_TRUE(table->FindRowIndicesByAttr(Attribute(AttrTest::IntAttr, 0), false).IsEmpty());
    EXPECT_TRUE(table->FindRowIndicesByAttrs({}, false).IsEmpty());
    EXPECT_EQ(table->FindRowIndexByAttrs({}), -1);
}

TEST(AttributeTableCopyTest, CopyRowAppendsAnIndependentCopy) {
    Ptr<AttributeTable> table = MakeSearchTable();
    const Math::matrix44 m = Math::matrix44::translation(1, 2, 3);
    table->SetMatrix44(AttrTest::Matrix44Attr, 1, m);
    int owner = 0;
    table->SetRowUserData(1, &owner);
    table->DeleteRow(1);
    // The reset drops the deleted flag of row 1 and forgets that the fixture's rows are new, so
    // the new-row list checked below can hold just the copy.
    table->ResetModifiedState();
    // Deleted once more, so the copy is taken from a row whose flag is set; its cells stay
    // readable.
    table->DeleteRow(1);

    const int copy = table->CopyRow(1);
    EXPECT_EQ(copy, 4);
    EXPECT_EQ(table->GetInt(AttrTest::IntAttr, copy), 2);
    // Minus zero compares equal to zero, so the sign bit has to be checked to see that the float
    // was copied exactly.
    EXPECT_TRUE(std::signbit(table->GetFloat(AttrTest::FloatAttr, copy)));
    EXPECT_TRUE(table->GetBool(AttrTest::BoolAttr, copy));
    EXPECT_EQ(table->GetFloat4(AttrTest::Float4Attr, copy), Math::float4(1, 2, 3, 5));
    EXPECT_EQ(table->GetString(AttrTest::StringAttr, copy), Util::String("apple"));
    EXPECT_EQ(table->GetBlob(AttrTest::BlobAttr, copy), Util::Blob("abc", 3));
    EXPECT_EQ(table->GetGuid(AttrTest::GuidAttr, copy), kGuidB);
    EXPECT_EQ(table->GetMatrix44(AttrTest::Matrix44Attr, copy), m);
    // Neither the user data nor the deleted flag travels.
    EXPECT_EQ(table->GetRowUserData(copy), nullptr);
    EXPECT_FALSE(table->IsRowDeleted(copy));
    EXPECT_EQ(ToVector(table->GetNewRowIndices()), std::vector<int>{4});

    // String cells hold pointers, so a copy that shared the pointer would fail one of these
    // checks. Both directions are tried: writing the copy and then the source.
    table->SetString(AttrTest::StringAttr, copy, "changed");
    EXPECT_EQ(table->GetString(AttrTest::StringAttr, 1), Util::String("apple"));
    table->SetString(AttrTest::StringAttr, 1, "source changed");
    EXPECT_EQ(table->GetString(AttrTest::StringAttr, copy), Util::String("changed"));
}

TEST(AttributeTableCopyTest, CopyExtRowCopiesTheSharedColumns) {
    Ptr<AttributeTable> source = MakeSearchTable();
    Ptr<AttributeTable> target = MakeTable({AttrTest::SevenAttr, AttrTest::StringAttr});
    // Without this the target's own two columns would still be listed as new and hide whether the
    // copy added one.
    target->ResetModifiedState();

    // With false as the third argument, source columns unknown to the target are skipped. No
    // target row is given, so a row is appended, and in the empty table it gets index 0.
    EXPECT_EQ(target->CopyExtRow(*source, 0, false), 0);
    EXPECT_EQ(target->GetNumColumns(), 2);
    EXPECT_EQ(target->GetString(AttrTest::StringAttr, 0), Util::String("Apple"));
    EXPECT_EQ(target->GetInt(AttrTest::SevenAttr, 0), 7);  // not in the source: its default stays
    EXPECT_TRUE(target->GetNewColumnIndices().IsEmpty());

    // Into an existing row: the target's own columns keep their values.
    target->SetInt(AttrTest::SevenAttr, 0, 70);
    // The last argument names the row to write. Source row 2 holds an empty string, which must
    // replace Apple rather than be taken for nothing to copy.
    EXPECT_EQ(target->CopyExtRow(*source, 2, false, 0), 0);
    EXPECT_EQ(target->GetNumRows(), 1);
    EXPECT_EQ(target->GetString(AttrTest::StringAttr, 0), Util::String(""));
    EXPECT_EQ(target->GetInt(AttrTest::SevenAttr, 0), 70);
}

TEST(AttributeTableCopyTest, CopyExtRowCanAddTheMissingColumns) {
    Ptr<AttributeTable> source = MakeSearchTable();
    const Math::matrix44 m = Math::matrix44::scaling(2, 3, 4);
    source->SetMatrix44(AttrTest::Matrix44Attr, 1, m);
    Ptr<AttributeTable> target = MakeTable({AttrTest::SevenAttr, AttrTest::StringAttr});
    target->AddRow();
    target->AddRow();
    target->ResetModifiedState();

    const int row = target->CopyExtRow(*source, 1, true);
    EXPECT_EQ(row, 2);
    // The source has eight columns and shares the string column, so seven are added to the
    // target's two.
    EXPECT_EQ(target->GetNumColumns(), 2 + 7);
    // Every source column but the shared one is new, in the source's order.
    EXPECT_EQ(ToVector(target->GetNewColumnIndices()), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(target->GetColumnAttrId(2), Attr::AttrId(AttrTest::IntAttr));
    EXPECT_EQ(target->GetInt(AttrTest::IntAttr, row), 2);
    EXPECT_TRUE(target->GetBool(AttrTest::BoolAttr, row));
    EXPECT_EQ(target->GetFloat4(AttrTest::Float4Attr, row), Math::float4(1, 2, 3, 5));
    EXPECT_EQ(target->GetString(AttrTest::StringAttr, row), Util::String("apple"));
    EXPECT_EQ(target->GetBlob(AttrTest::BlobAttr, row), Util::Blob("abc", 3));
    EXPECT_EQ(target->GetGuid(AttrTest::GuidAttr, row), kGuidB);
    EXPECT_EQ(target->GetMatrix44(AttrTest::Matrix44Attr, row), m);
    EXPECT_EQ(target->GetInt(AttrTest::SevenAttr, row), 7);
    // The rows that were there get the new columns' defaults.
    EXPECT_EQ(target->GetInt(AttrTest::IntAttr, 0), 0);
    EXPECT_EQ(target->GetBlob(AttrTest::BlobAttr, 1).Size(), 0);
    // Adding columns writes defaults into rows 0 and 1 as well, yet those count as modified and
    // not as new.
    EXPECT_EQ(ToVector(target->GetNewRowIndices()), std::vector<int>{2});
}

TEST(AttributeTableCopyTest, CopyExtRowInsideAColumnBatchWritesTheNewColumnsCells) {
    Ptr<AttributeTable> source = MakeSearchTable();
    Ptr<AttributeTable> target = MakeTable({AttrTest::SevenAttr});
    target->AddRow();
    target->SetInt(AttrTest::SevenAttr, 0, 70);

    target->BeginAddColumns();
    target->AddColumn(AttrTest::LabelAttr, true);  // waits in the batch, not in the source
    // The source's columns join the open batch and have no cells yet, so the values copied for
    // them have to survive until EndAddColumns lays the rows out.
    const int row = target->CopyExtRow(*source, 1, true);
    target->AddColumn(AttrTest::IntTwinAttr, true);
    // Counts the target's own column, the label, the eight from the source and the twin: 11 in
    // all.
    EXPECT_EQ(target->EndAddColumns(), 1 + 1 + 8 + 1);

    EXPECT_EQ(target->GetString(AttrTest::StringAttr, row), Util::String("apple"));
    EXPECT_EQ(target->GetInt(AttrTest::IntAttr, row), 2);
    EXPECT_EQ(target->GetGuid(AttrTest::GuidAttr, row), kGuidB);
    EXPECT_EQ(target->GetInt(AttrTest::SevenAttr, row), 7);
    EXPECT_EQ(target->GetInt(AttrTest::SevenAttr, 0), 70);
    EXPECT_EQ(target->GetString(AttrTest::LabelAttr, 0), Util::String("dflt"));
    EXPECT_EQ(target->GetString(AttrTest::LabelAttr, row), Util::String("dflt"));
    EXPECT_EQ(target->GetInt(AttrTest::IntTwinAttr, row), 0);
    EXPECT_EQ(target->GetString(AttrTest::StringAttr, 0), Util::String(""));

    // A column waiting in the source's open batch has no cells to copy yet.
    source->BeginAddColumns();
    source->AddColumn(AttrTest::LabelAttr, true);
    Ptr<AttributeTable> fresh = MakeTable({AttrTest::IntAttr});
    // The label column is added to the fresh table all the same, but its cell takes the default,
    // because the source has no storage for it until its batch ends.
    const int freshRow = fresh->CopyExtRow(*source, 1, true);
    source->EndAddColumns();
    EXPECT_EQ(fresh->GetInt(AttrTest::IntAttr, freshRow), 2);
    EXPECT_EQ(fresh->GetString(AttrTest::LabelAttr, freshRow), Util::String("dflt"));
}
