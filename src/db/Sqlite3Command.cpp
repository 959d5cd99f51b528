#include "db/Sqlite3Command.h"

#include "db/Sqlite3Database.h"
#include "db/ValueTable.h"
#include "foundation/core/Debug.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::Sqlite3Command, "S3CD", Core::RefCounted);

namespace {

constexpr int kFloat4Bytes = 16;
constexpr int kFloat3Bytes = 12;
constexpr int kMatrixBytes = 64;

// The first count bytes of a result blob, the rest of out zeroed: stored
// values have the full size, but a file edited by hand may not.
void CopyBlobBytes(sqlite3_stmt* statement, int column, void* out, int count) {
    std::memset(out, 0, static_cast<size_t>(count));
    const void* bytes = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    const int n = std::min(size, count);
    if (bytes != nullptr && n > 0) {
        std::memcpy(out, bytes, static_cast<size_t>(n));
    }
}

// The order a row's cells are read in: ints and bools, floats, strings, the rest.
int ReadGroup(Attr::ValueType type) {
    switch (type) {
    case Attr::ValueType::Int:
    case Attr::ValueType::Bool: return 0;
    case Attr::ValueType::Float: return 1;
    case Attr::ValueType::String: return 2;
    default: return 3;
    }
}

// Whether the statement changes the schema (CREATE, DROP or ALTER, in any
// case after leading blanks), after which no statement compiled before runs.
bool ChangesSchema(const Util::String& sqlText) {
    const char* text = sqlText.AsCharPtr();
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') {
        text++;
    }
    for (const char* keyword : {"CREATE", "DROP", "ALTER"}) {
        const size_t length = std::strlen(keyword);
        if (strncasecmp(text, keyword, length) == 0 && !std::isalnum(static_cast<unsigned char>(text[length])) &&
            text[length] != '_') {
            return true;
        }
    }
    return false;
}

// What a null real reads as; -0.0 is a value of its own.
bool IsPositiveZero(float value) {
    return value == 0.0f && !std::signbit(value);
}

void Float4ToBytes(const Math::float4& value, float (&out)[4]) {
    out[0] = value.x();
    out[1] = value.y();
    out[2] = value.z();
    out[3] = value.w();
}

void MatrixToBytes(const Math::matrix44& value, float (&out)[16]) {
    for (int row = 0; row < 4; row++) {
        const Math::float4& r = value.row(row);
        out[row * 4 + 0] = r.x();
        out[row * 4 + 1] = r.y();
        out[row * 4 + 2] = r.z();
        out[row * 4 + 3] = r.w();
    }
}

} // namespace

Sqlite3Command::Sqlite3Command() = default;

Sqlite3Command::~Sqlite3Command() {
    Sqlite3Command::Clear();
}

bool Sqlite3Command::Compile(const Ptr<Database>& database, const Util::String& sqlText, ValueTable* valueTable) {
    Clear();
    Command::Compile(database, sqlText, valueTable);
    if (!database.IsValid() || !database->IsA(Sqlite3Database::RTTI)) {
        Core::Error("Sqlite3Command::Compile(): no SQLite database for '%s'!\n", sqlText.AsCharPtr());
    }
    sqlite3* handle = static_cast<Sqlite3Database*>(database.Get())->GetHandle();
    if (handle == nullptr) {
        Core::Error("Sqlite3Command::Compile(): database '%s' is not open (cmd: %s)!\n",
                    database->GetURI().AsString().AsCharPtr(), sqlText.AsCharPtr());
    }

    Sqlite3Database* const sqliteDatabase = static_cast<Sqlite3Database*>(database.Get());
    SetBusy(false);
    _changesSchema = ChangesSchema(sqlText);
    _statement = sqliteDatabase->TakeStatement(sqlText);
    if (_statement != nullptr) {
        MapResultColumns(valueTable);
        return true;
    }
    const char* tail = nullptr;
    // Reading the schema may wait on another connection's lock.
    sqliteDatabase->EndBusyWaitOutsideTransaction();
    // The legacy prepare: a step error is reported as SQLITE_ERROR and a
    // schema change expires the statement instead of recompiling it quietly.
    const int result = sqliteDatabase->Prepare(sqlText, &_statement, &tail);
    if (result != SQLITE_OK) {
        UpdateError();
        SetBusy((result & 0xff) == SQLITE_BUSY);
        sqlite3_finalize(_statement);
        _statement = nullptr;
        return false;
    }
    if (tail != nullptr && *tail != 0) {
        CommandError(*this, "Sqlite3Command::Compile(): Only one SQL statement allowed (cmd: %s)\n",
                     sqlText.AsCharPtr());
    }
    MapResultColumns(valueTable);
    return true;
}

void Sqlite3Command::MapResultColumns(ValueTable* valueTable) {
    _resultColumns.Clear();
    _integersEnd = 0;
    _floatsEnd = 0;
    _stringsEnd = 0;
    if (valueTable == nullptr || _statement == nullptr) {
        return;
    }
    const int numColumns = sqlite3_column_count(_statement);
    if (numColumns <= 0) {
        return;
    }
    Util::Array<Attr::AttrId> attrIds;
    attrIds.Reserve(numColumns);
    for (int i = 0; i < numColumns; i++) {
        const char* name = sqlite3_column_name(_statement, i);
        attrIds.Append(Attr::AttrId(Util::String(name != nullptr ? name : "")));
    }
    // A table without columns takes the statement's; it keeps taking them
    // when a schema change compiles the statement again.
    if (valueTable->GetNumColumns() == 0) {
        _addsColumns = true;
    }
    if (_addsColumns) {
        for (const Attr::AttrId& attrId : attrIds) {
            if (!valueTable->HasColumn(attrId)) {
                valueTable->AddColumn(attrId, false);
            }
        }
    }
    Util::Array<ResultColumn> mapped;
    mapped.Reserve(numColumns);
    for (int i = 0; i < numColumns; i++) {
        const int col = valueTable->FindColumnIndex(attrIds[i]);
        if (col >= 0) {
            mapped.Append(ResultColumn{i, col, valueTable->GetColumnOffset(col), valueTable->GetColumnValueType(col)});
        }
    }
    _resultColumns.Reserve(mapped.Size());
    int32_t* const groupEnds[] = {&_integersEnd, &_floatsEnd, &_stringsEnd};
    for (int group = 0; group < 4; group++) {
        for (const ResultColumn& result : mapped) {
            if (ReadGroup(result.type) == group) {
                _resultColumns.Append(result);
            }
        }
        if (group < 3) {
            *groupEnds[group] = _resultColumns.Size();
        }
    }
}

bool Sqlite3Command::Execute() {
    if (_statement == nullptr) {
        CommandError(*this, "Sqlite3Command::Execute(): sqlite3_step() returned SQLITE_MISUSE!");
    }
    ValueTable* valueTable = GetValueTable().Get();
    if (valueTable != nullptr) {
        valueTable->SetTrackModifications(false);
        // Columns a batch laid out since the compile have their places now.
        for (ResultColumn& result : _resultColumns) {
            result.offset = valueTable->GetColumnOffset(result.col);
        }
    }
    _changedRows = -1;
    SetBusy(false);
    // Compile made sure of the kind.
    Sqlite3Database* const database = static_cast<Sqlite3Database*>(GetDatabase().Get());
    database->EndBusyWaitOutsideTransaction();
    int schemaRetries = 0;
    for (;;) {
        const int result = sqlite3_step(_statement);
        switch (result & 0xff) {
        case SQLITE_ROW:
            if (valueTable != nullptr) {
                ReadResultRow();
            }
            continue;
        case SQLITE_BUSY:
            // Another connection holds the lock. SQLite skips its busy
            // handler where waiting could never end (it holds a lock the
            // other one waits for); the retries keep to the same while.
            if (database->WaitWhileBusy()) {
                continue;
            }
            sqlite3_reset(_statement);
            UpdateError();
            SetBusy(true);
            database->NoteBusyGiveUp(GetError());
            break;
        case SQLITE_DONE:
            // The connection's count is the last writing statement's, which
            // need not be this one.
            _changedRows = sqlite3_stmt_readonly(_statement) ? 0 : sqlite3_changes(sqlite3_db_handle(_statement));
            sqlite3_reset(_statement);
            if (_changesSchema) {
                database->ForgetKeptStatements();
            }
            if (valueTable != nullptr) {
                valueTable->SetTrackModifications(true);
            }
            database->EndBusyWaitOutsideTransaction();
            return true;
        case SQLITE_ERROR: {
            // The legacy step reports only that something failed; the reset
            // sets the real error and its text.
            const int error = sqlite3_reset(_statement);
            // A schema change since the compile: the same text compiles
            // again, with its bindings, as often as SQLite's own prepare would.
            if ((error & 0xff) == SQLITE_SCHEMA && schemaRetries++ < kMaxSchemaRetries) {
                // Every statement compiled before the change is stale, the
                // kept ones too (another connection may have made it).
                database->ForgetKeptStatements();
                if (Recompile()) {
                    continue;
                }
            }
            UpdateError();
            SetBusy((error & 0xff) == SQLITE_BUSY);
            break;
        }
        case SQLITE_MISUSE:
            CommandError(*this, "Sqlite3Command::Execute(): sqlite3_step() returned SQLITE_MISUSE!");
        default:
            CommandError(*this,
                         "Sqlite3Command::Execute(): unknown error code returned from sqlite3_step() (CAN'T HAPPEN!)");
        }
        if (valueTable != nullptr) {
            valueTable->SetTrackModifications(true);
        }
        database->EndBusyWaitOutsideTransaction();
        return false;
    }
}

bool Sqlite3Command::Recompile() {
    sqlite3_stmt* fresh = nullptr;
    if (static_cast<Sqlite3Database*>(GetDatabase().Get())->Prepare(GetSqlText(), &fresh, nullptr) != SQLITE_OK) {
        sqlite3_finalize(fresh);
        return false;
    }
    sqlite3_transfer_bindings(_statement, fresh);
    sqlite3_finalize(_statement);
    _statement = fresh;
    MapResultColumns(GetValueTable().Get());
    return true;
}

void Sqlite3Command::ReadResultRow() {
    ValueTable* valueTable = GetValueTable().Get();
    // A row read is no change: a commit of the table writes it only once
    // someone sets its cells. Int, float and bool cells are written in place
    // (nothing below moves the rows), the others with tracking switched off.
    const int row = valueTable->AddStoredRow();
    unsigned char* const cells = valueTable->GetRowCells(row);
    // Kept in a register across the calls into SQLite.
    sqlite3_stmt* const statement = _statement;
    const ResultColumn* result = _resultColumns.begin();
    // Calls into SQLite cost, so a cell's type is asked only where a null
    // cannot show otherwise: a null reads as 0 and as a null text or blob
    // pointer. A 0 read into a cell that holds 0 already (the new row's
    // default) needs no answer either way.
    for (const ResultColumn* const end = _resultColumns.begin() + _integersEnd; result != end; ++result) {
        unsigned char* const cell = cells + result->offset;
        int32_t value = sqlite3_column_int(statement, result->index);
        if (result->type == Attr::ValueType::Bool) {
            // Only 1 reads as true.
            value = value == 1 ? 1 : 0;
        }
        int32_t held;
        std::memcpy(&held, cell, sizeof(held));
        if (value != held && (value != 0 || sqlite3_column_type(statement, result->index) != SQLITE_NULL)) {
            std::memcpy(cell, &value, sizeof(value));
        }
    }
    for (const ResultColumn* const end = _resultColumns.begin() + _floatsEnd; result != end; ++result) {
        unsigned char* const cell = cells + result->offset;
        const float value = static_cast<float>(sqlite3_column_double(statement, result->index));
        float held;
        std::memcpy(&held, cell, sizeof(held));
        if (!IsPositiveZero(value) ||
            (!IsPositiveZero(held) && sqlite3_column_type(statement, result->index) != SQLITE_NULL)) {
            std::memcpy(cell, &value, sizeof(value));
        }
    }
    for (const ResultColumn* const end = _resultColumns.begin() + _stringsEnd; result != end; ++result) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, result->index));
        if (text != nullptr) {
            // Up to the first zero, as a string made from the text would hold.
            valueTable->SetStringRange(result->col, row, text, static_cast<int>(std::strlen(text)));
        }
    }
    for (; result != _resultColumns.end(); ++result) {
        const int i = result->index;
        const int col = result->col;
        switch (result->type) {
        case Attr::ValueType::Float4: {
            if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
                break;
            }
            float f[4];
            // Three floats stand for a vector with w = 0.
            const int size = sqlite3_column_bytes(statement, i);
            CopyBlobBytes(statement, i, f, size >= kFloat4Bytes ? kFloat4Bytes : kFloat3Bytes);
            f[3] = size >= kFloat4Bytes ? f[3] : 0.0f;
            valueTable->SetFloat4(col, row, Math::float4(f[0], f[1], f[2], f[3]));
            break;
        }
        case Attr::ValueType::Matrix44: {
            if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
                break;
            }
            float m[16];
            CopyBlobBytes(statement, i, m, kMatrixBytes);
            valueTable->SetMatrix44(col, row,
                                    Math::matrix44(Math::float4(m[0], m[1], m[2], m[3]),
                                                   Math::float4(m[4], m[5], m[6], m[7]),
                                                   Math::float4(m[8], m[9], m[10], m[11]),
                                                   Math::float4(m[12], m[13], m[14], m[15])));
            break;
        }
        case Attr::ValueType::Blob: {
            const void* bytes = sqlite3_column_blob(statement, i);
            const int size = sqlite3_column_bytes(statement, i);
            // Null and empty alike leave the empty default.
            if (bytes != nullptr && size > 0) {
                Util::Blob blob;
                blob.Set(bytes, size);
                valueTable->SetBlob(col, row, blob);
            }
            break;
        }
        case Attr::ValueType::Guid: {
            if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
                break;
            }
            unsigned char bytes[Util::Guid::kSizeBytes];
            CopyBlobBytes(statement, i, bytes, Util::Guid::kSizeBytes);
            valueTable->SetGuid(col, row, Util::Guid(bytes, Util::Guid::kSizeBytes));
            break;
        }
        default:
            CommandError(*this, "Sqlite3Command::ReadResultRow(): invalid attribute type!");
        }
    }
}

void Sqlite3Command::Clear() {
    if (_statement != nullptr) {
        // The next command of the same text on the database reuses it.
        Database* database = GetDatabase().Get();
        if (database != nullptr && database->IsA(Sqlite3Database::RTTI)) {
            static_cast<Sqlite3Database*>(database)->KeepStatement(GetSqlText(), _statement);
        } else {
            sqlite3_finalize(_statement);
        }
        _statement = nullptr;
    }
    ReleaseValueTable();
    _addsColumns = false;
    _resultColumns.Clear();
    _integersEnd = 0;
    _floatsEnd = 0;
    _stringsEnd = 0;
}

bool Sqlite3Command::IsValid() const {
    return _statement != nullptr && !sqlite3_expired(_statement);
}

int Sqlite3Command::GetParameterIndex(const Attr::AttrId& attrId) const {
    return GetParameterIndex(attrId.GetName());
}

int Sqlite3Command::GetParameterIndex(const Util::String& name) const {
    if (_statement == nullptr) {
        return -1;
    }
    Util::String parameter(":");
    parameter.Append(name);
    return sqlite3_bind_parameter_index(_statement, parameter.AsCharPtr()) - 1;
}

void Sqlite3Command::UpdateError() {
    const Ptr<Database>& database = GetDatabase();
    sqlite3* handle = database.IsValid() ? static_cast<Sqlite3Database*>(database.Get())->GetHandle() : nullptr;
    SetError(Util::String(handle != nullptr ? sqlite3_errmsg(handle) : "no database connection"));
}

// The binders by index. SQLite counts parameters from 1; a statement that
// does not have the index refuses the bind, which is not examined.

void Sqlite3Command::BindInt(int index, int value) {
    if (_statement != nullptr && index >= 0) {
        sqlite3_bind_int(_statement, index + 1, value);
    }
}

void Sqlite3Command::BindFloat(int index, float value) {
    if (_statement != nullptr && index >= 0) {
        sqlite3_bind_double(_statement, index + 1, static_cast<double>(value));
    }
}

void Sqlite3Command::BindBool(int index, bool value) {
    if (_statement != nullptr && index >= 0) {
        sqlite3_bind_int(_statement, index + 1, value ? 1 : 0);
    }
}

void Sqlite3Command::BindFloat4(int index, const Math::float4& value) {
    if (_statement != nullptr && index >= 0) {
        float bytes[4];
        Float4ToBytes(value, bytes);
        sqlite3_bind_blob(_statement, index + 1, bytes, sizeof(bytes), SQLITE_TRANSIENT);
    }
}

void Sqlite3Command::BindString(int index, const Util::String& value) {
    if (_statement != nullptr && index >= 0) {
        sqlite3_bind_text(_statement, index + 1, value.AsCharPtr(), -1, SQLITE_TRANSIENT);
    }
}

void Sqlite3Command::BindMatrix44(int index, const Math::matrix44& value) {
    if (_statement != nullptr && index >= 0) {
        float bytes[16];
        MatrixToBytes(value, bytes);
        sqlite3_bind_blob(_statement, index + 1, bytes, sizeof(bytes), SQLITE_TRANSIENT);
    }
}

void Sqlite3Command::BindBlob(int index, const Util::Blob& value) {
    if (_statement == nullptr || index < 0) {
        return;
    }
    if (value.Size() > 0 && value.GetPtr() != nullptr) {
        sqlite3_bind_blob(_statement, index + 1, value.GetPtr(), value.Size(), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_zeroblob(_statement, index + 1, 0);
    }
}

void Sqlite3Command::BindGuid(int index, const Util::Guid& value) {
    if (_statement != nullptr && index >= 0) {
        const unsigned char* bytes = nullptr;
        const int size = value.AsBinary(bytes);
        sqlite3_bind_blob(_statement, index + 1, bytes, size, SQLITE_TRANSIENT);
    }
}

// By attribute id and by name: the index of ":name", then the index form.

void Sqlite3Command::BindInt(const Attr::AttrId& attrId, int value) {
    BindInt(GetParameterIndex(attrId), value);
}
void Sqlite3Command::BindInt(const Util::String& name, int value) {
    BindInt(GetParameterIndex(name), value);
}
void Sqlite3Command::BindFloat(const Attr::AttrId& attrId, float value) {
    BindFloat(GetParameterIndex(attrId), value);
}
void Sqlite3Command::BindFloat(const Util::String& name, float value) {
    BindFloat(GetParameterIndex(name), value);
}
void Sqlite3Command::BindBool(const Attr::AttrId& attrId, bool value) {
    BindBool(GetParameterIndex(attrId), value);
}
void Sqlite3Command::BindBool(const Util::String& name, bool value) {
    BindBool(GetParameterIndex(name), value);
}
void Sqlite3Command::BindFloat4(const Attr::AttrId& attrId, const Math::float4& value) {
    BindFloat4(GetParameterIndex(attrId), value);
}
void Sqlite3Command::BindFloat4(const Util::String& name, const Math::float4& value) {
    BindFloat4(GetParameterIndex(name), value);
}
void Sqlite3Command::BindString(const Attr::AttrId& attrId, const Util::String& value) {
    BindString(GetParameterIndex(attrId), value);
}
void Sqlite3Command::BindString(const Util::String& name, const Util::String& value) {
    BindString(GetParameterIndex(name), value);
}
void Sqlite3Command::BindMatrix44(const Attr::AttrId& attrId, const Math::matrix44& value) {
    BindMatrix44(GetParameterIndex(attrId), value);
}
void Sqlite3Command::BindMatrix44(const Util::String& name, const Math::matrix44& value) {
    BindMatrix44(GetParameterIndex(name), value);
}
void Sqlite3Command::BindBlob(const Attr::AttrId& attrId, const Util::Blob& value) {
    BindBlob(GetParameterIndex(attrId), value);
}
void Sqlite3Command::BindBlob(const Util::String& name, const Util::Blob& value) {
    BindBlob(GetParameterIndex(name), value);
}
void Sqlite3Command::BindGuid(const Attr::AttrId& attrId, const Util::Guid& value) {
    BindGuid(GetParameterIndex(attrId), value);
}
void Sqlite3Command::BindGuid(const Util::String& name, const Util::Guid& value) {
    BindGuid(GetParameterIndex(name), value);
}

} // namespace Db
