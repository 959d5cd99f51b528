/*
 * Keeps a database's list of tables and its open flag, and leaves storage work to a subclass.
 * Tables enter through AddTable, which connects them, or AppendTable, which does not; lookups by
 * name go through FindTableIndex. DeleteTable and Close disconnect a table before its list entry
 * goes.
 */
#include "db/Database.h"

#include "db/Table.h"
#include "foundation/core/Debug.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::Database, "DBAS", Core::RefCounted);

Database::Database() = default;

Database::~Database() = default;

bool Database::Open() {
    _isOpen = true;
    return true;
}

void Database::Close() {
    // The flag false keeps the stored tables; DeleteTable passes true to drop one.
    for (const Ptr<Table>& table : _tables) {
        table->Disconnect(false);
    }
    _tables.Clear();
    _isOpen = false;
}

bool Database::AttachDatabase(const IO::URI&, const Util::String&) {
    Core::Error("Database::AttachDatabase called!");
}

void Database::DetachDatabase(const Util::String&) {
    Core::Error("Database::DetachDatabase() called!");
}

bool Database::BeginTransaction() {
    Core::Error("Database::BeginTransaction() called!");
}

bool Database::EndTransaction() {
    Core::Error("Database::EndTransaction() called!");
}

void Database::AddTable(const Ptr<Table>& table) {
    _tables.Append(table);
    // The table is already in the list when Connect runs, so code reached from there can find it
    // by name.
    table->Connect(Ptr<Database>(this), Table::CreateMode, false);
}

void Database::DeleteTable(const Util::String& name) {
    const int index = FindTableIndex(name);
    if (index == -1) {
        Core::Warning("Db::Database::DeleteTable(): no table '%s' in '%s'\n", name.AsCharPtr(),
                      _uri.AsString().AsCharPtr());
        return;
    }
    // Keep the table alive until it is disconnected: erasing drops the list's reference.
    const Ptr<Table> table = _tables[index];
    table->Disconnect(true);
    _tables.EraseIndex(index);
}

void Database::AppendTable(const Ptr<Table>& table) {
    _tables.Append(table);
}

void Database::CopyInMemoryDatabaseToFile(const IO::URI&) {
    Core::Error("Database::CopyInMemoryDatabaseToFile() called!");
}

// A linear search; the index holds only until the list changes.
int Database::FindTableIndex(const Util::String& name) const {
    for (int i = 0; i < _tables.Size(); i++) {
        if (_tables[i]->GetName() == name) {
            return i;
        }
    }
    return -1;
}

const Ptr<Table>& Database::GetTableByName(const Util::String& name) const {
    const int index = FindTableIndex(name);
    if (index == -1) {
        Core::Warning("Db::Database::GetTableByName(): no table '%s' in '%s'\n", name.AsCharPtr(),
                      _uri.AsString().AsCharPtr());
        // The method returns a reference, so the null pointer must outlive the call; a local one
        // would dangle.
        static const Ptr<Table> none;
        return none;
    }
    // This refers to the list's own entry: take a Ptr copy before adding or deleting tables.
    return _tables[index];
}

} // namespace Db
