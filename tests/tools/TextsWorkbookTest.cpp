/*
 * Parses tab-separated text into sheets, writes them as one workbook and reads that back through
 * the engine's ExcelXmlReader, comparing cell by cell. A second test feeds ParseSheet malformed
 * text and expects an exact error message.
 */
#include "texts/TextsWorkbook.h"

#include "io/ExcelXmlReader.h"
#include "io/StreamBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TextsTool::TextsWorkbook;

// The sheets written and read back with the engine's reader: names, titles,
// cells with markup characters, line feeds, empty and missing trailing cells.
TEST(TextsWorkbookTest, RoundTripsThroughTheEnginesReader) {
    TextsWorkbook::Sheet hall;
    std::string error;
    ASSERT_TRUE(TextsWorkbook::ParseSheet("hall",
                                          "# the hall\n"
                                          "id\ttext\tWindowType\tfont\n"
                                          "\n"
                                          "a-b-c-d-e\tThe <old> \"hall\" & more\tHint\tdefault\r\n"
                                          "f-g-h-i-j\tTwo\\nlines\t\n"
                                          "k-l-m-n-o\t\n",
                                          hall, error))
        << error;
    // The comment line and the blank line make no rows, so row 0 holds the titles and row 2 is the
    // one starting with f. The source has a backslash and an n, which parsing turns into a real
    // line feed.
    EXPECT_EQ(hall.rows[2][1], "Two\nlines");
    TextsWorkbook::Sheet garden;
    ASSERT_TRUE(TextsWorkbook::ParseSheet("garden", "id\ttext\np-q-r-s-t\tRoses\n", garden, error)) << error;

    const std::string bytes = TextsWorkbook::Write({hall, garden});
    EXPECT_EQ(TextsWorkbook::Write({hall, garden}), bytes);  // the same sources, the same bytes

    Ptr<IO::ExcelXmlReader> reader = IO::ExcelXmlReader::Create();
    reader->SetStream(IoTest::StreamOf(bytes, "file:///export/texts.xml"));
    ASSERT_TRUE(reader->Open());
    ASSERT_EQ(reader->GetNumTables(), 2);
    // The order must match the one given to Write, since t picks both the table and the sheet it
    // is compared with.
    const TextsWorkbook::Sheet* sheets[] = {&hall, &garden};
    for (int t = 0; t < 2; t++) {
        SCOPED_TRACE(t);
        const TextsWorkbook::Sheet& sheet = *sheets[t];
        EXPECT_EQ(std::string(reader->GetTableName(t).AsCharPtr()), sheet.name);
        // The title row counts as a row on both sides. These checks are fatal because the loops
        // below index the reader by the same counts.
        ASSERT_EQ(reader->GetNumRows(t), static_cast<int>(sheet.rows.size()));
        ASSERT_EQ(reader->GetNumColumns(t), static_cast<int>(sheet.rows[0].size()));
        for (size_t r = 0; r < sheet.rows.size(); r++) {
            // The bound is the parsed row's own length, which may differ from the column count
            // taken from the titles.
            for (size_t c = 0; c < sheet.rows[r].size(); c++) {
                EXPECT_EQ(std::string(reader->GetElement(static_cast<int>(r), static_cast<int>(c), t).AsCharPtr()),
                          sheet.rows[r][c]);
            }
        }
    }
    // Table 1 is the garden, which has just id and text. The font column of the hall must not show
    // up there.
    EXPECT_FALSE(reader->HasColumn("font", 1));
}

TEST(TextsWorkbookTest, RefusesSheetsTheReaderWouldCut) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "no column titles"},
        {"# only a comment\n", "no column titles"},
        {"id\t\ttext\n", "an empty column title in line 1"},
        {"id\ttext\na\tb\tc\n", "line 2 has more cells than titles"},
        {"id\ttext\n\tb\n", "line 2 has an empty first cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextsWorkbook::Sheet sheet;
        std::string error;
        EXPECT_FALSE(TextsWorkbook::ParseSheet("s", c.text, sheet, error));
        // The whole message is compared, so a change of wording in ParseSheet has to be made here
        // too.
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
