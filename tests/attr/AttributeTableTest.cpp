/*
 * Exercises an AttributeTable's row layout, storage growth, access by index, id, attribute or
 * variant, and the marks that writes leave on rows and columns. Tests build a table through
 * MakeTable, and those about marks reset the modified state for a quiet baseline before they act
 * and compare the index lists. String, blob and guid cells hold pointers to objects, so many
 * checks ask when such an object comes into being, whether its address stays and what becomes of
 * it when the table ends. Death tests cover types and variants that no cell can take.
 */
#include "attr/AttributeTable.h"

#include "AttrPrinters.h"
#include "TableHelpers.h"
#include "TestAttributes.h"
#include "foundation/core/Factory.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using Attr::Attribute;
using Attr::AttributeTable;
using Attr::AttrId;
using Attr::ValueType;
using AttrTest::MakeTable;
using AttrTest::ToVector;

namespace {

// Strings, blobs and guids take one pointer per cell, so sizes and offsets depend on the platform.
// With 8-byte pointers the pitch of int, float4 and string is 4 + 16 + 8 = 28.
constexpr int kPointerBytes = static_cast<int>(sizeof(void*));

// Measures from the first cell of row 0 to the cell of the given column in that row. The table
// must already have a row, since both addresses come from row 0.
int CellOffset(const AttributeTable& table, int col) {
    return static_cast<int>(static_cast<const unsigned char*>(table.GetValuePtr(col, 0)) -
                            static_cast<const unsigned char*>(table.GetValuePtr(0, 0)));
}

// The order fixes the column indices used as plain numbers further down, such as 3 for the string
// and 7 for the bool. With 8-byte pointers the offsets are 0, 4, 20, 84, 92, 100, 108 and 112, so
// a new column belongs at the end.
Ptr<AttributeTable> MakeAllTypesTable() {
    // Int first, so the float4, matrix and pointer cells sit at offsets that
    // are only 4-byte aligned.
    return MakeTable({AttrTest::IntAttr, AttrTest::Float4Attr, AttrTest::Matrix44Attr, AttrTest::StringAttr,
                      AttrTest::BlobAttr, AttrTest::GuidAttr, AttrTest::FloatAttr, AttrTest::BoolAttr});
}

const Util::Guid kGuid = Util::Guid::FromStringStatic("00112233-4455-6677-8899-aabbccddeeff");

} // namespace

TEST(AttributeTableTest, IsRegisteredWithTheClassRegistry) {
    Ptr<Core::RefCounted> byName = Core::Factory::Instance()->Create("Attr::AttributeTable");
    Ptr<Core::RefCounted> byCode = Core::Factory::Instance()->Create(Util::FourCC("ATTT"));
    EXPECT_TRUE(byName->IsInstanceOf(AttributeTable::RTTI));
    EXPECT_TRUE(byCode->IsInstanceOf(AttributeTable::RTTI));
    const Ptr<AttributeTable> table = byName.Cast<AttributeTable>();
    EXPECT_EQ(table->GetNumColumns(), 0);
    EXPECT_EQ(table->GetNumRows(), 0);
    // A factory-made table starts empty, with tracking already on; tests that add and delete rows
    // without switching it on rely on that.
    EXPECT_TRUE(table->GetTrackModifications());
    EXPECT_FALSE(table->IsModified());
}

TEST(AttributeTableTest, CellsLieBackToBackInColumnOrder) {
    struct Case {
        ValueType type;
        int sizeBytes;
    };
    // Bools take a full word like int and float, which keeps every cell on a 4-byte boundary.
    const Case sizes[] = {{ValueType::Int, 4},      {ValueType::Float, 4},          {ValueType::Bool, 4},
                          {ValueType::Float4, 16},  {ValueType::Matrix44, 64},      {ValueType::String, kPointerBytes},
                          {ValueType::Blob, kPointerBytes}, {ValueType::Guid, kPointerBytes}};
    for (const Case& c : sizes) {
        EXPECT_EQ(AttributeTable::GetValueTypeSize(c.type), c.sizeBytes);
    }

    // Int, float4, string: offsets 0, 4 and 20; the pitch counts a pointer.
    Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr, AttrTest::Float4Attr, AttrTest::StringAttr});
    table->AddRow();
    table->AddRow();
    EXPECT_EQ(table->GetRowPitch(), 20 + kPointerBytes);
    EXPECT_EQ(CellOffset(*table, 1), 4);
    EXPECT_EQ(CellOffset(*table, 2), 20);
    // The same cell one row further down lies exactly one pitch away, so rows have no gap that the
    // pitch does not count.
    EXPECT_EQ(static_cast<const unsigned char*>(table->GetValuePtr(0, 1)) -
                  static_cast<const unsigned char*>(table->GetValuePtr(0, 0)),
              table->GetRowPitch());

    // A column added later goes behind the others; their offsets stay.
    table->AddColumn(AttrTest::Matrix44Attr, true);
    EXPECT_EQ(CellOffset(*table, 1), 4);
    EXPECT_EQ(CellOffset(*table, 3), 20 + kPointerBytes);
    // The added matrix grows the pitch by its 64 bytes, from 28 to 92 with 8-byte pointers.
    EXPECT_EQ(table->GetRowPitch(), 20 + kPointerBytes + 64);
}

TEST(AttributeTableTest, RowCapacityDoublesFromTen) {
    Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr});
    EXPECT_EQ(table->GetRowCapacity(), 0);
    // Pairs of row count and expected capacity. The first row allocates ten, row 11 no longer fits
    // and doubles that to 20, and row 21 doubles it again to 40.
    const int expectedAfter[][2] = {{1, 10}, {10, 10}, {11, 20}, {20, 20}, {21, 40}};
    int rows = 0;
    for (const auto& step : expectedAfter) {
        while (rows < step[0]) {
            EXPECT_EQ(table->AddRow(), rows);
            table->SetInt(AttrTest::IntAttr, rows, rows * 3);
            rows++;
        }
        EXPECT_EQ(table->GetRowCapacity(), step[1]) << "after " << step[0] << " rows";
    }
    // Read after both regrowths, so values written to the earlier buffers must have been moved
    // along.
    for (int row = 0; row < rows; row++) {
        EXPECT_EQ(table->GetInt(0, row), row * 3);
    }
}

TEST(AttributeTableTest, AddingAColumnKeepsTheRowsAndFillsItsDefault) {
    Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr, AttrTest::StringAttr});
    for (int row = 0; row < 3; row++) {
        table->AddRow();
        table->SetInt(0, row, row + 1);
        table->SetString(1, row, Util::String::FromInt(row + 1));
    }
    table->AddColumn(AttrTest::SevenAttr, true);
    table->AddColumn(AttrTest::LabelAttr, true);
    // Laid out again for exactly the rows there are.
    EXPECT_EQ(table->GetRowCapacity(), 3);
    for (int row = 0; row < 3; row++) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table->GetInt(AttrTest::IntAttr, row), row + 1);
        EXPECT_EQ(table->GetString(AttrTest::StringAttr, row), Util::String::FromInt(row + 1));
        EXPECT_EQ(table->GetInt(AttrTest::SevenAttr, row), 7);
        EXPECT_EQ(table->GetString(AttrTest::LabelAttr, row), Util::String("dflt"));
    }
    EXPECT_EQ(table->AddRow(), 3);
    // Doubling starts from the tight capacity, so the fourth row takes 3 to 6; the ten applies to
    // a table without storage.
    EXPECT_EQ(table->GetRowCapacity(), 6);
    EXPECT_EQ(table->GetInt(AttrTest::SevenAttr, 3), 7);
}

TEST(AttributeTableTest, NewRowsHoldTheDefinitionsDefaults) {
    Ptr<AttributeTable> table = MakeAllTypesTable();
    table->AddColumn(AttrTest::SevenAttr, true);
    table->AddColumn(AttrTest::LabelAttr, true);
    // The row is added after the last column, so its cells take their defaults as a new row and
    // not through the filling of a new column.
    const int row = table->AddRow();
    EXPECT_EQ(table->GetInt(AttrTest::IntAttr, row), 0);
    EXPECT_EQ(table->GetFloat(AttrTest::FloatAttr, row), 0.0f);
    EXPECT_FALSE(table->GetBool(AttrTest::BoolAttr, row));
    EXPECT_EQ(table->GetFloat4(AttrTest::Float4Attr, row), Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(table->GetMatrix44(AttrTest::Matrix44Attr, row).isidentity());
    EXPECT_EQ(table->GetString(AttrTest::StringAttr, row), Util::String(""));
    EXPECT_EQ(table->GetBlob(AttrTest::BlobAttr, row).Size(), 0);
    EXPECT_FALSE(table->GetGuid(AttrTest::GuidAttr, row).IsValid());
    EXPECT_EQ(table->GetInt(AttrTest::SevenAttr, row), 7);
    EXPECT_EQ(table->GetString(AttrTest::LabelAttr, row), Util::String("dflt"));
}

TEST(AttributeTableTest, EveryValueTypeRoundTrips) {
    Ptr<AttributeTable> table = MakeAllTypesTable();
    const Math::matrix44 m = Math::matrix44::translation(4.0f, 5.0f, 6.0f);
    const Math::float4 v(1.5f, -2.0f, 3.25f, 4.0f);
    const Util::Blob blob("\x01\x02\x03", 3);
    const Util::String longText("a text too long for the local buffer of a string");

    // Row 0 by column index, row 1 by attribute id, row 2 by attributes,
    // row 3 by variants; each row must read back the same both ways.
    for (int row = 0; row < 4; row++) {
        table->AddRow();
    }
    // These numbers follow the column order of MakeAllTypesTable, not the order of the value
    // types.
    table->SetInt(0, 0, -7);
    table->SetFloat4(1, 0, v);
    table->SetMatrix44(2, 0, m);
    table->SetString(3, 0, longText);
    table->SetBlob(4, 0, blob);
    table->SetGuid(5, 0, kGuid);
    table->SetFloat(6, 0, 0.25f);
    table->SetBool(7, 0, true);

    table->SetInt(AttrTest::IntAttr, 1, -7);
    table->SetFloat4(AttrTest::Float4Attr, 1, v);
    table->SetMatrix44(AttrTest::Matrix44Attr, 1, m);
    table->SetString(AttrTest::StringAttr, 1, longText);
    table->SetBlob(AttrTest::BlobAttr, 1, blob);
    table->SetGuid(AttrTest::GuidAttr, 1, kGuid);
    table->SetFloat(AttrTest::FloatAttr, 1, 0.25f);
    table->SetBool(AttrTest::BoolAttr, 1, true);

    const Attribute attrs[] = {
        Attribute(AttrTest::IntAttr, -7),      Attribute(AttrTest::Float4Attr, v),
        Attribute(AttrTest::Matrix44Attr, m),  Attribute(AttrTest::StringAttr, longText),
        Attribute(AttrTest::BlobAttr, blob),   Attribute(AttrTest::GuidAttr, kGuid),
        Attribute(AttrTest::FloatAttr, 0.25f), Attribute(AttrTest::BoolAttr, true),
    };
    for (const Attribute& attr : attrs) {
        table->SetAttr(attr, 2);
        table->SetVariant(attr.GetAttrId(), 3, attr.GetValue());
    }

    for (int row = 0; row < 4; row++) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table->GetInt(0, row), -7);
        EXPECT_EQ(table->GetInt(AttrTest::IntAttr, row), -7);
        EXPECT_EQ(table->GetFloat4(1, row), v);
        EXPECT_EQ(table->GetFloat4(AttrTest::Float4Attr, row), v);
        EXPECT_EQ(table->GetMatrix44(2, row), m);
        EXPECT_EQ(table->GetMatrix44(AttrTest::Matrix44Attr, row), m);
        EXPECT_EQ(table->GetString(3, row), longText);
        EXPECT_EQ(table->GetString(AttrTest::StringAttr, row), longText);
        EXPECT_EQ(table->GetBlob(4, row), blob);
        EXPECT_EQ(table->GetBlob(AttrTest::BlobAttr, row), blob);
        EXPECT_EQ(table->GetGuid(5, row), kGuid);
        EXPECT_EQ(table->GetGuid(AttrTest::GuidAttr, row), kGuid);
        EXPECT_EQ(table->GetFloat(6, row), 0.25f);
        EXPECT_EQ(table->GetFloat(AttrTest::FloatAttr, row), 0.25f);
        EXPECT_TRUE(table->GetBool(7, row));
        EXPECT_TRUE(table->GetBool(AttrTest::BoolAttr, row));
    }

    // The object cells are assigned into, not replaced.
    const Util::String* cell = &table->GetString(3, 0);
    table->SetString(3, 0, "short");
    EXPECT_EQ(&table->GetString(3, 0), cell);
    EXPECT_EQ(*cell, Util::String("short"));
    // Bools are stored as 0 or 1.
    int32_t stored = 0;
    std::memcpy(&stored, table->GetValuePtr(7, 0), sizeof(stored));
    EXPECT_EQ(stored, 1);
}

namespace {

// Object columns whose defaults are not the empty value, so that a cell
// reading its column's default cannot pass for an empty one.
const Util::Guid kDefaultGuid = Util::Guid::FromStringStatic("0f0e0d0c-0b0a-0908-0706-050403020100");
const Attr::AttributeDefinition BlobWithDefault("TestBlobWithDefault", Util::FourCC("TBWD"),
                                                Attr::AccessMode::ReadWrite, Util::Blob("abc", 3));
const Attr::AttributeDefinition GuidWithDefault("TestGuidWithDefault", Util::FourCC("TGWD"),
                                                Attr::AccessMode::ReadWrite, kDefaultGuid);

// Reads the object address kept in a string, blob or guid cell. The bytes are copied with memcpy
// because a cell may sit at an offset that is only 4-byte aligned, where reading a pointer
// directly is undefined behaviour. With 8-byte pointers, using it on an int, float or bool cell
// would read past that cell.
void* StoredPointer(const AttributeTable& table, int col, int row) {
    void* pointer = nullptr;
    std::memcpy(&pointer, table.GetValuePtr(col, row), sizeof(pointer));
    return pointer;
}

} // namespace

// String, blob and guid cells hold nothing until a value is set; until then
// every read, search, copy and print sees the column's default.
TEST(AttributeTableTest, UnsetObjectCellsReadAsTheColumnDefault) {
    // The leading int puts the first object cell at offset 4, off an 8-byte boundary.
    Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr, AttrTest::LabelAttr, BlobWithDefault, GuidWithDefault});
    for (int row = 0; row < 3; row++) {
        table->SetInt(0, table->AddRow(), row);
    }
    // Row 0 gets values of its own while rows 1 and 2 stay unset, so the later checks have both
    // kinds side by side.
    table->SetString(1, 0, "set");
    table->SetBlob(2, 0, Util::Blob("xy", 2));
    table->SetGuid(3, 0, kGuid);
    // A blob without data leaves an unset cell at its default, as it leaves a set one.
    table->SetBlob(2, 1, Util::Blob());
    for (int row = 1; row < 3; row++) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table->GetString(1, row), Util::String("dflt"));
        EXPECT_EQ(table->GetBlob(2, row), Util::Blob("abc", 3));
        EXPECT_EQ(table->GetGuid(3, row), kDefaultGuid);
    }
    // Setting one cell writes nothing through to the default the others read.
    EXPECT_EQ(table->GetString(1, 0), Util::String("set"));
    EXPECT_EQ(table->GetBlob(2, 0), Util::Blob("xy", 2));
    EXPECT_EQ(table->GetGuid(3, 0), kGuid);
    EXPECT_EQ(AttrId(AttrTest::LabelAttr).GetDefaultValue().GetString(), Util::String("dflt"));

    // All three columns are matched by their defaults in one query. Row 0 drops out through its
    // set values, which leaves rows 1 and 2 although no value was set in their cells.
    const Util::Array<int> byDefault = table->FindRowIndicesByAttrs(
        {Attribute(AttrTest::LabelAttr, "dflt"), Attribute(BlobWithDefault, Util::Blob("abc", 3)),
         Attribute(GuidWithDefault, kDefaultGuid)},
        false);
    EXPECT_EQ(ToVector(byDefault), (std::vector<int>{1, 2}));

    // A copy of unset cells reads the defaults and is independent of its source.
    const int copy = table->CopyRow(1);
    EXPECT_EQ(table->GetString(1, copy), Util::String("dflt"));
    EXPECT_EQ(table->GetBlob(2, copy), Util::Blob("abc", 3));
    EXPECT_EQ(table->GetGuid(3, copy), kDefaultGuid);
    table->SetString(1, copy, "copy");
    EXPECT_EQ(table->GetString(1, 1), Util::String("dflt"));

    // Copied from another table into a row that holds values, unset cells
    // give that row the defaults.
    Ptr<AttributeTable> other = MakeTable({AttrTest::LabelAttr, BlobWithDefault, GuidWithDefault});
    other->AddRow();
    // Row 0 of the other table goes into row 0 here, and false adds no columns. The target cells
    // hold set, xy and a guid, so copying must put them back to the defaults and not skip the
    // unset source.
    table->CopyExtRow(*other, 0, false, 0);
    EXPECT_EQ(table->GetString(1, 0), Util::String("dflt"));
    EXPECT_EQ(table->GetBlob(2, 0), Util::Blob("abc", 3));
    EXPECT_EQ(table->GetGuid(3, 0), kDefaultGuid);

    table->Clear();
    table->AddRow();
    EXPECT_EQ(table->GetString(1, 0), Util::String("dflt"));
    // Setting a text equal to the default must read the same as leaving the cell unset, through
    // either setter; the range takes four characters of the five and so drops the exclamation
    // mark.
    table->SetString(1, 0, "dflt");
    table->SetStringRange(1, 0, "dflt!", 4);
    EXPECT_EQ(table->GetString(1, 0), Util::String("dflt"));
    table->SetString(1, 0, "other");
    EXPECT_EQ(table->GetString(1, 0), Util::String("other"));
    // With another text stored, the default's text is a real change and must be written, not
    // passed over as already there.
    table->SetString(1, 0, "dflt");
    EXPECT_EQ(table->GetString(1, 0), Util::String("dflt"));
}

// Later subsystems read cells in place: an unset object cell must point to
// an object holding the default, never be null.
TEST(AttributeTableTest, UnsetObjectCellsReadInPlaceHoldTheDefault) {
    Ptr<AttributeTable> table = MakeTable({AttrTest::LabelAttr, BlobWithDefault, GuidWithDefault});
    table->AddRow();
    table->AddRow();
    // Clears the marks left by adding rows and columns, so that the check below shows that reading
    // in place is no modification.
    table->ResetModifiedState();
    const AttributeTable& reader = *table;
    const auto* text = static_cast<const Util::String*>(StoredPointer(reader, 0, 0));
    const auto* blob = static_cast<const Util::Blob*>(StoredPointer(reader, 1, 0));
    const auto* guid = static_cast<const Util::Guid*>(StoredPointer(reader, 2, 0));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(guid, nullptr);
    EXPECT_EQ(*text, Util::String("dflt"));
    EXPECT_EQ(*blob, Util::Blob("abc", 3));
    EXPECT_EQ(*guid, kDefaultGuid);
    EXPECT_EQ(StoredPointer(reader, 0, 0), text);  // made once
    EXPECT_FALSE(table->IsModified());

    // The cell's object is its own: writing through it leaves the default alone.
    *static_cast<Util::String*>(StoredPointer(*table, 0, 0)) = "own";
    EXPECT_EQ(table->GetString(0, 0), Util::String("own"));
    EXPECT_EQ(table->GetString(0, 1), Util::String("dflt"));
    // Row 1 is read in place for the first time here, after row 0 was overwritten, and must still
    // start from the untouched default.
    EXPECT_EQ(*static_cast<const Util::String*>(StoredPointer(reader, 0, 1)), Util::String("dflt"));
}

TEST(AttributeTableTest, SetStringRangeTakesExactlyTheRange) {
    Ptr<AttributeTable> table = MakeTable({AttrTest::StringAttr});
    table->AddRow();
    table->AddRow();
    const std::string longText(40, 'q');
    // The length decides, not the terminating zero: three of the six characters are taken.
    table->SetStringRange(0, 0, "abcdef", 3);
    table->SetStringRange(0, 1, longText.c_str(), static_cast<int>(longText.size()));
    EXPECT_EQ(table->GetString(0, 0), Util::String("abc"));
    EXPECT_EQ(table->GetString(0, 1), Util::String(longText.c_str()));
    // Into a cell that holds a string already: assigned, not replaced.
    const Util::String* cell = &table->GetString(0, 1);
    table->SetStringRange(0, 1, "xyz", 2);
    EXPECT_EQ(&table->GetString(0, 1), cell);
    EXPECT_EQ(*cell, Util::String("xy"));
}

// Long texts live in the table's own blocks; their cells stay strings of
// their own through reassignment, copies and the table's end.
TEST(AttributeTableTest, LongTextsKeepTheirOwnCellsThroughChanges) {
    Ptr<AttributeTable> table = MakeTable({AttrTest::StringAttr});
    const std::string texts[] = {std::string(19, 'a'), std::string(20, 'b'), std::string(300, 'c'),
                                 "textures:objects/generic.dds"};
    for (const std::string& text : texts) {
        // AddRow returns the new index, so each text lands in the row that has its own index in
        // the array.
        table->SetStringRange(0, table->AddRow(), text.c_str(), static_cast<int>(text.size()));
    }
    for (int row = 0; row < 4; row++) {
        EXPECT_EQ(table->GetString(0, row), Util::String(texts[row].c_str()));
    }
    // Shorter and longer texts into the same cells; a cell's text copied to
    // another row and out of the table.
    table->SetString(0, 1, "bb");
    table->SetString(0, 2, Util::String(std::string(500, 'd').c_str()));
    // Source and target are cells of the same table, so the setter gets a reference into the
    // storage it is writing to.
    table->SetString(0, 0, table->GetString(0, 3));
    Util::String out = table->GetString(0, 3);
    // A writer in place that moves a cell's text out gets a copy of it.
    Util::String moved(std::move(const_cast<Util::String&>(table->GetString(0, 3))));
    EXPECT_EQ(table->GetString(0, 1), Util::String("bb"));
    EXPECT_EQ(table->GetString(0, 2), Util::String(std::string(500, 'd').c_str()));
    EXPECT_EQ(table->GetString(0, 0), Util::String("textures:objects/generic.dds"));
    // Dropping the pointer ends the table, and with it the blocks its long texts live in. Both
    // strings taken out must therefore own their text.
    table = nullptr;
    EXPECT_EQ(out, Util::String("textures:objects/generic.dds"));
    EXPECT_EQ(moved, out);
}

// Release skips the string cells while none can own a heap buffer; every way
// a cell gets one (assigned in place, written through its address, unset or
// set) must still free it, also after a Clear (the leak checker watches).
TEST(AttributeTableTest, TextsGivenHeapBuffersInPlaceGoWithTheTable) {
    const std::string longText(300, 'h');
    // Writers 0 and 1 work on row 0, which holds a short text; writers 2 and 3 work on row 1,
    // which is still unset. One goes through SetString, the others assign through the address
    // stored in the cell.
    const std::function<void(AttributeTable&)> writers[] = {
        [&](AttributeTable& t) { t.SetString(0, 0, Util::String(longText.c_str())); },
        [&](AttributeTable& t) { *static_cast<Util::String*>(StoredPointer(t, 0, 0)) = longText.c_str(); },
        [&](AttributeTable& t) {
            Util::String* cell = nullptr;
            std::memcpy(static_cast<void*>(&cell), t.GetValuePtr(0, 1), sizeof(cell));
            *cell = longText.c_str();
        },
        [&](AttributeTable& t) { *static_cast<Util::String*>(StoredPointer(t, 0, 1)) = longText.c_str(); },
    };
    for (int w = 0; w < 4; w++) {
        SCOPED_TRACE(w);
        Ptr<AttributeTable> table = MakeTable({AttrTest::StringAttr, AttrTest::IntAttr});
        // The first round ends in a Clear and the second with the table's own end, so both ways of
        // releasing are covered. Row numbers start at 0 again after the Clear, so the writers'
        // fixed rows stay right.
        for (int round = 0; round < 2; round++) {
            // Row 0 holds a short text, row 1 nothing, row 2 a long text in the block.
            table->SetStringRange(0, table->AddRow(), "short", 5);
            table->AddRow();
            table->SetStringRange(0, table->AddRow(), std::string(40, 'b').c_str(), 40);
            writers[w](*table);
            // Picks the row that writer w wrote: 0 for the first two, 1 for the others. Row 2 is
            // checked as well, since its text must not be disturbed by its neighbours.
            EXPECT_EQ(table->GetString(0, w < 2 ? 0 : 1), Util::String(longText.c_str()));
            EXPECT_EQ(table->GetString(0, 2), Util::String(std::string(40, 'b').c_str()));
            if (round == 0) {
                table->Clear();
            }
        }
    }
}

// Columns are found by id through a hash beside the sorted map; it grows as
// columns come, inside batches too.
TEST(AttributeTableTest, ColumnsAreFoundByIdAmongMany) {
    constexpr int kColumns = 70;
    std::vector<AttrId> ids;
    for (int i = 0; i < kColumns; i++) {
        const Util::String name = Util::String("TestManyColumns") + Util::String::FromInt(i);
        // An already registered definition is taken up again, so the test also works when it runs
        // twice in one process.
        const Attr::AttributeDefinition* definition = Attr::AttributeDefinition::FindByName(name);
        if (!definition) {
            // All seventy share one four-character code; only the names differ, and still each id
            // must lead to a column of its own.
            definition = Attr::AttributeDefinition::RegisterDynamicAttribute(name, Util::FourCC("TMNY"), ValueType::Int,
                                                                             Attr::AccessMode::ReadWrite);
        }
        ids.push_back(AttrId(*definition));
    }
    Ptr<AttributeTable> table = AttributeTable::Create();
    for (int i = 0; i < kColumns; i++) {
        // Columns 0 to 34 are added one at a time, and 35 to 69 come in one batch, so lookup is
        // tested on both paths.
        if (i == kColumns / 2) {
            table->BeginAddColumns();
        }
        table->AddColumn(ids[i], false);
        EXPECT_TRUE(table->HasColumn(ids[i])) << i;
    }
    table->EndAddColumns();
    const int row = table->AddRow();
    for (int i = 0; i < kColumns; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table->GetColumnIndex(ids[i]), i);
        table->SetInt(ids[i], row, i * 3);
    }
    // Written by id and read by index, so a wrong lookup shows as a wrong number: column 40 must
    // hold 120.
    for (int i = 0; i < kColumns; i++) {
        EXPECT_EQ(table->GetInt(i, row), i * 3) << i;
    }
    EXPECT_FALSE(table->HasColumn(AttrTest::IntAttr));
    EXPECT_FALSE(table->HasColumn(AttrId()));
    EXPECT_FALSE(Ptr<AttributeTable>(AttributeTable::Create())->HasColumn(AttrTest::IntAttr));
}

TEST(AttributeTableTest, AnEmptyBlobLeavesTheCellUnchanged) {
    Ptr<AttributeTable> table = MakeTable({AttrTest::BlobAttr});
    table->AddRow();
    table->SetBlob(0, 0, Util::Blob("keep", 4));
    table->SetBlob(0, 0, Util::Blob());
    // SetAttr has to follow the same rule as SetBlob.
    table->SetAttr(Attribute(AttrTest::BlobAttr, Util::Blob()), 0);
    EXPECT_EQ(table->GetBlob(0, 0), Util::Blob("keep", 4));
}

// Int, float and bool setters mark the row even when tracking is off; the other setters and the
// variant writes mark it only when tracking is on.
TEST(AttributeTableTest, SettersMarkTheRowByTypeAndTracking) {
    using Write = std::function<void(AttributeTable&)>;
    struct Case {
        const char* name;
        Write write;
        bool marksWithTrackingOff;
    };
    const Math::matrix44 m = Math::matrix44::scaling(2.0f, 2.0f, 2.0f);
    const Case cases[] = {
        {"SetInt", [](AttributeTable& t) { t.SetInt(AttrTest::IntAttr, 0, 1); }, true},
        {"SetFloat", [](AttributeTable& t) { t.SetFloat(AttrTest::FloatAttr, 0, 1.0f); }, true},
        {"SetBool", [](AttributeTable& t) { t.SetBool(AttrTest::BoolAttr, 0, true); }, true},
        {"SetFloat4", [](AttributeTable& t) { t.SetFloat4(AttrTest::Float4Attr, 0, Math::float4(1, 1, 1, 1)); }, false},
        {"SetMatrix44", [m](AttributeTable& t) { t.SetMatrix44(AttrTest::Matrix44Attr, 0, m); }, false},
        {"SetString", [](AttributeTable& t) { t.SetString(AttrTest::StringAttr, 0, "x"); }, false},
        {"SetStringRange", [](AttributeTable& t) { t.SetStringRange(3, 0, "xy", 1); }, false},
        {"SetBlob", [](AttributeTable& t) { t.SetBlob(AttrTest::BlobAttr, 0, Util::Blob("x", 1)); }, false},
        {"SetGuid", [](AttributeTable& t) { t.SetGuid(AttrTest::GuidAttr, 0, kGuid); }, false},
        {"SetAttr int", [](AttributeTable& t) { t.SetAttr(Attribute(AttrTest::IntAttr, 2), 0); }, true},
        {"SetAttr string", [](AttributeTable& t) { t.SetAttr(Attribute(AttrTest::StringAttr, "y"), 0); }, false},
        // A variant write marks by tracking alone, whatever its type.
        {"SetVariant int", [](AttributeTable& t) { t.SetVariant(AttrTest::IntAttr, 0, Util::Variant(3)); }, false},
        {"SetVariant bool", [](AttributeTable& t) { t.SetVariant(7, 0, Util::Variant(true)); }, false},
    };
    for (const Case& c : cases) {
        for (bool tracking : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (tracking ? ", tracking" : ", not tracking"));
            Ptr<AttributeTable> table = MakeAllTypesTable();
            table->AddRow();
            // Adding the row marks it by itself. The reset has to come before the setter runs, or
            // each case would look marked.
            table->ResetModifiedState();
            table->SetTrackModifications(tracking);
            c.write(*table);
            // For example, SetString with tracking off gives false or false, so no mark; SetInt
            // with tracking off gives false or true, so a mark.
            const bool marked = tracking || c.marksWithTrackingOff;
            EXPECT_EQ(table->HasModifiedRows(), marked);
            EXPECT_EQ(table->IsModified(), marked);
            EXPECT_EQ(ToVector(table->GetModifiedRowIndices()), marked ? std::vector<int>{0} : std::vector<int>{});
        }
    }
}

// Each case starts from three unmarked rows and two known columns, acts once, and compares all
// four index lists and both flags. The flags are checked apart from the lists, because they can be
// set while a list stays empty.
TEST(AttributeTableTest, ChangeTracking) {
    using Act = std::function<void(AttributeTable&)>;
    struct Case {
        const char* name;
        Act act;
        std::vector<int> newRows;
        std::vector<int> deletedRows;
        std::vector<int> modifiedRows;
        std::vector<int> newColumns;
        bool isModified;
        // Can be true with no modified row listed, since rows that are new or deleted are left out
        // of that list.
        bool hasModifiedRows;
    };
    const Case cases[] = {
        {"nothing", [](AttributeTable&) {}, {}, {}, {}, {}, false, false},
        // The defaults written into a new row mark it, but a new row is not
        // listed as modified.
        {"row added", [](AttributeTable& t) { t.AddRow(); }, {3}, {}, {}, {}, true, true},
        {"row added, not tracking",
         [](AttributeTable& t) {
             // Without tracking the row is not recorded as new, but the default written into its
             // int cell marks it anyway. It therefore turns up in the modified list as row 3.
             t.SetTrackModifications(false);
             t.AddRow();
         },
         {}, {}, {3}, {}, true, true},
        {"cells set",
         [](AttributeTable& t) {
             // Row 2 is written first, yet the list is expected in ascending order, 0 before 2.
             t.SetFloat4(AttrTest::Float4Attr, 2, Math::float4(1, 2, 3, 4));
             t.SetInt(0, 0, 5);
         },
         {}, {}, {0, 2}, {}, true, true},
        {"new row set", [](AttributeTable& t) { t.SetInt(0, t.AddRow(), 9); }, {3}, {}, {}, {}, true, true},
        {"row deleted then set",
         [](AttributeTable& t) {
             // A deleted row belongs to the deleted list alone. The later write still sets the
             // general flag for modified rows.
             t.DeleteRow(1);
             t.SetInt(0, 1, 5);
         },
         {}, {1}, {}, {}, true, true},
        {"row deleted, not tracking",
         [](AttributeTable& t) {
             t.SetTrackModifications(false);
             t.DeleteRow(1);
         },
         {}, {}, {}, {}, false, false},
        {"all rows deleted", [](AttributeTable& t) { t.DeleteAllRows(); }, {}, {0, 1, 2}, {}, {}, true, false},
        // The new column's defaults go into every row through the setters.
        {"column added as new", [](AttributeTable& t) { t.AddColumn(AttrTest::StringAttr, true); },
         {}, {}, {0, 1, 2}, {2}, true, true},
        {"column added, not as new", [](AttributeTable& t) { t.AddColumn(AttrTest::GuidAttr, false); },
         {}, {}, {0, 1, 2}, {}, true, true},
        {"column added, not tracking",
         [](AttributeTable& t) {
             // The string column is not recorded as new, and its defaults do not mark the rows,
             // because string writes follow tracking.
             t.SetTrackModifications(false);
             t.AddColumn(AttrTest::StringAttr, true);
         },
         {}, {}, {}, {}, false, false},
        // Forgetting that rows are new leaves them as modified rows.
        {"new rows cleared",
         [](AttributeTable& t) {
             t.AddRow();
             t.ClearNewRows();
         },
         {}, {}, {3}, {}, true, true},
        {"deleted rows cleared",
         [](AttributeTable& t) {
             // Row 2 is both modified and deleted. Clearing the deleted list must not let it
             // reappear as modified, while both flags stay set.
             t.SetInt(0, 2, 1);
             t.DeleteRow(2);
             t.ClearDeletedRows();
         },
         {}, {}, {}, {}, true, true},
        {"reset after everything",
         [](AttributeTable& t) {
             // Puts something into each of the lists, so that the reset has all of them to empty.
             t.AddRow();
             t.DeleteRow(0);
             t.SetInt(0, 1, 1);
             t.AddColumn(AttrTest::StringAttr, true);
             t.ResetModifiedState();
         },
         {}, {}, {}, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr, AttrTest::Float4Attr});
        for (int row = 0; row < 3; row++) {
            table->AddRow();
        }
        // Building the table has marked its rows and columns; only what the case does may show
        // after this.
        table->ResetModifiedState();
        c.act(*table);
        EXPECT_EQ(ToVector(table->GetNewRowIndices()), c.newRows);
        EXPECT_EQ(ToVector(table->GetDeletedRowIndices()), c.deletedRows);
        EXPECT_EQ(ToVector(table->GetModifiedRowIndices()), c.modifiedRows);
        EXPECT_EQ(ToVector(table->GetNewColumnIndices()), c.newColumns);
        EXPECT_EQ(table->IsModified(), c.isModified);
        EXPECT_EQ(table->HasModifiedRows(), c.hasModifiedRows);
    }
}

TEST(AttributeTableTest, DeletedFlagsOutliveTheDeletedList) {
    Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr});
    table->AddRow();
    table->AddRow();
    table->DeleteRow(1);
    // This empties the list that GetDeletedRowIndices returns but leaves the flag kept for each
    // row.
    table->ClearDeletedRows();
    EXPECT_TRUE(table->IsRowDeleted(1));
    EXPECT_FALSE(table->IsRowDeleted(0));
    // Resetting forgets the flags as well.
    table->ResetModifiedState();
    EXPECT_FALSE(table->IsRowDeleted(1));
}

TEST(AttributeTableTest, ClearForgetsNewAndDeletedRowIndices) {
    Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr, AttrTest::StringAttr});
    for (int row = 0; row < 4; row++) {
        table->AddRow();
    }
    // Leaves a deleted row and a used string cell behind, so Clear has flags, indices and an
    // object to get rid of.
    table->DeleteRow(3);
    table->SetString(1, 0, "gone");
    table->Clear();

    EXPECT_EQ(table->GetNumRows(), 0);
    // The storage goes as well, which is why the first row added afterwards starts at a capacity
    // of ten again.
    EXPECT_EQ(table->GetRowCapacity(), 0);
    EXPECT_EQ(table->GetNumColumns(), 2);
    EXPECT_TRUE(table->HasColumn(AttrTest::StringAttr));
    EXPECT_FALSE(table->IsModified());
    EXPECT_FALSE(table->HasModifiedRows());
    EXPECT_TRUE(table->GetNewRowIndices().IsEmpty());
    EXPECT_TRUE(table->GetDeletedRowIndices().IsEmpty());
    // The columns stay, and so does the record that they are new.
    EXPECT_EQ(ToVector(table->GetNewColumnIndices()), (std::vector<int>{0, 1}));

    // A commit after refilling must see only the rows added since.
    EXPECT_EQ(table->AddRow(), 0);
    EXPECT_EQ(table->GetRowCapacity(), 10);
    EXPECT_EQ(table->GetString(1, 0), Util::String(""));
    EXPECT_EQ(ToVector(table->GetNewRowIndices()), std::vector<int>{0});
    EXPECT_FALSE(table->IsRowDeleted(0));
    EXPECT_EQ(table->GetRowUserData(0), nullptr);
}

TEST(AttributeTableTest, ColumnBatchLaysOutOnceAtTheEnd) {
    Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr});
    for (int row = 0; row < 3; row++) {
        table->SetInt(0, table->AddRow(), row + 10);
    }
    // Deleted rows keep their slot, so the new layout has to carry this one over too.
    table->DeleteRow(2);
    // Kept to show that the open batch moves nothing: the address and the pitch must stay as they
    // are until the end.
    const void* buffer = table->GetValuePtr(0, 0);
    const int pitch = table->GetRowPitch();

    table->BeginAddColumns();
    table->AddColumn(AttrTest::SevenAttr, true);
    table->AddColumn(AttrTest::LabelAttr, true);
    table->AddColumn(AttrTest::Matrix44Attr, false);
    // The count and the lookup already include columns whose cells do not exist yet, so reading
    // those cells has to wait for the end of the batch.
    EXPECT_EQ(table->GetNumColumns(), 4);
    EXPECT_TRUE(table->HasColumn(AttrTest::LabelAttr));
    // Nothing is laid out while the batch is open.
    EXPECT_EQ(table->GetValuePtr(0, 0), buffer);
    EXPECT_EQ(table->GetRowPitch(), pitch);
    // A row added meanwhile gets the new columns' defaults at the end.
    EXPECT_EQ(table->AddRow(), 3);
    table->SetInt(0, 3, 13);

    // Returns the number of columns in the table, not the number added: one old and three new.
    EXPECT_EQ(table->EndAddColumns(), 4);
    EXPECT_EQ(table->GetRowPitch(), 4 + 4 + kPointerBytes + 64);
    // Column 0 is still new from MakeTable, since nothing was reset, and column 3 was added with
    // false and is not listed.
    EXPECT_EQ(ToVector(table->GetNewColumnIndices()), (std::vector<int>{0, 1, 2}));
    for (int row = 0; row < 4; row++) {
        SCOPED_TRACE(row);  // the deleted row 2 included
        EXPECT_EQ(table->GetInt(AttrTest::IntAttr, row), row + 10);
        EXPECT_EQ(table->GetInt(AttrTest::SevenAttr, row), 7);
        EXPECT_EQ(table->GetString(AttrTest::LabelAttr, row), Util::String("dflt"));
        EXPECT_TRUE(table->GetMatrix44(AttrTest::Matrix44Attr, row).isidentity());
    }

    // An empty batch changes nothing.
    const void* laidOut = table->GetValuePtr(0, 0);
    table->ResetModifiedState();
    table->BeginAddColumns();
    EXPECT_EQ(table->EndAddColumns(), 4);
    EXPECT_EQ(table->GetValuePtr(0, 0), laidOut);
    EXPECT_FALSE(table->IsModified());
}

TEST(AttributeTableTest, RowUserDataIsKeptUntilTheRowIsDeleted) {
    Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr});
    int owner = 0;
    table->AddRow();
    table->AddRow();
    EXPECT_EQ(table->GetRowUserData(0), nullptr);
    table->SetRowUserData(0, &owner);
    table->SetRowUserData(1, &owner);
    // Growing the storage keeps it.
    for (int row = 2; row < 12; row++) {
        table->AddRow();
    }
    EXPECT_EQ(table->GetRowUserData(1), &owner);
    // Row 0 is deleted with tracking and row 1 without. Both lose their user data, but row 1 gets
    // no deleted flag.
    table->DeleteRow(0);
    table->SetTrackModifications(false);
    table->DeleteRow(1);
    EXPECT_EQ(table->GetRowUserData(0), nullptr);
    EXPECT_EQ(table->GetRowUserData(1), nullptr);
    EXPECT_FALSE(table->IsRowDeleted(1));
}

TEST(AttributeTableTest, PrintWritesHeaderAndEveryRow) {
    Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr, AttrTest::LabelAttr, AttrTest::BoolAttr,
                                           AttrTest::FloatAttr, AttrTest::Float4Attr, AttrTest::BlobAttr,
                                           AttrTest::GuidAttr});
    table->AddRow();
    table->SetInt(0, 0, 5);
    table->SetBool(2, 0, true);
    table->SetFloat(3, 0, 1.5f);
    table->SetFloat4(4, 0, Math::float4(1, 2, 3, 4));
    table->SetGuid(6, 0, kGuid);
    // Adds a row and deletes it at once. It keeps its defaults and is still printed, as the second
    // row of the expected text.
    table->DeleteRow(table->AddRow());

    std::string output;
    {
        // The recorder lives in this block alone, so the text is taken before it goes and the
        // checks run without it.
        TestSupport::ReportRecorder recorder;
        table->Print();
        output = recorder.Printed();
    }

    Util::String float4Text;
    float4Text.SetFloat4(Math::float4(1, 2, 3, 4));
    // Each cell is followed by a tab, the last one too. A blob prints as a fixed word without its
    // content.
    const std::string expected =
        std::string("TestInt(int,rw)\tTestLabel(string,ro)\tTestBool(bool,rw)\tTestFloat(float,rw)\t"
                    "TestFloat4(float4,rw)\tTestBlob(blob,rw)\tTestGuid(guid,rw)\t\n----\n") +
        "5\tdflt\ttrue\t" + Util::String::FromFloat(1.5f).AsCharPtr() + "\t" + float4Text.AsCharPtr() +
        "\t(blob)\t00112233-4455-6677-8899-aabbccddeeff\t\n" + "0\tdflt\tfalse\t" +
        Util::String::FromFloat(0.0f).AsCharPtr() + "\t" + "0.000000,0.000000,0.000000,0.000000" +
        "\t(blob)\t00000000-0000-0000-0000-000000000000\t\n";
    EXPECT_EQ(output, expected);
}

// EXPECT_EXIT runs its statement in a child process, so the fatal error ends that process and not
// the test run. The exit code must be 3 and the error output must match the pattern, in which the
// parentheses are escaped because it is a regular expression.
TEST(AttributeTableDeathTest, InvalidTypesAreFatal) {
    EXPECT_EXIT(AttributeTable::GetValueTypeSize(ValueType::Void), ::testing::ExitedWithCode(3),
                "GetValueTypeSize\\(\\): invalid type!");
    // The table fails while it is being built, because adding the column asks for the size of its
    // type.
    EXPECT_EXIT(MakeTable({AttrTest::IntAttr, AttrTest::VoidAttr}), ::testing::ExitedWithCode(3),
                "GetValueTypeSize\\(\\): invalid type!");
    // Here the column is valid and the attribute is not, so the failure comes from the write.
    EXPECT_EXIT(
        {
            Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr});
            table->AddRow();
            table->SetAttr(Attribute(AttrTest::VoidAttr, Util::Variant()), 0);
        },
        ::testing::ExitedWithCode(3), "Invalid value type!");
    // Neither an empty variant nor an int array is a value a cell can hold.
    for (const Util::Variant& bad : {Util::Variant(), Util::Variant(Util::Array<int>{1, 2})}) {
        EXPECT_EXIT(
            {
                Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr});
                table->AddRow();
                table->SetVariant(0, 0, bad);
            },
            ::testing::ExitedWithCode(3), "AttributeTable::SetVariant\\(\\): invalid attribute type!");
    }
}

// The row here is one 4-byte int, so the check has to come before the write.
TEST(AttributeTableDeathTest, VariantOfAnotherShapeIsRefused) {
    // A string pointer in an int cell would overrun the row.
    EXPECT_EXIT(
        {
            Ptr<AttributeTable> table = MakeTable({AttrTest::IntAttr});
            table->AddRow();
            table->SetVariant(0, 0, Util::Variant("text"));
        },
        ::testing::ExitedWithCode(3), "does not fit the column");
}

TEST(AttributeTableTest, VariantsOfTheOtherWordTypesFitAnyWordCell) {
    Ptr<AttributeTable> table = MakeTable({AttrTest::BoolAttr, AttrTest::IntAttr});
    table->AddRow();
    // Int and bool share the 4-byte word, so the size fits and the value carries over: 1 reads as
    // true, and true reads as 1.
    table->SetVariant(AttrTest::BoolAttr, 0, Util::Variant(1));
    table->SetVariant(AttrTest::IntAttr, 0, Util::Variant(true));
    EXPECT_TRUE(table->GetBool(0, 0));
    EXPECT_EQ(table->GetInt(1, 0), 1);
}
