#pragma once

#include "attr/AttrId.h"
#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/String.h"

namespace Math {
class float4;
class matrix44;
} // namespace Math

namespace Util {
class Blob;
class Guid;
} // namespace Util

namespace IO {
class URI;
} // namespace IO

namespace Db {

class Database;
class ValueTable;

// One prepared statement of the storage engine: compiled once, bound and run
// any number of times. Result rows go into the value table given to Compile.
// Parameter indices start at 0 for the statement's first parameter; named
// parameters are written ":" and the attribute's name. The SQLite command is
// the only implementation; the class is not registered.
class Command : public Core::RefCounted {
public:
    Command();

    // Stores the arguments; the subclass compiles.
    virtual bool Compile(const Ptr<Database>& database, const Util::String& sqlText, ValueTable* valueTable);
    virtual bool Execute() = 0;
    virtual void Clear() = 0;
    virtual bool IsValid() const = 0;
    // The rows the last Execute inserted, updated or deleted (a statement
    // that writes nothing: 0); -1 where the backend cannot tell.
    virtual int GetChangedRows() const { return -1; }
    // -1 when the statement has no such parameter.
    virtual int GetParameterIndex(const Attr::AttrId& attrId) const = 0;
    virtual int GetParameterIndex(const Util::String& name) const = 0;

    virtual void BindInt(const Attr::AttrId& attrId, int value) = 0;
    virtual void BindInt(const Util::String& name, int value) = 0;
    virtual void BindInt(int index, int value) = 0;
    virtual void BindFloat(const Attr::AttrId& attrId, float value) = 0;
    virtual void BindFloat(const Util::String& name, float value) = 0;
    virtual void BindFloat(int index, float value) = 0;
    virtual void BindBool(const Attr::AttrId& attrId, bool value) = 0;
    virtual void BindBool(const Util::String& name, bool value) = 0;
    virtual void BindBool(int index, bool value) = 0;
    virtual void BindFloat4(const Attr::AttrId& attrId, const Math::float4& value) = 0;
    virtual void BindFloat4(const Util::String& name, const Math::float4& value) = 0;
    virtual void BindFloat4(int index, const Math::float4& value) = 0;
    virtual void BindString(const Attr::AttrId& attrId, const Util::String& value) = 0;
    virtual void BindString(const Util::String& name, const Util::String& value) = 0;
    virtual void BindString(int index, const Util::String& value) = 0;
    virtual void BindMatrix44(const Attr::AttrId& attrId, const Math::matrix44& value) = 0;
    virtual void BindMatrix44(const Util::String& name, const Math::matrix44& value) = 0;
    virtual void BindMatrix44(int index, const Math::matrix44& value) = 0;
    virtual void BindBlob(const Attr::AttrId& attrId, const Util::Blob& value) = 0;
    virtual void BindBlob(const Util::String& name, const Util::Blob& value) = 0;
    virtual void BindBlob(int index, const Util::Blob& value) = 0;
    virtual void BindGuid(const Attr::AttrId& attrId, const Util::Guid& value) = 0;
    virtual void BindGuid(const Util::String& name, const Util::Guid& value) = 0;
    virtual void BindGuid(int index, const Util::Guid& value) = 0;

    // Compile, then Execute when it compiled.
    bool CompileAndExecute(const Ptr<Database>& database, const Util::String& sqlText, ValueTable* valueTable);

    const Util::String& GetSqlText() const { return _sqlText; }
    const Util::String& GetError() const { return _error; }
    // The last Compile or Execute failed because another connection (another
    // program) held the file longer than the database waits.
    bool IsBusy() const { return _busy; }
    const Ptr<Database>& GetDatabase() const { return _database; }
    const Ptr<ValueTable>& GetValueTable() const { return _valueTable; }

protected:
    ~Command() override;

    void SetError(const Util::String& error) { _error = error; }
    void SetBusy(bool busy) { _busy = busy; }
    void ReleaseValueTable();

private:
    Util::String _sqlText;
    Util::String _error;
    bool _busy = false;
    Ptr<Database> _database;
    Ptr<ValueTable> _valueTable;
};

// The statement as a fatal message quotes it beside SQLite's own text. A
// report holds 4095 characters, so a statement that would crowd the error out
// keeps its beginning and its end around " ... ", and the whole error fits.
Util::String SqlForMessage(const Util::String& sql, const Util::String& error);

// The line a fatal message ends with to name the database: its file, or that
// it lives in memory.
Util::String DatabasePlace(const Database& database);

// Ends the process with the report of a command that failed: the words the
// format makes, then the database file the command ran on, so that a file
// damaged inside one of its records is named whichever query meets it. A
// command that another program held up ends as BusyError.
[[noreturn]] void CommandError(const Command& command, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Ends the process for a database file that another program holds (its lock
// waited for in vain), in the same plain words wherever the game meets it: a
// known condition, no fault, so exit code 3 without a crash report. The file
// is left as it is: nothing is set aside, and what it held stays.
[[noreturn]] void BusyError(const IO::URI& uri, const Util::String& reason);
// BusyError when the database's last transaction failed for another program.
void EndIfBusy(const Database& database);

} // namespace Db
