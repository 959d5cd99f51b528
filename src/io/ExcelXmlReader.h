#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/FixedTable.h"
#include "foundation/util/String.h"
#include "io/StreamReader.h"

namespace IO {

class XmlReader;

// Reads a spreadsheet saved in Excel's XML format (root element Workbook)
// once, at Open, into one table of text cells per worksheet, addressed by
// table, row and column from 0. Row 0 holds the column titles.
//
// A table is as wide as the run of cells with Data in the first row, and as
// high as the run of rows whose first cell has Data; surplus cells and rows
// are dropped. An "ss:Index" moves a cell to that 1-based column; an index
// below 1 drops the cell with a warning. A worksheet without a Table gives an
// empty table. An index or title that is not there is a fatal error naming
// the file.
class ExcelXmlReader : public StreamReader {
    CORVANE_DECLARE_CLASS(IO::ExcelXmlReader);

public:
    ExcelXmlReader() = default;

    bool Open() override;
    void Close() override;

    int GetNumTables() const { return _tables.Size(); }
    const Util::String& GetTableName(int tableIndex = 0) const;
    // -1 when no worksheet has the name.
    int FindTableIndex(const Util::String& name) const;
    int GetNumRows(int tableIndex = 0) const;
    int GetNumColumns(int tableIndex = 0) const;
    // The first column whose row-0 cell is the title, -1 when none.
    int FindColumnIndex(const Util::String& title, int tableIndex = 0) const;
    bool HasColumn(const Util::String& title, int tableIndex = 0) const;
    const Util::String& GetElement(int row, int column, int tableIndex = 0) const;
    const Util::String& GetElementByName(int row, const Util::String& title, int tableIndex = 0) const;

protected:
    // Closes the reader when it is still open.
    ~ExcelXmlReader() override;

private:
    bool ParseExcelXmlStream();
    bool ReadWorkbook(XmlReader& xml);
    // The cursor stands on a Table and is back there afterwards.
    void ReadTable(XmlReader& xml, Util::FixedTable<Util::String>& table, const Util::String& tableName);
    void CheckTableIndex(int tableIndex, const char* caller) const;
    Util::String GetUriText() const;

    Util::Array<Util::String> _tableNames;
    Util::Array<Util::FixedTable<Util::String>> _tables;
};

} // namespace IO
