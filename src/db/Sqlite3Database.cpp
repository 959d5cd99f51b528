#include "db/Sqlite3Database.h"

#include "attr/DbAttributes.h"
#include "db/Command.h"
#include "db/DbFactory.h"
#include "db/SqlIdentifier.h"
#include "db/Sqlite3Os.h"
#include "db/StreamOsFile.h"
#include "db/Table.h"
#include "db/ValueTable.h"
#include "foundation/core/Debug.h"
#include "foundation/util/FourCC.h"
#include "foundation/util/Variant.h"
#include "io/IoServer.h"
#include "io/Stream.h"

#include <sqlite3.h>

#include <cstring>

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::Sqlite3Database, "S3DB", Db::Database);

namespace {

DbFactory& Factory() {
    DbFactory* factory = DbFactory::Instance();
    if (factory == nullptr) {
        Core::Error("Db::Sqlite3Database: no database factory on this thread!");
    }
    return *factory;
}

IO::IoServer& IoServerOfThread(const IO::URI& uri) {
    IO::IoServer* ioServer = IO::IoServer::Instance();
    if (ioServer == nullptr) {
        Core::Error("Db::Sqlite3Database: no IO server on this thread for '%s'!\n", uri.AsString().AsCharPtr());
    }
    return *ioServer;
}

// The native path SQLite gets, already UTF-8 like every engine path: the file
// layer turns it back into the same file URI, on every route (open, attach,
// write-back).
Util::String NativePath(const IO::URI& uri) {
    return uri.GetHostAndLocalPath();
}

IO::URI FileUri(const Util::String& path) {
    IO::URI uri;
    uri.SetScheme("file");
    uri.SetLocalPath(path);
    return uri;
}

// SQLite's busy handler: waits while the connection's while lasts.
int BusyWait(void* database, int) {
    return static_cast<Sqlite3Database*>(database)->WaitWhileBusy() ? 1 : 0;
}

bool IsBusyResult(int result) {
    return (result & 0xff) == SQLITE_BUSY || (result & 0xff) == SQLITE_LOCKED;
}

// SQLite's answer means the file cannot be had as asked: SQLite cannot open
// it, may not, or may only read it.
bool IsRefusal(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_READONLY;
}

// A refusal in a player's words: what cannot be done to the file, and why in
// the system's words where the file layer heard them, else in SQLite's.
Util::String RefusalReason(bool toWrite, const Util::String& systemWords, const Util::String& sqliteWords) {
    const Util::String& why = systemWords.IsEmpty() ? sqliteWords : systemWords;
    Util::String reason;
    if (toWrite) {
        reason.Format("it cannot be written (%s)", why.AsCharPtr());
    } else if (!systemWords.IsEmpty()) {
        reason.Format("it cannot be read (%s)", why.AsCharPtr());
    } else {
        reason.Format("SQLite cannot open it (%s)", why.AsCharPtr());
    }
    return reason;
}

} // namespace

Sqlite3Database::Sqlite3Database() = default;

Sqlite3Database::~Sqlite3Database() {
    _commitCommand = nullptr;
    _beginCommand = nullptr;
}

bool Sqlite3Database::FailOpen(const Util::String& error, bool show) {
    SetError(error);
    if (show) {
        Core::Confirm("%s", error.AsCharPtr());
    }
    ForgetKeptStatements();
    sqlite3_close(_handle);
    _handle = nullptr;
    SetOpen(false);
    return false;
}

int Sqlite3Database::OpenFlags() const {
    // A connection is used by the thread that opened it only (its database
    // server is that thread's): SQLite's own mutex per connection can go.
    const int threading = SQLITE_OPEN_NOMUTEX;
    if (IsInMemoryDatabase()) {
        return threading | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
    switch (GetAccessMode()) {
    case ReadOnly: return threading | SQLITE_OPEN_READONLY;
    case ReadWriteExisting: return threading | SQLITE_OPEN_READWRITE;
    default: return threading | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
}

bool Sqlite3Database::Open() {
    Database::Open();
    IO::IoServer& ioServer = IoServerOfThread(GetURI());
    const Util::String uriText = GetURI().AsString();

    if (!ioServer.FileExists(GetURI())) {
        Util::String error;
        if (GetAccessMode() == ReadOnly || GetAccessMode() == ReadWriteExisting) {
            error.Format("Sqlite3Database::Open(): DB file '%s' doesn't exist!\n", uriText.AsCharPtr());
            SetError(error);
            SetOpen(false);
            return false;
        }
        if (!ioServer.CreateDirectory(IO::URI(uriText.ExtractToLastSlash()))) {
            error.Format("Sqlite3Database::Open(): Failed to create path for DB file '%s'!\n", uriText.AsCharPtr());
            SetError(error);
            SetOpen(false);
            return false;
        }
    }

    Sqlite3Os::Setup();
    _refusal = Util::String();
    const Util::String path = NativePath(GetURI());
    // A read-only connection cannot roll back what a killed writer left.
    if (GetAccessMode() == ReadOnly && !IsInMemoryDatabase()) {
        Util::String error;
        if (!RollBackHotJournal(path, error)) {
            SetError(error);
            SetOpen(false);
            return false;
        }
    }
    const int opened =
        sqlite3_open_v2(IsInMemoryDatabase() ? ":memory:" : path.AsCharPtr(), &_handle, OpenFlags(), nullptr);
    const Util::String systemWords(StreamOsFile::LastRefusal());
    if (opened != SQLITE_OK) {
        const Util::String error(_handle != nullptr ? sqlite3_errmsg(_handle) : "out of memory");
        if (IsRefusal(opened)) {
            _refusal = RefusalReason(false, systemWords, error);
        }
        Util::String message("Can't sqlite open. Path: ");
        message.Append(path);
        message.Append(" . Error: ");
        message.Append(error);
        Core::Confirm("%s", message.AsCharPtr());
        return FailOpen(error, false);
    }
    // The file layer falls back to reading a file it may not write (a zip
    // archive's entry): the owner decides whether that will do.
    if (!IsInMemoryDatabase() && GetAccessMode() != ReadOnly && sqlite3_db_readonly(_handle, "main") == 1) {
        _refusal = RefusalReason(true, systemWords, Util::String("attempt to write a readonly database"));
    }
    // A double-quoted name that is no column must fail to compile, not turn
    // into a text literal that silently matches nothing or everything.
    _busyWhile.End();
    _busyGiveUp = Util::String();
    SetBusy(false);
    if (sqlite3_busy_handler(_handle, BusyWait, this) != SQLITE_OK ||
        sqlite3_extended_result_codes(_handle, 1) != SQLITE_OK ||
        sqlite3_db_config(_handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr) != SQLITE_OK ||
        sqlite3_db_config(_handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr) != SQLITE_OK) {
        return FailOpen(Util::String(sqlite3_errmsg(_handle)), true);
    }

    ApplySettings();
    // Prepared once: every commit of a table runs them without compiling.
    _beginCommand = Factory().CreateCommand();
    _beginCommand->Compile(Ptr<Database>(this), "BEGIN DEFERRED", nullptr);
    _commitCommand = Factory().CreateCommand();
    _commitCommand->Compile(Ptr<Database>(this), "COMMIT", nullptr);

    if (IsInMemoryDatabase()) {
        CopyFileTablesToMemory(path);
    }
    ReadTableList();
    return true;
}

void Sqlite3Database::ApplySettings() {
    // Their results are not looked at: a setting SQLite refuses leaves its default.
    const Ptr<Command> command = Factory().CreateCommand();
    const Ptr<Database> self(this);
    Util::String sql;
    if (IsExclusiveMode()) {
        command->CompileAndExecute(self, "PRAGMA locking_mode=EXCLUSIVE", nullptr);
    }
    sql.Format("PRAGMA cache_size=%d", _cacheSize);
    command->CompileAndExecute(self, sql, nullptr);
    // A rollback journal that reaches the device before the pages it
    // protects, and the commit (the journal's end) before it counts. A
    // read-only connection writes no journal, and must not try to switch a
    // file kept in write-ahead-log mode: that leaves it unreadable.
    if (GetAccessMode() != ReadOnly || IsInMemoryDatabase()) {
        command->CompileAndExecute(self, "PRAGMA journal_mode=DELETE", nullptr);
    }
    command->CompileAndExecute(self, _synchronous ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF", nullptr);
    command->CompileAndExecute(self, _tempStore == 1 ? "PRAGMA temp_store=MEMORY" : "PRAGMA temp_store=FILE",
                               nullptr);
}

// One prepared statement per table, so that no name read from the file ever
// reaches a multi-statement call.
void Sqlite3Database::CopyFileTablesToMemory(const Util::String& path) {
    AttachDatabase(FileUri(path), kFileAlias);
    const Util::Array<Util::String> names = ReadTableNames(kFileAlias);
    const Ptr<Command> command = Factory().CreateCommand();
    for (const Util::String& name : names) {
        Util::String sql("CREATE TABLE ");
        sql.Append(SqlIdentifier::Quote(name));
        sql.Append(" AS SELECT * FROM ");
        sql.Append(SqlIdentifier::Quote(kFileAlias));
        sql.Append(".");
        sql.Append(SqlIdentifier::Quote(name));
        // SQLite's own tables (sqlite_sequence) cannot be made: skipped, as
        // is any other table that fails.
        command->CompileAndExecute(Ptr<Database>(this), sql, nullptr);
    }
    command->Clear();
    DetachDatabase(kFileAlias);
}

Util::Array<Util::String> Sqlite3Database::ReadTableNames(const Util::String& schema) {
    Util::String sql("SELECT name FROM ");
    if (schema != "main") {
        sql.Append(SqlIdentifier::Quote(schema));
        sql.Append(".");
    }
    sql.Append("sqlite_master WHERE type='table'");

    const Ptr<Command> command = Factory().CreateCommand();
    const Ptr<ValueTable> valueTable = Factory().CreateValueTable();
    valueTable->AddColumn(Attr::name, false);
    if (!command->CompileAndExecute(Ptr<Database>(this), sql, valueTable.Get())) {
        if (command->IsBusy()) {
            BusyError(GetURI(), command->GetError());
        }
        Core::Error("Sqlite3Database::Open(): can't read the tables of '%s'\nStatement: %s\nSQLite error: %s\n",
                    GetURI().AsString().AsCharPtr(), sql.AsCharPtr(), command->GetError().AsCharPtr());
    }
    Util::Array<Util::String> names;
    names.Reserve(valueTable->GetNumRows());
    for (int row = 0; row < valueTable->GetNumRows(); row++) {
        const Util::String& name = valueTable->GetString(Attr::name, row);
        if (!SqlIdentifier::IsPlain(name)) {
            Core::Error("Sqlite3Database::Open(): table name '%s' in '%s' is not a plain identifier!\n",
                        name.AsCharPtr(), GetURI().AsString().AsCharPtr());
        }
        names.Append(name);
    }
    return names;
}

void Sqlite3Database::ReadTableList() {
    const Util::Array<Util::String> names = ReadTableNames("main");
    int attributesIndex = -1;
    for (int i = 0; i < names.Size(); i++) {
        if (names[i] == kAttributesTable) {
            attributesIndex = i;
            break;
        }
    }
    // The declared attributes are registered before any other table's
    // columns are matched against the attribute registry.
    if (attributesIndex != -1) {
        ReadAttributesTable(ConnectStoredTable(names[attributesIndex]));
    }
    for (int i = 0; i < names.Size(); i++) {
        if (i != attributesIndex) {
            ConnectStoredTable(names[i]);
        }
    }
}

Ptr<Table> Sqlite3Database::ConnectStoredTable(const Util::String& name) {
    const Ptr<Table> table = Factory().CreateTable();
    // Named while disconnected, so no statement reaches the file.
    table->SetName(name);
    AppendTable(table);
    table->Connect(Ptr<Database>(this), Table::ReadLayoutMode, GetIgnoreUnknownColumns());
    return table;
}

void Sqlite3Database::ReadAttributesTable(const Ptr<Table>& table) {
    Util::String sql("SELECT ");
    sql.Append(SqlIdentifier::Quote(Attr::AttrName.GetName()));
    sql.Append(",");
    sql.Append(SqlIdentifier::Quote(Attr::AttrType.GetName()));
    sql.Append(",");
    sql.Append(SqlIdentifier::Quote(Attr::AttrReadWrite.GetName()));
    sql.Append(" FROM ");
    sql.Append(SqlIdentifier::Quote(table->GetName()));

    const Ptr<Command> command = Factory().CreateCommand();
    const Ptr<ValueTable> rows = Factory().CreateValueTable();
    rows->AddColumn(Attr::AttrName, false);
    rows->AddColumn(Attr::AttrType, false);
    rows->AddColumn(Attr::AttrReadWrite, false);
    if (!command->CompileAndExecute(Ptr<Database>(this), sql, rows.Get())) {
        if (command->IsBusy()) {
            BusyError(GetURI(), command->GetError());
        }
        Core::Error("Sqlite3Database::Open(): can't read the attributes of '%s'\nStatement: %s\nSQLite error: %s\n",
                    GetURI().AsString().AsCharPtr(), sql.AsCharPtr(), command->GetError().AsCharPtr());
    }
    for (int row = 0; row < rows->GetNumRows(); row++) {
        const Util::String& attrName = rows->GetString(Attr::AttrName, row);
        // A declared attribute never replaces a registered one.
        if (Attr::AttributeDefinition::FindByName(attrName) != nullptr) {
            continue;
        }
        // Attribute names become column names in SQL text.
        if (!SqlIdentifier::IsPlain(attrName)) {
            Core::Error("Sqlite3Database::Open(): attribute name '%s' in '%s' is not a plain identifier!\n",
                        attrName.AsCharPtr(), GetURI().AsString().AsCharPtr());
        }
        Util::String typeName = rows->GetString(Attr::AttrType, row);
        if (typeName == "vector3" || typeName == "vector4") {
            typeName = "float4";
        }
        const Attr::ValueType valueType = Util::Variant::StringToType(typeName);
        const Attr::AccessMode accessMode =
            rows->GetBool(Attr::AttrReadWrite, row) ? Attr::AccessMode::ReadWrite : Attr::AccessMode::ReadOnly;
        Attr::AttributeDefinition::RegisterDynamicAttribute(attrName, Util::FourCC(0u), valueType, accessMode);
    }
}

namespace {

// One connection for a look at a file, closed whatever happens. It opens the
// file as a database of the server does, on the engine's file layer with
// exclusive locking: that layer has no shared memory, and only so does SQLite
// read a file in write-ahead-log mode, keeping the log's index in memory.
class Sqlite3Look {
public:
    Sqlite3Look(const Util::String& path, int flags) : _toWrite((flags & SQLITE_OPEN_READWRITE) != 0) {
        Sqlite3Os::Setup();
        _result = sqlite3_open_v2(path.AsCharPtr(), &_handle, flags | SQLITE_OPEN_NOMUTEX, Sqlite3Os::kVfsName);
        _openRefusal = StreamOsFile::LastRefusal();
        _readOnly = _result == SQLITE_OK && sqlite3_db_readonly(_handle, "main") == 1;
        if (_handle != nullptr) {
            sqlite3_extended_result_codes(_handle, 1);
            sqlite3_busy_timeout(_handle, 100);
        }
        if (_result == SQLITE_OK) {
            _result = Run("PRAGMA locking_mode=EXCLUSIVE", nullptr);
        }
    }
    ~Sqlite3Look() { sqlite3_close(_handle); }
    Sqlite3Look(const Sqlite3Look&) = delete;
    Sqlite3Look& operator=(const Sqlite3Look&) = delete;

    bool IsOpen() const { return _result == SQLITE_OK; }
    int Result() const { return _result; }
    Util::String Error() const {
        return Util::String(_handle != nullptr ? sqlite3_errmsg(_handle) : "out of memory");
    }
    // Opened for reading only where the look is to write.
    bool IsReadOnly() const { return _toWrite && _readOnly; }
    // Why, in a player's words, when result (of the open or of a statement)
    // is SQLite's refusal, or the look is to write and got the file for
    // reading only; empty otherwise.
    Util::String Refusal(int result) const {
        const bool toWrite = IsReadOnly() || (result & 0xff) == SQLITE_READONLY;
        if (!toWrite && !IsRefusal(result)) {
            return Util::String();
        }
        // The file layer's words are of the database file's own open.
        const bool ofTheOpen = IsReadOnly() || result == _result;
        return RefusalReason(toWrite, ofTheOpen ? _openRefusal : Util::String(), Error());
    }
    int ExtendedError() const { return _handle != nullptr ? sqlite3_extended_errcode(_handle) : SQLITE_NOMEM; }

    // Runs the statement; rows get each row's columns as text, joined by ' '.
    // SQLite's result code of the last step.
    int Run(const char* sql, Util::Array<Util::String>* rows) {
        sqlite3_stmt* statement = nullptr;
        int result = sqlite3_prepare_v2(_handle, sql, -1, &statement, nullptr);
        while (result == SQLITE_OK || result == SQLITE_ROW) {
            result = sqlite3_step(statement);
            if (result != SQLITE_ROW) {
                break;
            }
            if (rows == nullptr) {
                continue;
            }
            Util::String row;
            for (int column = 0; column < sqlite3_column_count(statement); column++) {
                const unsigned char* text = sqlite3_column_text(statement, column);
                if (column > 0) {
                    row.Append(" ");
                }
                row.Append(text != nullptr ? reinterpret_cast<const char*>(text) : "");
            }
            rows->Append(row);
        }
        sqlite3_finalize(statement);
        return result == SQLITE_DONE ? SQLITE_OK : result;
    }

private:
    sqlite3* _handle = nullptr;
    int _result = SQLITE_CANTOPEN;
    bool _toWrite;
    bool _readOnly = false;
    Util::String _openRefusal;
};

} // namespace

bool Sqlite3Database::DescribeUnreadableForm(const Util::String& path, Util::String& problem) {
    // The first 100 bytes of every SQLite file: its text, then at 18 and 19
    // the versions a writer and a reader need (1 rollback journal, 2 WAL).
    constexpr int32_t kHeaderBytes = 100;
    constexpr int kWriteVersionAt = 18;
    constexpr int kReadVersionAt = 19;
    IO::IoServer* ioServer = IO::IoServer::Instance();
    if (ioServer == nullptr) {
        return false;
    }
    Ptr<IO::Stream> stream = ioServer->CreateStream(FileUri(path));
    stream->SetAccessMode(IO::Stream::ReadAccess);
    if (!stream->Open()) {
        return false;
    }
    unsigned char header[kHeaderBytes] = {};
    const int32_t read = stream->Read(header, kHeaderBytes);
    stream->Close();
    if (read != kHeaderBytes || std::memcmp(header, "SQLite format 3", 16) != 0) {
        return false;
    }
    const Util::String reason = problem;
    if (header[kReadVersionAt] > 2) {
        problem.Format("it is kept in a file format newer than this engine reads (read version %d, write "
                       "version %d) (%s)",
                       header[kReadVersionAt], header[kWriteVersionAt], reason.AsCharPtr());
        return true;
    }
    if (header[kReadVersionAt] == 2) {
        // This engine reads a log only where it can open it for writing.
        Util::String log = path;
        log.Append("-wal");
        Util::String why;
        const bool canWrite = ioServer->FileExists(FileUri(log))
                                  ? ioServer->CanWrite(FileUri(log), why)
                                  : ioServer->CanWrite(FileUri(path.ExtractToLastSlash()), why);
        if (canWrite) {
            return false;
        }
        problem.Format("it is in write-ahead-log mode, and this engine reads that only with its log '%s' open for "
                       "writing: %s (%s)",
                       log.AsCharPtr(), why.AsCharPtr(), reason.AsCharPtr());
        return true;
    }
    return false;
}

bool Sqlite3Database::RollBackHotJournal(const Util::String& path, Util::String& error, Util::String* refusal) {
    IO::IoServer* ioServer = IO::IoServer::Instance();
    Util::String journal = path;
    journal.Append("-journal");
    if (ioServer == nullptr || !ioServer->FileExists(FileUri(journal))) {
        return true;
    }
    // Reading the schema rolls a hot journal back, as any reader does that
    // may write; a journal of a writer still at work is no hot one and stays.
    Sqlite3Look look(path, SQLITE_OPEN_READWRITE);
    const int result = look.IsOpen() ? look.Run("SELECT count(*) FROM sqlite_master", nullptr) : SQLITE_CANTOPEN;
    if (result == SQLITE_READONLY_ROLLBACK || look.ExtendedError() == SQLITE_READONLY_ROLLBACK) {
        error.Format("Sqlite3Database::Open(): '%s' has a hot journal '%s', left by a writer that stopped "
                     "mid-commit, and the file cannot be written to roll it back\n",
                     path.AsCharPtr(), journal.AsCharPtr());
        if (refusal != nullptr) {
            *refusal = look.Refusal(SQLITE_READONLY_ROLLBACK);
        }
        return false;
    }
    // Any other failure shows again, with its own words, when the file opens.
    return true;
}

Sqlite3Database::FileCheck Sqlite3Database::CheckFile(const IO::URI& uri, const char* valueQuery) {
    FileCheck check;
    const Util::String path = NativePath(uri);
    Util::String refusal;
    if (!RollBackHotJournal(path, check.problem, &refusal)) {
        check.cannotOpen = true;
        check.problem = refusal;
        return check;
    }
    Sqlite3Look look(path, SQLITE_OPEN_READONLY);
    Util::Array<Util::String> rows;
    const int checked = look.IsOpen() ? look.Run("PRAGMA quick_check", &rows) : look.Result();
    if (checked != SQLITE_OK) {
        check.problem = look.Error();
        // A log this engine may not write is answered as "locked" too: the
        // form is asked first, so such a file is said to be kept so.
        check.unreadableForm = DescribeUnreadableForm(path, check.problem);
        // Another connection holds the file: nothing is known of it yet.
        check.busy = !check.unreadableForm && IsBusyResult(checked);
        // Nor is it of a file SQLite cannot open.
        refusal = check.unreadableForm ? Util::String() : look.Refusal(checked);
        if (!refusal.IsEmpty()) {
            check.cannotOpen = true;
            check.problem = refusal;
        }
        return check;
    }
    if (rows.Size() != 1 || rows[0] != "ok") {
        check.problem = "quick check: ";
        check.problem.Append(rows.IsEmpty() ? Util::String("no answer") : rows[0]);
        return check;
    }
    rows.Clear();
    const int listed = look.Run("SELECT type, name, sql FROM sqlite_master ORDER BY type, name", &rows);
    if (listed != SQLITE_OK) {
        check.problem = look.Error();
        check.busy = IsBusyResult(listed);
        return check;
    }
    for (const Util::String& row : rows) {
        check.schemaText.Append(row);
        check.schemaText.Append("\n");
    }
    check.whole = true;
    if (valueQuery != nullptr) {
        rows.Clear();
        if (look.Run(valueQuery, &rows) == SQLITE_OK && !rows.IsEmpty()) {
            check.value = rows[0];
            check.hasValue = true;
        }
    }
    return check;
}

Sqlite3Database::WriteLock Sqlite3Database::TryWriteLock(const IO::URI& uri, Util::String& reason) {
    // The write lock, exclusive, is refused while any other connection reads
    // or writes the file.
    Sqlite3Look look(NativePath(uri), SQLITE_OPEN_READWRITE);
    const int result = look.IsOpen() && !look.IsReadOnly() ? look.Run("BEGIN EXCLUSIVE", nullptr) : look.Result();
    if (IsBusyResult(result)) {
        reason = look.Error();
        return WriteLock::Held;
    }
    if (result == SQLITE_OK && !look.IsReadOnly()) {
        look.Run("ROLLBACK", nullptr);
        return WriteLock::Free;
    }
    reason = look.Refusal(result);
    return reason.IsEmpty() ? WriteLock::Free : WriteLock::Refused;
}

void Sqlite3Database::NoteBusyGiveUp(const Util::String& error) {
    if (_handle != nullptr && sqlite3_get_autocommit(_handle) == 0 && _busyGiveUp.IsEmpty()) {
        _busyGiveUp = error.IsEmpty() ? Util::String("database is locked") : error;
    }
}

void Sqlite3Database::EndBusyWaitOutsideTransaction() {
    if (_handle == nullptr || sqlite3_get_autocommit(_handle) != 0) {
        _busyWhile.End();
        _busyGiveUp = Util::String();
    }
}

void Sqlite3Database::Close() {
    Database::Close();
    _beginCommand = nullptr;
    _commitCommand = nullptr;
    _transactionDepth = 0;
    ForgetKeptStatements();
    if (sqlite3_close(_handle) != SQLITE_OK) {
        const Util::String error(sqlite3_errmsg(_handle));
        Core::Error("Sqlite3Database::Close(): Failed to close db '%s' with error '%s'\n",
                    GetURI().AsString().AsCharPtr(), error.AsCharPtr());
    }
    _handle = nullptr;
}

sqlite3_stmt* Sqlite3Database::TakeStatement(const Util::String& sqlText) {
    const int sqlHash = sqlText.HashCode();
    for (KeptStatement& kept : _keptStatements) {
        if (kept.statement == nullptr || kept.sqlHash != sqlHash || kept.sqlText != sqlText) {
            continue;
        }
        sqlite3_stmt* statement = kept.statement;
        kept.statement = nullptr;
        kept.sqlText.Assign(nullptr);
        // A schema change on this connection expires it; compiling again
        // maps the result columns afresh.
        if (sqlite3_expired(statement)) {
            sqlite3_finalize(statement);
            return nullptr;
        }
        return statement;
    }
    return nullptr;
}

void Sqlite3Database::KeepStatement(const Util::String& sqlText, sqlite3_stmt* statement) {
    if (_handle == nullptr || sqlite3_db_handle(statement) != _handle) {
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // An empty slot, else the one kept longest ago: statements in use are
    // taken out, so that is the one least recently used.
    KeptStatement* slot = &_keptStatements[0];
    for (KeptStatement& kept : _keptStatements) {
        if (kept.statement == nullptr) {
            slot = &kept;
            break;
        }
        if (kept.keptAt < slot->keptAt) {
            slot = &kept;
        }
    }
    if (slot->statement != nullptr) {
        sqlite3_finalize(slot->statement);
    }
    slot->sqlText = sqlText;
    slot->sqlHash = sqlText.HashCode();
    slot->statement = statement;
    slot->keptAt = ++_keepCount;
}

int Sqlite3Database::Prepare(const Util::String& sqlText, sqlite3_stmt** statement, const char** tail) {
    _numCompiles++;
    return sqlite3_prepare(_handle, sqlText.AsCharPtr(), -1, statement, tail);
}

void Sqlite3Database::ForgetKeptStatements() {
    for (KeptStatement& kept : _keptStatements) {
        if (kept.statement != nullptr) {
            sqlite3_finalize(kept.statement);
            kept.statement = nullptr;
            kept.sqlText.Assign(nullptr);
        }
    }
}

bool Sqlite3Database::AttachDatabase(const IO::URI& uri, const Util::String& name) {
    if (!IoServerOfThread(uri).FileExists(uri)) {
        Core::Error("Sqlite3Database::AttachDatabase: file '%s' doesn't exist!", uri.AsString().AsCharPtr());
    }
    // The path is a bound value, never part of the SQL text.
    Util::String sql("ATTACH DATABASE ? AS ");
    sql.Append(SqlIdentifier::Quote(name));
    const Ptr<Command> command = Factory().CreateCommand();
    bool ok = command->Compile(Ptr<Database>(this), sql, nullptr);
    if (ok) {
        command->BindString(0, NativePath(uri));
        ok = command->Execute();
    }
    if (!ok) {
        Core::Error("Sqlite3Database::AttachDatabase(%s, %s) failed with sqlite error: %s",
                    uri.AsString().AsCharPtr(), name.AsCharPtr(), command->GetError().AsCharPtr());
    }
    return true;
}

void Sqlite3Database::DetachDatabase(const Util::String& name) {
    Util::String sql("DETACH DATABASE ");
    sql.Append(SqlIdentifier::Quote(name));
    const Ptr<Command> command = Factory().CreateCommand();
    if (!command->CompileAndExecute(Ptr<Database>(this), sql, nullptr)) {
        Core::Error("Sqlite3Database::DetachDatabase(%s, %s) failed with sqlite error: %s",
                    GetURI().AsString().AsCharPtr(), name.AsCharPtr(), command->GetError().AsCharPtr());
    }
}

bool Sqlite3Database::RunTransactionCommand(const Ptr<Command>& command, const char* sqlText) {
    if (!command.IsValid()) {
        Core::Error("Sqlite3Database: transaction on '%s', which is not open!", GetURI().AsString().AsCharPtr());
    }
    // A schema change expires the prepared statement: compile it again.
    if (!command->IsValid() && !command->Compile(Ptr<Database>(this), sqlText, nullptr)) {
        return false;
    }
    return command->Execute();
}

bool Sqlite3Database::BeginTransaction() {
    if (_transactionDepth > 0) {
        _transactionDepth++;
        return true;
    }
    if (!RunTransactionCommand(_beginCommand, "BEGIN")) {
        SetError(_beginCommand->GetError());
        SetBusy(_beginCommand->IsBusy());
        return false;
    }
    SetBusy(false);
    _transactionDepth = 1;
    return true;
}

bool Sqlite3Database::EndTransaction() {
    if (_transactionDepth > 1) {
        _transactionDepth--;
        return true;
    }
    _transactionDepth = 0;
    // A statement that gave up on another connection's lock wrote nothing:
    // committing the rest would store part of the transaction as a whole.
    if (_busyGiveUp.IsEmpty() && RunTransactionCommand(_commitCommand, "COMMIT")) {
        SetBusy(false);
        return true;
    }
    // SQLite keeps the transaction open when its COMMIT fails (busy, a
    // deferred constraint). Left open, the next commit would carry these rows
    // and closing would drop them without a word: roll back.
    SetError(_busyGiveUp.IsEmpty() ? _commitCommand->GetError() : _busyGiveUp);
    SetBusy(!_busyGiveUp.IsEmpty() || _commitCommand->IsBusy());
    if (_handle != nullptr && sqlite3_get_autocommit(_handle) == 0) {
        const Ptr<Command> rollback = Factory().CreateCommand();
        rollback->CompileAndExecute(Ptr<Database>(this), "ROLLBACK", nullptr);
    }
    EndBusyWaitOutsideTransaction();
    return false;
}

void Sqlite3Database::CopyInMemoryDatabaseToFile(const IO::URI& uri) {
    AttachDatabase(uri, kFileAlias);
    const Util::Array<Util::String> names = ReadTableNames("main");
    const Ptr<Command> command = Factory().CreateCommand();
    for (const Util::String& name : names) {
        Util::String sql("CREATE TABLE ");
        sql.Append(SqlIdentifier::Quote(kFileAlias));
        sql.Append(".");
        sql.Append(SqlIdentifier::Quote(name));
        sql.Append(" AS SELECT * FROM main.");
        sql.Append(SqlIdentifier::Quote(name));
        // A table the file holds already is refused and keeps its content.
        command->CompileAndExecute(Ptr<Database>(this), sql, nullptr);
    }
    command->Clear();
    DetachDatabase(kFileAlias);
}

} // namespace Db
