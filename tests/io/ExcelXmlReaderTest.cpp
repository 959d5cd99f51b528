/*
 * Checks that ExcelXmlReader turns spreadsheet XML into tables of text that are looked up by index
 * or by name. Cell, Worksheet and Workbook build the XML from short cell specs, OpenBook loads it
 * into a reader, and Row collects one row for comparison. The tests cover how a table's width and
 * height are measured, which cells are placed, skipped or dropped, and which mistakes end the
 * process instead of being reported through a return value.
 */
#include "io/ExcelXmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/StreamBytes.h"

namespace {

using IO::ExcelXmlReader;
using Util::String;

// Cells are written as given: "v" is a Data cell holding v, "-" a Cell without
// Data, "3:v" a Data cell with ss:Index 3.
std::string Cell(const std::string& spec) {
    // Only a lone "-" means a cell without data. A spec such as "-5:bad" goes on to the colon
    // branch and becomes a cell with ss:Index -5.
    if (spec == "-") {
        return "<Cell />";
    }
    // The first colon splits index from text, so a text that itself contains a colon needs an
    // index in front. Text goes into the XML unescaped: keep '<' and '&' out of the specs.
    const size_t colon = spec.find(':');
    if (colon != std::string::npos) {
        return "<Cell ss:Index=\"" + spec.substr(0, colon) + "\"><Data ss:Type=\"String\">" +
               spec.substr(colon + 1) + "</Data></Cell>";
    }
    return "<Cell><Data ss:Type=\"String\">" + spec + "</Data></Cell>";
}

// With no rows the Table element is still written, only empty. A worksheet that lacks its Table
// has to be spelled out by hand.
std::string Worksheet(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
    std::string text = "<Worksheet ss:Name=\"" + name + "\"><Table>\n";
    for (const auto& row : rows) {
        text += "<Row>";
        for (const std::string& cell : row) {
            text += Cell(cell);
        }
        text += "</Row>\n";
    }
    return text + "</Table></Worksheet>\n";
}

// Takes finished worksheet XML, so that tests can mix in malformed worksheets of their own.
std::string Workbook(const std::string& worksheets) {
    return "<?xml version=\"1.0\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n" +
           worksheets + "</Workbook>\n";
}

// The URI matters because warnings and fatal messages quote it. Some death tests call this
// function only for its failure, so the process may end inside Open.
Ptr<ExcelXmlReader> OpenBook(const std::string& text, const char* uri = "file:///data/texts.xml") {
    Ptr<ExcelXmlReader> reader = ExcelXmlReader::Create();
    reader->SetStream(IoTest::StreamOf(text, uri));
    EXPECT_TRUE(reader->Open());
    return reader;
}

// Takes the width from the reader, so comparing the result with a list checks the number of
// columns as well as their content.
std::vector<std::string> Row(const ExcelXmlReader& reader, int row, int table = 0) {
    std::vector<std::string> cells;
    for (int column = 0; column < reader.GetNumColumns(table); column++) {
        cells.emplace_back(reader.GetElement(row, column, table).AsCharPtr());
    }
    return cells;
}

TEST(ExcelXmlReaderTest, ReadsTablesOfTextCells) {
    Ptr<ExcelXmlReader> reader = OpenBook(Workbook(
        Worksheet("Texts", {{"id", "text", "font"}, {"1", "Hello", "big"}, {"2", "0.50", "small"}}) +
        Worksheet("Empty", {}) + Worksheet("Second", {{"a"}, {"b"}})));
    ASSERT_EQ(reader->GetNumTables(), 3);
    EXPECT_EQ(reader->GetTableName(0), String("Texts"));
    EXPECT_EQ(reader->GetNumColumns(0), 3);
    EXPECT_EQ(reader->GetNumRows(0), 3);
    EXPECT_EQ(Row(*reader, 2), (std::vector<std::string>{"2", "0.50", "small"}));   // numbers stay text
    // The header is row 0 of the table, so row 1 is the first row of data.
    EXPECT_EQ(reader->GetElementByName(1, "text"), String("Hello"));
    EXPECT_EQ(reader->FindColumnIndex("font"), 2);
    EXPECT_EQ(reader->FindColumnIndex("absent"), -1);
    EXPECT_TRUE(reader->HasColumn("id"));

    // An empty worksheet keeps its index; the one after it keeps its own.
    EXPECT_EQ(reader->FindTableIndex("Empty"), 1);
    EXPECT_EQ(reader->GetNumRows(1), 0);
    EXPECT_EQ(reader->GetNumColumns(1), 0);
    // Looking up an unknown column or table gives -1 and is not fatal; passing that -1 on to
    // another call is, as the death test shows.
    EXPECT_EQ(reader->FindColumnIndex("a", 1), -1);
    EXPECT_EQ(reader->FindTableIndex("Second"), 2);
    EXPECT_EQ(reader->GetElement(1, 0, 2), String("b"));
    EXPECT_EQ(reader->FindTableIndex("Missing"), -1);

    reader->Close();
    // Closing drops the tables, so text needed later has to be copied out before.
    EXPECT_EQ(reader->GetNumTables(), 0);
}

TEST(ExcelXmlReaderTest, MeasuresTheFirstRowAndTheLeadingDataRows) {
    // The width is the number of leading first-row cells that have data, and the height is the
    // number of leading rows whose first cell has data. For the header "a", "b", "-", "d" the
    // width is 2, and "d" is lost together with the values below it. lastRow is the last row
    // within that height.
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        int width;
        int height;
        std::vector<std::string> lastRow;
    };
    // ss:Index counts from 1, so "3:x" lands in column 2 by the reader's counting and leaves
    // column 1 empty.
    const Case cases[] = {
        {"index moves a cell right", {{"a", "b", "c"}, {"1", "3:x"}}, 3, 2, {"1", "", "x"}},
        // Measuring ignores ss:Index, so the indexed cell lands outside and is dropped.
        {"index outside the measured width", {{"a", "2:b"}, {"1", "3:x"}}, 2, 2, {"1", ""}},
        {"header ends at a cell without data", {{"a", "b", "-", "d"}, {"1", "2", "3", "4"}}, 2, 2, {"1", "2"}},
        {"row without data in its first cell ends the table", {{"a"}, {"1"}, {"-", "x"}, {"3"}}, 1, 2, {"1"}},
        {"cell without data is empty", {{"a", "b"}, {"1", "-"}}, 2, 2, {"1", ""}},
        {"first row without data", {{"-", "a"}, {"1"}}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr<ExcelXmlReader> reader = OpenBook(Workbook(Worksheet("T", c.rows)));
        ASSERT_EQ(reader->GetNumTables(), 1);
        EXPECT_EQ(reader->GetNumColumns(0), c.width);
        EXPECT_EQ(reader->GetNumRows(0), c.height);
        // A table of height 0 has no last row; without this check the row asked for would be -1,
        // which is fatal.
        if (c.height > 0) {
            EXPECT_EQ(Row(*reader, c.height - 1), c.lastRow);
        }
    }
}

TEST(ExcelXmlReaderTest, SkipsCellsWithAnIndexBelowOneAndToleratesMissingTables) {
    // The warnings are written while the book loads, so capturing has to start before OpenBook.
    testing::internal::CaptureStderr();
    Ptr<ExcelXmlReader> reader = OpenBook(Workbook(Worksheet("T", {{"a", "b", "c"}, {"0:bad", "-5:bad", "x", "y"}}) +
                                                   "<Worksheet ss:Name=\"NoTable\"/>" +
                                                   Worksheet("After", {{"z"}})));
    const std::string warnings = testing::internal::GetCapturedStderr();
    // The skipped cells take up no column: "x" lands in column 0 and "y" in column 1, which leaves
    // the third empty.
    EXPECT_EQ(Row(*reader, 1), (std::vector<std::string>{"x", "y", ""}));
    EXPECT_NE(warnings.find("cell with ss:Index 0 in row 1 of 'T' in 'file:///data/texts.xml' skipped"),
              std::string::npos);
    EXPECT_NE(warnings.find("ss:Index -5"), std::string::npos);
    EXPECT_NE(warnings.find("worksheet 'NoTable' in 'file:///data/texts.xml' has no Table"), std::string::npos);
    ASSERT_EQ(reader->GetNumTables(), 3);
    // The worksheet without a Table still counts as an empty table at index 1, so the one after it
    // stays at index 2.
    EXPECT_EQ(reader->GetNumRows(1), 0);
    EXPECT_EQ(reader->GetElement(0, 0, 2), String("z"));
}

TEST(ExcelXmlReaderTest, LeavesAStreamItDidNotOpenOpen) {
    Ptr<IO::MemoryStream> stream = IoTest::StreamOf(Workbook(Worksheet("T", {{"a"}})));
    // The stream is opened before the reader gets it, so closing the reader must leave it open.
    stream->SetAccessMode(IO::Stream::ReadAccess);
    ASSERT_TRUE(stream->Open());
    Ptr<ExcelXmlReader> reader = ExcelXmlReader::Create();
    reader->SetStream(stream);
    ASSERT_TRUE(reader->Open());
    reader->Close();
    EXPECT_TRUE(stream->IsOpen());
    stream->Close();
}

// Each EXPECT_EXIT statement runs in a child process, so the reader below survives the fatal calls
// and can be used for the next one. The expected texts are regular expressions, which is why
// parentheses, '?' and '*' are escaped.
TEST(ExcelXmlReaderDeathTest, BadBooksAndLookupsAreFatal) {
    EXPECT_EXIT(OpenBook("<Other />"), ::testing::ExitedWithCode(3),
                "ExcelXmlReader: 'file:///data/texts.xml' is not an Excel XML file!");
    EXPECT_EXIT(OpenBook(Workbook("<Worksheet><Table /></Worksheet>")), ::testing::ExitedWithCode(3),
                "attribute 'ss:Name' doesn't exist on node 'Worksheet'");
    EXPECT_EXIT(OpenBook("<Workbook>"), ::testing::ExitedWithCode(3), "failed to open stream as XML");
    // The value of pwd must come out as *** in the message, while the rest of the locator stays
    // readable.
    EXPECT_EXIT(OpenBook("<Other />", "zip:///data/pack?file=pack/t.xml&pwd=secret"), ::testing::ExitedWithCode(3),
                "ExcelXmlReader: 'zip:///data/pack\\?file=pack/t.xml&pwd=\\*\\*\\*' is not an Excel XML file!");

    Ptr<ExcelXmlReader> reader = OpenBook(Workbook(Worksheet("Texts", {{"id"}, {"1"}})));
    EXPECT_EXIT(reader->GetNumRows(reader->FindTableIndex("Missing")), ::testing::ExitedWithCode(3),
                "ExcelXmlReader::GetNumRows\\(\\): no table -1 in 'file:///data/texts.xml' \\(it has 1\\)!");
    EXPECT_EXIT(reader->GetElementByName(1, "name"), ::testing::ExitedWithCode(3),
                "ExcelXmlReader::GetElementByName\\(\\): no column 'name' in table 'Texts' of "
                "'file:///data/texts.xml'!");
    // The table has a header and one data row, so row 2 is the first one outside.
    EXPECT_EXIT(reader->GetElement(2, 0), ::testing::ExitedWithCode(3),
                "no cell at row 2, column 0 of table 'Texts'");
}

} // namespace
