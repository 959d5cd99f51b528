#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "io/URI.h"

#include <cstdint>

namespace Db {

class Table;

// A database: a file location, how to open it, and the tables it holds, in
// the order they were added. The base class only keeps that state; the
// operations that need a storage engine are fatal stubs the SQLite database
// overrides. Used on the thread that made it; no lock.
//
// The database owns its tables; a connected table holds its database back,
// and Close disconnects every table, which breaks that cycle. The destructor
// does not close: the owner closes first.
class Database : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Db::Database);

public:
    enum AccessMode : int32_t {
        ReadOnly = 0,
        ReadWriteExisting = 1,
        ReadWriteCreate = 2,
    };

    Database();

    virtual bool Open();
    // Disconnects every table (keeping the stored ones), empties the list.
    virtual void Close();
    virtual bool AttachDatabase(const IO::URI& uri, const Util::String& name);
    virtual void DetachDatabase(const Util::String& name);
    virtual bool BeginTransaction();
    virtual bool EndTransaction();
    // Appends the table and connects it in create mode.
    virtual void AddTable(const Ptr<Table>& table);
    // Disconnects the table, dropping the stored one, and removes it. A name
    // that is not in the list is a warning and changes nothing.
    virtual void DeleteTable(const Util::String& name);
    virtual void CopyInMemoryDatabaseToFile(const IO::URI& uri);

    // The first table of the name (case-sensitive), or -1.
    int FindTableIndex(const Util::String& name) const;
    bool HasTable(const Util::String& name) const { return FindTableIndex(name) != -1; }
    // The table of the name; a name that is not in the list is a warning and
    // gives a null pointer.
    const Ptr<Table>& GetTableByName(const Util::String& name) const;
    int GetNumTables() const { return _tables.Size(); }
    const Ptr<Table>& GetTableByIndex(int index) const { return _tables[index]; }

    bool IsOpen() const { return _isOpen; }
    const Util::String& GetError() const { return _error; }
    // The last transaction could not begin or end because another connection
    // (another program) holds the file: no fault of the file or of the game.
    bool IsBusy() const { return _busy; }

    // Settings, made before Open.
    void SetURI(const IO::URI& uri) { _uri = uri; }
    const IO::URI& GetURI() const { return _uri; }
    void SetAccessMode(AccessMode accessMode) { _accessMode = accessMode; }
    AccessMode GetAccessMode() const { return _accessMode; }
    void SetInMemoryDatabase(bool inMemory) { _inMemory = inMemory; }
    bool IsInMemoryDatabase() const { return _inMemory; }
    void SetExclusiveMode(bool exclusive) { _exclusive = exclusive; }
    bool IsExclusiveMode() const { return _exclusive; }
    void SetIgnoreUnknownColumns(bool ignore) { _ignoreUnknownColumns = ignore; }
    bool GetIgnoreUnknownColumns() const { return _ignoreUnknownColumns; }

protected:
    ~Database() override;

    void SetOpen(bool isOpen) { _isOpen = isOpen; }
    void SetError(const Util::String& error) { _error = error; }
    void SetBusy(bool busy) { _busy = busy; }
    // Appends without connecting: for tables read from the file, which the
    // subclass connects itself.
    void AppendTable(const Ptr<Table>& table);

private:
    bool _isOpen = false;
    bool _ignoreUnknownColumns = false;
    IO::URI _uri;
    Util::String _error;
    AccessMode _accessMode = ReadWriteExisting;
    bool _inMemory = false;
    bool _exclusive = false;
    bool _busy = false;
    Util::Array<Ptr<Table>> _tables;
};

} // namespace Db
