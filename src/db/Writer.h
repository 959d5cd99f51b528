#pragma once

#include "attr/AttrId.h"
#include "db/Column.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Db {

class Database;
class ValueTable;

// Collects rows for one table in memory and writes them all, in one
// transaction, when it is closed: the table is created when missing (or
// dropped and created anew with SetReplaceTable, unless it is laid out as
// declared already: then it is only emptied, and the schema stays), declared
// columns it lacks are added, and the rows are stored by their Primary
// column. A row whose key is stored replaces the stored row when the writer
// declares every stored column; otherwise the declared columns of the stored
// row are updated and the others keep their values, and a row with a new key
// is added.
//
// Use: Create, SetDatabase, SetTableName, SetReplaceTable, AddColumn for
// every column (each attribute once, normally one Primary), Open, then
// BeginRow, setters, EndRow for each row, Close. Releasing an open writer
// closes it, so its rows are written. Write errors end the process.
// Main thread only.
class Writer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Db::Writer);

public:
    Writer();

    void SetDatabase(const Ptr<Database>& database) { _database = database; }
    void SetTableName(const Util::String& tableName) { _tableName = tableName; }
    void SetReplaceTable(bool replaceTable) { _replaceTable = replaceTable; }
    // A second column of a declared attribute is a warning and ignored.
    void AddColumn(const Column& column);

    // Starts an empty row set with the declared columns; true. Touches no database.
    bool Open();
    // Writes the rows; the database and the rows are released afterwards.
    void Close();
    bool IsOpen() const { return _isOpen; }

    void BeginRow();
    void EndRow();
    // The attribute must be a declared column of the setter's type; between
    // BeginRow and EndRow.
    void SetBool(const Attr::AttrId& attrId, bool value);
    void SetInt(const Attr::AttrId& attrId, int value);
    void SetFloat(const Attr::AttrId& attrId, float value);
    void SetString(const Attr::AttrId& attrId, const Util::String& value);
    void SetFloat4(const Attr::AttrId& attrId, const Math::float4& value);
    void SetMatrix44(const Attr::AttrId& attrId, const Math::matrix44& value);
    void SetGuid(const Attr::AttrId& attrId, const Util::Guid& value);
    void SetBlob(const Attr::AttrId& attrId, const Util::Blob& value);

    // The collected rows, for callers that set cells themselves; null while closed.
    const Ptr<ValueTable>& GetValueTable() const { return _valueTable; }
    int GetCurrentRow() const { return _currentRow; }
    const Util::Array<Column>& GetColumns() const { return _columns; }

protected:
    ~Writer() override;

private:
    int Row() const;

    Ptr<Database> _database;
    bool _isOpen = false;
    bool _inRow = false;
    Util::String _tableName;
    Util::Array<Column> _columns;
    Util::Dictionary<Attr::AttrId, int> _columnsByAttrId;
    Ptr<ValueTable> _valueTable;
    bool _replaceTable = false;
    int32_t _currentRow = -1;
};

} // namespace Db
