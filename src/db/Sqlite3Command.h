#pragma once

#include "db/Command.h"
#include "db/Sqlite3Database.h"
#include "foundation/util/Array.h"

#include <cstdint>

struct sqlite3_stmt;

namespace Db {

// Where SQL meets SQLite: exactly one statement, compiled once, with binders
// for every attribute value type and a reader that copies each result row
// into the value table by the types of its columns.
//
// Storage of the types: Int and Bool as integers (only 1 reads as true),
// Float as a double, String as text, Float4 as 16 bytes of four floats,
// Matrix44 as 64 bytes, Guid as its 16 bytes, Blob as its bytes; floats are
// little-endian. A null result cell keeps its column's default.
//
// A compiled statement goes back to its database when the command is
// cleared, for the next command of the same text.
//
// A failed compile or step returns false with SQLite's message in GetError;
// a busy database is waited for within its connection's while of
// kBusyRetrySec (Sqlite3Database), then fails the same way, and IsBusy. A
// statement whose tables changed since the compile is compiled again, with
// its bindings, when it runs.
// Several statements in one text, misuse and unknown step results are fatal.
class Sqlite3Command : public Command {
    CORVANE_DECLARE_CLASS(Db::Sqlite3Command);

public:
    static constexpr double kBusyRetrySec = Sqlite3Database::kBusyWaitSec;
    static constexpr unsigned kBusySleepMs = Sqlite3Database::kBusySleepMs;
    static constexpr int kMaxSchemaRetries = 50;

    Sqlite3Command();

    // The database must be an open Sqlite3Database.
    bool Compile(const Ptr<Database>& database, const Util::String& sqlText, ValueTable* valueTable) override;
    // Steps to the end, appending every row to the value table (tracking off
    // meanwhile), then resets the statement so it can run again.
    bool Execute() override;
    void Clear() override;
    bool IsValid() const override;
    int GetChangedRows() const override { return _changedRows; }
    int GetParameterIndex(const Attr::AttrId& attrId) const override;
    int GetParameterIndex(const Util::String& name) const override;

    // The results of the binds are not examined; an index or name the
    // statement does not have binds nothing.
    void BindInt(const Attr::AttrId& attrId, int value) override;
    void BindInt(const Util::String& name, int value) override;
    void BindInt(int index, int value) override;
    void BindFloat(const Attr::AttrId& attrId, float value) override;
    void BindFloat(const Util::String& name, float value) override;
    void BindFloat(int index, float value) override;
    void BindBool(const Attr::AttrId& attrId, bool value) override;
    void BindBool(const Util::String& name, bool value) override;
    void BindBool(int index, bool value) override;
    void BindFloat4(const Attr::AttrId& attrId, const Math::float4& value) override;
    void BindFloat4(const Util::String& name, const Math::float4& value) override;
    void BindFloat4(int index, const Math::float4& value) override;
    void BindString(const Attr::AttrId& attrId, const Util::String& value) override;
    void BindString(const Util::String& name, const Util::String& value) override;
    void BindString(int index, const Util::String& value) override;
    void BindMatrix44(const Attr::AttrId& attrId, const Math::matrix44& value) override;
    void BindMatrix44(const Util::String& name, const Math::matrix44& value) override;
    void BindMatrix44(int index, const Math::matrix44& value) override;
    // An empty blob binds a zero-length blob, never nothing: a reused
    // statement must not keep the previous row's blob.
    void BindBlob(const Attr::AttrId& attrId, const Util::Blob& value) override;
    void BindBlob(const Util::String& name, const Util::Blob& value) override;
    void BindBlob(int index, const Util::Blob& value) override;
    void BindGuid(const Attr::AttrId& attrId, const Util::Guid& value) override;
    void BindGuid(const Util::String& name, const Util::Guid& value) override;
    void BindGuid(int index, const Util::Guid& value) override;

    void UpdateError();

protected:
    ~Sqlite3Command() override;

private:
    void ReadResultRow();
    bool Recompile();
    void MapResultColumns(ValueTable* valueTable);

    // A result column the value table takes: where it goes and as what, so
    // a row is read without asking the table.
    struct ResultColumn {
        int32_t index;
        int32_t col;
        // The cell's place in a row, taken when a run starts.
        int32_t offset;
        Attr::ValueType type;
    };

    sqlite3_stmt* _statement = nullptr;
    // The result columns the value table has, grouped by type (ints and
    // bools, floats, strings, then the rest), each group in result order: a
    // row is read group by group, without choosing the type per cell.
    Util::Array<ResultColumn> _resultColumns;
    int32_t _integersEnd = 0;
    int32_t _floatsEnd = 0;
    int32_t _stringsEnd = 0;
    // The value table had no columns at the compile: it takes every result column.
    bool _addsColumns = false;
    // A CREATE, DROP or ALTER: once it ran, the database forgets the
    // statements it keeps.
    bool _changesSchema = false;
    int _changedRows = -1;
};

} // namespace Db
