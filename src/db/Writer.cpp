#include "db/Writer.h"

#include "db/Command.h"
#include "db/Database.h"
#include "db/DbFactory.h"
#include "db/Table.h"
#include "db/ValueTable.h"
#include "foundation/core/Debug.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::Writer, "DBWR", Core::RefCounted);

Writer::Writer() = default;

Writer::~Writer() {
    if (_isOpen) {
        Close();
    }
}

void Writer::AddColumn(const Column& column) {
    if (_columnsByAttrId.Contains(column.attrId)) {
        Core::Warning("Db::Writer::AddColumn(): column '%s' of table '%s' declared twice\n",
                      column.attrId.GetName().AsCharPtr(), _tableName.AsCharPtr());
        return;
    }
    _columns.Append(column);
    _columnsByAttrId.Add(column.attrId, _columns.Size() - 1);
}

bool Writer::Open() {
    _valueTable = DbFactory::Instance()->CreateValueTable();
    _valueTable->BeginAddColumns();
    for (const Column& column : _columns) {
        _valueTable->AddColumn(column.attrId, false);
    }
    _valueTable->EndAddColumns();
    _inRow = false;
    _currentRow = -1;
    _isOpen = true;
    return true;
}

void Writer::Close() {
    if (!_isOpen) {
        return;
    }
    if (!_database.IsValid() || !_database->IsOpen()) {
        Core::Error("Db::Writer::Close(): no open database to write table '%s' to!", _tableName.AsCharPtr());
    }
    // Schema changes and rows go in one transaction: a replaced table is never
    // left dropped, and a crash leaves the file as it was.
    _database->BeginTransaction();
    Ptr<Table> table;
    if (_database->HasTable(_tableName)) {
        table = _database->GetTableByName(_tableName);
        // A table already laid out as declared is emptied, not dropped and
        // created again: a save that replaces its tables then leaves the
        // schema, and every statement compiled on it, as they were.
        if (_replaceTable && !table->EmptyIfLaidOutAs(_columns)) {
            _database->DeleteTable(_tableName);
            table = nullptr;
        }
    }
    const bool isNew = !table.IsValid();
    if (isNew) {
        table = DbFactory::Instance()->CreateTable();
        table->SetName(_tableName);
    }
    for (const Column& column : _columns) {
        if (!table->HasColumn(column.attrId)) {
            table->AddColumn(column);
        }
    }
    if (isNew) {
        _database->AddTable(table);
    }
    // Rows stay new: when the stored table has columns this writer does not
    // declare, the table updates stored keys column by column and adds new
    // keys, instead of replacing whole rows.
    table->BindValueTable(_valueTable);
    table->SetMergeNewRows(true);
    table->CommitChanges(true, false);
    table->SetMergeNewRows(false);
    table->UnbindValueTable();
    if (!_database->EndTransaction()) {
        EndIfBusy(*_database);
        Core::Error("Db::Writer::Close(): can't commit table '%s' of '%s': %s\n", _tableName.AsCharPtr(),
                    _database->GetURI().AsString().AsCharPtr(), _database->GetError().AsCharPtr());
    }

    _valueTable = nullptr;
    _database = nullptr;
    _inRow = false;
    _currentRow = -1;
    _isOpen = false;
}

void Writer::BeginRow() {
    CORVANE_ASSERT(_isOpen);
    _inRow = true;
    _currentRow = _valueTable->AddRow();
}

void Writer::EndRow() {
    _inRow = false;
    _currentRow = -1;
}

int Writer::Row() const {
    CORVANE_ASSERT(_inRow && _currentRow >= 0);
    return _currentRow;
}

void Writer::SetBool(const Attr::AttrId& attrId, bool value) {
    _valueTable->SetBool(attrId, Row(), value);
}

void Writer::SetInt(const Attr::AttrId& attrId, int value) {
    _valueTable->SetInt(attrId, Row(), value);
}

void Writer::SetFloat(const Attr::AttrId& attrId, float value) {
    _valueTable->SetFloat(attrId, Row(), value);
}

void Writer::SetString(const Attr::AttrId& attrId, const Util::String& value) {
    _valueTable->SetString(attrId, Row(), value);
}

void Writer::SetFloat4(const Attr::AttrId& attrId, const Math::float4& value) {
    _valueTable->SetFloat4(attrId, Row(), value);
}

void Writer::SetMatrix44(const Attr::AttrId& attrId, const Math::matrix44& value) {
    _valueTable->SetMatrix44(attrId, Row(), value);
}

void Writer::SetGuid(const Attr::AttrId& attrId, const Util::Guid& value) {
    _valueTable->SetGuid(attrId, Row(), value);
}

void Writer::SetBlob(const Attr::AttrId& attrId, const Util::Blob& value) {
    _valueTable->SetBlob(attrId, Row(), value);
}

} // namespace Db
