#pragma once

#include "attr/Attribute.h"
#include "db/Database.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Db {

class Dataset;
class ValueTable;

// Loads one table of a database with one query: every column, optionally
// only the rows whose columns equal given values (joined by AND, bound as
// parameters), into a value table that the typed getters read row by row.
//
// Use: Create, SetDatabase, SetTableName, AddFilterAttr zero or more times,
// Open, then SetToRow and the getters for each row, Close. Open makes row 0
// current. A missing table ends the process; callers that read an optional
// table ask the database's HasTable first. Close releases the database, so a
// reader is opened again only after SetDatabase; its filters stay.
//
// The getters take an attribute whose column the table has, of the getter's
// type; references stay valid until Close. Main thread only.
class Reader : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Db::Reader);

public:
    Reader();

    void SetDatabase(const Ptr<Database>& database) { _database = database; }
    void SetTableName(const Util::String& tableName) { _tableName = tableName; }
    void AddFilterAttr(const Attr::Attribute& attr) { _filterAttrs.Append(attr); }

    // Runs the query; true. Query errors end the process with the statement.
    bool Open();
    void Close();
    bool IsOpen() const { return _isOpen; }

    int GetNumRows() const;
    void SetToRow(int rowIndex);
    int GetCurrentRow() const { return _currentRow; }
    bool HasAttr(const Attr::AttrId& attrId) const;

    bool GetBool(const Attr::AttrId& attrId) const;
    int GetInt(const Attr::AttrId& attrId) const;
    float GetFloat(const Attr::AttrId& attrId) const;
    const Util::String& GetString(const Attr::AttrId& attrId) const;
    Math::float4 GetFloat4(const Attr::AttrId& attrId) const;
    Math::matrix44 GetMatrix44(const Attr::AttrId& attrId) const;
    const Util::Guid& GetGuid(const Attr::AttrId& attrId) const;
    const Util::Blob& GetBlob(const Attr::AttrId& attrId) const;

    // The whole result, for callers that keep or copy rows; null while closed.
    const Ptr<ValueTable>& GetValueTable() const { return _valueTable; }
    const Util::String& GetTableName() const { return _tableName; }
    const Util::Array<Attr::Attribute>& GetFilterAttrs() const { return _filterAttrs; }

protected:
    ~Reader() override;

private:
    int Row() const;

    bool _isOpen = false;
    Ptr<Database> _database;
    Util::String _tableName;
    Util::Array<Attr::Attribute> _filterAttrs;
    Ptr<Dataset> _dataset;
    Ptr<ValueTable> _valueTable;
    int32_t _currentRow = -1;
};

} // namespace Db
