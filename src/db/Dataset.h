#pragma once

#include "attr/AttrId.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"

namespace Db {

class FilterSet;
class Table;
class ValueTable;

// A query over one table: a filter set with the row conditions and a value
// table that receives the result rows and carries changes back. The base
// class prepares the value table's columns and binds it to the table; running
// the query is the SQLite dataset's. Used on the thread of its factory.
class Dataset : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Db::Dataset);

public:
    // Takes a new filter set and value table from the thread's factory.
    Dataset();

    // Gives the value table a column for every table column it lacks, in the
    // table's order, not tracked as new.
    virtual void AddAllTableColumns();
    virtual void PerformQuery(bool appendRows);
    virtual void CommitChanges(bool resetModified);
    virtual void CommitDeletedRows();
    virtual void SetTable(const Ptr<Table>& table);
    // Binds the value table to the table.
    virtual bool Connect();
    virtual void Disconnect();

    // A column tracked as new, so that connecting adds it to the table.
    void AddColumn(const Attr::AttrId& attrId);

    bool IsConnected() const { return _isConnected; }
    const Ptr<Table>& GetTable() const { return _table; }
    const Ptr<FilterSet>& GetFilterSet() const { return _filterSet; }
    const Ptr<ValueTable>& GetValueTable() const { return _valueTable; }

protected:
    ~Dataset() override;

private:
    bool _isConnected = false;
    Ptr<Table> _table;
    Ptr<FilterSet> _filterSet;
    Ptr<ValueTable> _valueTable;
};

} // namespace Db
