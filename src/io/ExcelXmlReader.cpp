/*
 * Turns an XML workbook into in-memory text tables and answers queries from them. Open drives the
 * whole parse: ParseExcelXmlStream runs an XmlReader over the open stream, ReadWorkbook walks the
 * worksheets, and ReadTable measures and then fills each table. All of these share one XML cursor,
 * so a helper that moves down must bring it back up before its caller looks for the next sibling.
 * The queries work on the stored tables and use the stream only to name the file in errors.
 */
#include "io/ExcelXmlReader.h"

#include "foundation/core/Debug.h"
#include "io/XmlReader.h"
#include "io/ZipFileStream.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::ExcelXmlReader, "EXRD", IO::StreamReader);

namespace {

// The children of the current node named childName, from the first on, that
// hold the path; the first that does not ends the count. The cursor ends
// where it began.
int CountLeadingChildren(XmlReader& xml, const char* childName, const char* path) {
    if (!xml.SetToFirstChild(childName)) {
        return 0;
    }
    int count = 0;
    bool more = true;
    // With first cells holding data, data, nothing, data, the count is 2: the loop stops on the
    // third child with more still true, so the cursor has to be moved up below.
    while (more && xml.HasNode(path)) {
        count++;
        more = xml.SetToNextChild(childName);
    }
    // A false SetToNextChild has gone back to the parent already.
    if (more) {
        xml.SetToParent();
    }
    return count;
}

} // namespace

ExcelXmlReader::~ExcelXmlReader() {
    // Close is named with its class because a virtual call made in a destructor would not reach a
    // derived override anyway.
    if (IsOpen()) {
        ExcelXmlReader::Close();
    }
}

Util::String ExcelXmlReader::GetUriText() const {
    return _stream.IsValid() ? ZipFileStream::AsRedactedString(_stream->GetURI()) : Util::String();
}

bool ExcelXmlReader::Open() {
    // The base opens the stream first, since the parse reads from it.
    if (!StreamReader::Open()) {
        return false;
    }
    if (!ParseExcelXmlStream()) {
        StreamReader::Close();
        return false;
    }
    return true;
}

void ExcelXmlReader::Close() {
    // GetTableName and GetElement return references into these arrays, so callers must not keep
    // one past Close.
    _tableNames.Clear();
    _tables.Clear();
    StreamReader::Close();
}

bool ExcelXmlReader::ParseExcelXmlStream() {
    // The stream is open already, so the XML reader leaves it open.
    Ptr<XmlReader> xml = XmlReader::Create();
    xml->SetStream(_stream);
    // Malformed XML is a fatal error here, not a false result from Open.
    if (!xml->Open()) {
        Core::Error("ExcelXmlReader::ParseExcelXmlStream(): failed to load '%s'!", GetUriText().AsCharPtr());
    }
    const bool read = ReadWorkbook(*xml);
    xml->Close();
    return read;
}

bool ExcelXmlReader::ReadWorkbook(XmlReader& xml) {
    if (!xml.HasNode("/Workbook")) {
        Core::Error("ExcelXmlReader: '%s' is not an Excel XML file!", GetUriText().AsCharPtr());
    }
    xml.SetToNode("/Workbook");

    // The first pass only counts, so that both arrays can reserve their space once. Its last
    // SetToNextChild leaves the cursor back on Workbook, from where the second pass can start
    // again.
    int numWorksheets = 0;
    if (xml.SetToFirstChild("Worksheet")) {
        do {
            numWorksheets++;
        } while (xml.SetToNextChild("Worksheet"));
    }
    _tableNames.Reserve(numWorksheets);
    _tables.Reserve(numWorksheets);

    if (xml.SetToFirstChild("Worksheet")) {
        do {
            const Util::String name = xml.GetString("ss:Name");
            // Name and table are appended together, even for a worksheet without a Table, so one
            // index fits both arrays.
            _tableNames.Append(name);
            _tables.Append(Util::FixedTable<Util::String>());
            if (xml.SetToFirstChild("Table")) {
                ReadTable(xml, _tables.Back(), name);
                // Back from Table to Worksheet; otherwise the search for the next Worksheet would
                // run among the children of the wrong node.
                xml.SetToParent();
            } else {
                Core::Warning("ExcelXmlReader: worksheet '%s' in '%s' has no Table; it stays empty.\n",
                              name.AsCharPtr(), GetUriText().AsCharPtr());
            }
        } while (xml.SetToNextChild("Worksheet"));
    }
    return true;
}

void ExcelXmlReader::ReadTable(XmlReader& xml, Util::FixedTable<Util::String>& table, const Util::String& tableName) {
    // Measure: the Data cells at the start of the first row, and the rows at
    // the start of the table whose first cell has Data.
    int numColumns = 0;
    // The first row alone sets the width: cells with Data, Data, none, Data give 2 columns, and
    // the fourth cell is dropped later.
    if (xml.SetToFirstChild("Row")) {
        numColumns = CountLeadingChildren(xml, "Cell", "Data");
        xml.SetToParent();
    }
    const int numRows = CountLeadingChildren(xml, "Row", "Cell/Data");
    // Leaves the table as ReadWorkbook appended it, without a size.
    if (numRows < 1 || numColumns < 1) {
        return;
    }

    // The table takes width before height and column before row, the reverse of GetElement's
    // parameters.
    table.SetSize(numColumns, numRows);
    int row = 0;
    if (!xml.SetToFirstChild("Row")) {
        return;
    }
    bool moreRows = true;
    while (moreRows) {
        // The column the next cell goes to. In a table 5 wide, a plain cell, one with ss:Index 4
        // and another plain one land in columns 0, 3 and 4.
        int column = 0;
        if (xml.SetToFirstChild("Cell")) {
            bool moreCells = true;
            while (moreCells) {
                bool skip = false;
                if (xml.HasAttr("ss:Index")) {
                    const int index = xml.GetInt("ss:Index");
                    if (index < 1) {
                        Core::Warning("ExcelXmlReader: cell with ss:Index %d in row %d of '%s' in '%s' skipped.\n",
                                      index, row, tableName.AsCharPtr(), GetUriText().AsCharPtr());
                        // A skipped cell does not advance column, so a following cell without an
                        // index takes its place.
                        skip = true;
                    } else {
                        column = index - 1;
                    }
                }
                if (!skip) {
                    // The first cell beyond the width ends the row: with 3 columns, ss:Index 5
                    // gives column 4 and stops here. The loop is left before SetToNextChild could
                    // return the cursor to the Row, so that is done by hand.
                    if (column >= numColumns) {
                        xml.SetToParent();
                        break;
                    }
                    if (xml.SetToFirstChild("Data")) {
                        if (xml.HasContent()) {
                            table.Set(column, row, xml.GetContent());
                        }
                        xml.SetToParent();
                    } else {
                        table.Set(column, row, Util::String());
                    }
                    column++;
                }
                moreCells = xml.SetToNextChild("Cell");
            }
        }
        row++;
        // Rows after the measured height are not read. The cursor goes back to the Table, as
        // ReadWorkbook expects.
        if (row >= numRows) {
            xml.SetToParent();
            break;
        }
        moreRows = xml.SetToNextChild("Row");
    }
}

// Does not return for a bad index, so the callers can use the index straight afterwards. The
// caller argument puts the public method's name into the message.
void ExcelXmlReader::CheckTableIndex(int tableIndex, const char* caller) const {
    if (tableIndex < 0 || tableIndex >= _tables.Size()) {
        Core::Error("ExcelXmlReader::%s(): no table %d in '%s' (it has %d)!", caller, tableIndex,
                    GetUriText().AsCharPtr(), _tables.Size());
    }
}

const Util::String& ExcelXmlReader::GetTableName(int tableIndex) const {
    CheckTableIndex(tableIndex, "GetTableName");
    return _tableNames[tableIndex];
}

int ExcelXmlReader::FindTableIndex(const Util::String& name) const {
    return _tableNames.FindIndex(name);
}

int ExcelXmlReader::GetNumRows(int tableIndex) const {
    CheckTableIndex(tableIndex, "GetNumRows");
    return _tables[tableIndex].Height();
}

int ExcelXmlReader::GetNumColumns(int tableIndex) const {
    CheckTableIndex(tableIndex, "GetNumColumns");
    return _tables[tableIndex].Width();
}

int ExcelXmlReader::FindColumnIndex(const Util::String& title, int tableIndex) const {
    CheckTableIndex(tableIndex, "FindColumnIndex");
    const Util::FixedTable<Util::String>& table = _tables[tableIndex];
    // An empty table has no row 0 to search for titles.
    if (table.Height() < 1) {
        return -1;
    }
    for (int column = 0; column < table.Width(); column++) {
        if (table.At(column, 0) == title) {
            return column;
        }
    }
    return -1;
}

bool ExcelXmlReader::HasColumn(const Util::String& title, int tableIndex) const {
    // Only a missing title gives false; a bad table index is still fatal.
    return FindColumnIndex(title, tableIndex) != -1;
}

const Util::String& ExcelXmlReader::GetElement(int row, int column, int tableIndex) const {
    CheckTableIndex(tableIndex, "GetElement");
    const Util::FixedTable<Util::String>& table = _tables[tableIndex];
    // Row 0 is accepted and returns a title, so loops over the data start at row 1.
    if (row < 0 || row >= table.Height() || column < 0 || column >= table.Width()) {
        Core::Error("ExcelXmlReader::GetElement(): no cell at row %d, column %d of table '%s' in '%s' (%d x %d)!",
                    row, column, _tableNames[tableIndex].AsCharPtr(), GetUriText().AsCharPtr(), table.Width(),
                    table.Height());
    }
    return table.At(column, row);
}

const Util::String& ExcelXmlReader::GetElementByName(int row, const Util::String& title, int tableIndex) const {
    // The titles are searched on each call. A loop over many rows can call FindColumnIndex once
    // and then use GetElement.
    const int column = FindColumnIndex(title, tableIndex);
    if (column < 0) {
        Core::Error("ExcelXmlReader::GetElementByName(): no column '%s' in table '%s' of '%s'!", title.AsCharPtr(),
                    _tableNames[tableIndex].AsCharPtr(), GetUriText().AsCharPtr());
    }
    return GetElement(row, column, tableIndex);
}

} // namespace IO
