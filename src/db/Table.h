#pragma once

#include "attr/AttrId.h"
#include "db/Column.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/FourCC.h"
#include "foundation/util/HashTable.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Db {

class Database;
class Dataset;
class ValueTable;

// A table of a database: its name and columns, and the value table whose
// rows a commit writes. Columns are found by attribute name, FourCC or id
// without a scan. The base class keeps this state; storing it is the SQLite
// table's. Used on the thread that made it; no lock.
class Table : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Db::Table);

public:
    // How Connect treats the stored table.
    static constexpr int32_t CreateMode = 0;
    static constexpr int32_t ReadLayoutMode = 1;
    static constexpr int32_t ReadOrCreateMode = 2;
    static constexpr int kNameBuckets = 128;

    Table();

    virtual void SetName(const Util::String& name);
    virtual void CreateMultiColumnIndex(const Util::Array<Attr::AttrId>& attrIds);
    // A new dataset on this table, from the thread's factory.
    virtual Ptr<Dataset> CreateDataset();
    virtual void CommitChanges(bool resetModified, bool useTransaction);
    virtual void CommitUncommittedColumns();
    virtual void CommitDeletedRows();
    virtual void Connect(const Ptr<Database>& database, int32_t connectMode, bool ignoreUnknownColumns);
    virtual void Disconnect(bool dropTable);
    virtual void BindValueTable(const Ptr<ValueTable>& valueTable);
    virtual void UnbindValueTable();
    // Empties the stored table when it already is what a table created with
    // these columns would be; false, with nothing done, otherwise (here always).
    virtual bool EmptyIfLaidOutAs(const Util::Array<Column>& columns);

    // Appends the column and indexes it; callers test HasColumn first. A later
    // Primary column replaces an earlier one as the primary column.
    void AddColumn(const Column& column);
    // Columns are committed in list order, so the last one tells.
    bool HasUncommittedColumns() const;

    bool IsConnected() const { return _isConnected; }
    const Util::String& GetName() const { return _name; }
    const Ptr<Database>& GetDatabase() const { return _database; }
    const Ptr<ValueTable>& GetValueTable() const { return _valueTable; }
    const Util::Array<Column>& GetColumns() const { return _columns; }
    int GetNumColumns() const { return _columns.Size(); }
    const Column& GetColumn(int index) const { return _columns[index]; }
    bool HasColumn(const Attr::AttrId& attrId) const { return _columnsByAttrId.Contains(attrId); }
    bool HasColumn(const Util::String& name) const { return _columnsByName.Contains(name); }
    bool HasColumn(Util::FourCC fourCC) const { return _columnsByFourCC.Contains(fourCC); }
    // The column must exist.
    int GetColumnIndex(const Attr::AttrId& attrId) const { return _columnsByAttrId[attrId]; }
    int GetColumnIndex(const Util::String& name) const { return _columnsByName[name]; }
    int GetColumnIndex(Util::FourCC fourCC) const { return _columnsByFourCC[fourCC]; }
    // -1 when the table has no Primary column.
    int GetPrimaryColumnIndex() const { return _primaryColumnIndex; }
    // Requires a Primary column.
    const Column& GetPrimaryColumn() const { return _columns[_primaryColumnIndex]; }
    // The writer's rows may hold only some of the stored columns: while set,
    // a commit updates new rows whose key is stored column by column instead
    // of replacing them whole. Datasets leave it off.
    void SetMergeNewRows(bool merge) { _mergeNewRows = merge; }
    bool MergesNewRows() const { return _mergeNewRows; }

protected:
    ~Table() override;

    // For the subclass, which marks columns committed or indexed.
    Column& ColumnAt(int index) { return _columns[index]; }

private:
    bool _isConnected = false;
    Ptr<Database> _database;
    Ptr<ValueTable> _valueTable;
    Util::String _name;
    Util::Array<Column> _columns;
    Util::HashTable<Util::String, int> _columnsByName;
    Util::Dictionary<Util::FourCC, int> _columnsByFourCC;
    Util::Dictionary<Attr::AttrId, int> _columnsByAttrId;
    int32_t _primaryColumnIndex = -1;
    bool _mergeNewRows = false;
};

} // namespace Db
