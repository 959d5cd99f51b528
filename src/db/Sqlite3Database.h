#pragma once

#include "db/BusyWhile.h"
#include "db/Database.h"

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace Db {

class Command;
class Table;

// One SQLite database file. Open prepares the file's folder, opens the
// connection (on the file, or on memory with the file's tables copied in),
// applies the connection settings, prepares the transaction statements,
// registers the attributes the file's "_Attributes" table declares and
// connects one table object per stored table, "_Attributes" first.
//
// A file that is not a database, a damaged one and a table list that cannot
// be read end the process with a message naming the file and the statement.
// Table and attribute names read from the file must be plain identifiers.
// The owner closes before releasing: the destructor does not.
//
// Commits reach the device before they count (a rollback journal, synchronous
// FULL): a committed save survives a power loss. A hot journal, left by a
// writer that stopped mid-commit, is rolled back before a read-only open, as
// SQLite's own clients do; a file that cannot be written to roll it back is
// refused, naming the file and the journal.
class Sqlite3Database : public Database {
    CORVANE_DECLARE_CLASS(Db::Sqlite3Database);

public:
    // The alias of the file while tables are copied between it and memory.
    static constexpr const char* kFileAlias = "fileDB";
    static constexpr const char* kAttributesTable = "_Attributes";

    Sqlite3Database();

    // False, with the reason in GetError and the database closed, for a
    // missing file (unless the access mode creates it), a folder that cannot
    // be made or a connection SQLite refuses. Needs the thread's IO server.
    bool Open() override;
    // Closing a connection SQLite refuses to close is fatal.
    void Close() override;
    // Attaches the file of the URI under the alias; a missing file or a
    // failing ATTACH is fatal.
    bool AttachDatabase(const IO::URI& uri, const Util::String& name) override;
    void DetachDatabase(const Util::String& name) override;
    bool BeginTransaction() override;
    // A COMMIT that fails is rolled back, so no transaction stays open; false,
    // with SQLite's text in GetError.
    bool EndTransaction() override;
    // Copies every table into the existing file of the URI; a table the
    // file holds already keeps its content there.
    void CopyInMemoryDatabaseToFile(const IO::URI& uri) override;

    // What a look at a database file found (CheckFile).
    struct FileCheck {
        // It opens and passes SQLite's quick check of its structure.
        bool whole = false;
        // It is no damaged file but one kept in a form this engine cannot
        // read (problem says which).
        bool unreadableForm = false;
        // Another connection holds the file, so it could not be looked at:
        // neither whole nor damaged.
        bool busy = false;
        // SQLite answered that it cannot open the file, may not, or may only
        // read it where it was to write (to roll back a journal): neither
        // whole nor damaged, and problem says why in a player's words.
        bool cannotOpen = false;
        // Why not, in SQLite's words.
        Util::String problem;
        // The statements that made its tables and indexes, in name order.
        Util::String schemaText;
        // The first value the query selected; hasValue is false when the
        // query failed (a missing table) or selected nothing.
        Util::String value;
        bool hasValue = false;
    };
    // Looks at the file of the URI on a connection of its own, after rolling
    // back a hot journal, without ever ending the process: a damaged file is
    // an answer here, not an error. valueQuery may be null.
    static FileCheck CheckFile(const IO::URI& uri, const char* valueQuery);
    // When the file that SQLite would not read is whole but kept in a form
    // this engine cannot read (a newer file format, a write-ahead log it
    // cannot open for writing), problem becomes that reason and the answer
    // is true.
    static bool DescribeUnreadableForm(const Util::String& path, Util::String& problem);
    // Rolls back the hot journal beside the file, if there is one. False,
    // with the reason, when the file cannot be written to do so; refusal,
    // when given, then gets why in a player's words.
    static bool RollBackHotJournal(const Util::String& path, Util::String& error, Util::String* refusal = nullptr);

    // The open connection, null while closed.
    sqlite3* GetHandle() const { return _handle; }
    int32_t GetCacheSize() const { return _cacheSize; }

    // Compiled statements outlive their commands: a finished command leaves
    // its statement here (reset, bindings cleared) and the next command of the
    // same text takes it instead of compiling again, so a statement is
    // compiled once while the database stays open. Close finalizes what is
    // kept, and so does a change of the schema (a table dropped, created or
    // altered): SQLite runs no statement compiled before it, on any table.
    // Room for every statement of a level switch (its loads and its save)
    // with others run in between.
    static constexpr int kKeptStatements = 192;
    // Null when no statement of the text is kept (or it expired).
    sqlite3_stmt* TakeStatement(const Util::String& sqlText);
    // Finalizes the statement instead when it is not of this open connection;
    // the statement kept longest ago without use makes room.
    void KeepStatement(const Util::String& sqlText, sqlite3_stmt* statement);
    // The schema changed: finalizes every kept statement.
    void ForgetKeptStatements();
    // Compiles one statement on the connection with the legacy prepare, which
    // lets a schema change expire the statement rather than compile it again
    // unseen; SQLite's result code.
    int Prepare(const Util::String& sqlText, sqlite3_stmt** statement, const char** tail);
    // The statements compiled on this object's connections so far (a kept
    // statement taken again is none): for tests and benchmarks.
    int64_t GetNumCompiles() const { return _numCompiles; }

    // The wait for a lock another connection holds: one while (BusyWhile)
    // for a whole transaction, or for a statement outside one, shared by
    // SQLite's busy handler and the commands' retries. So a transaction held
    // up by another process gives up within it however many statements it
    // has, and two processes that each hold what the other waits for both
    // give up in time. A statement that gives up inside a transaction fails
    // the transaction: EndTransaction rolls back instead of committing the
    // rest, and the database is busy (IsBusy).
    static constexpr double kBusyWaitSec = BusyWhile::kWhileSec;
    static constexpr unsigned kBusySleepMs = BusyWhile::kSleepMs;
    // Sleeps a little and answers whether a statement held up now may try
    // again; the first wait begins the while.
    bool WaitWhileBusy() { return _busyWhile.Wait(); }
    // A statement gave up waiting, with SQLite's text.
    void NoteBusyGiveUp(const Util::String& error);
    // Outside a transaction the next wait has a while of its own.
    void EndBusyWaitOutsideTransaction();

    // What trying the write lock once, on a connection of its own that waits
    // no longer than SQLite's own short timeout, finds: Held when another
    // connection (of this or another program) holds any lock on the file,
    // with SQLite's words in reason; Refused when SQLite cannot open the file,
    // may not, or opens it for reading only, with why in a player's words.
    enum class WriteLock { Free, Held, Refused };
    static WriteLock TryWriteLock(const IO::URI& uri, Util::String& reason);

    // Why Open did not open the file as asked, in a player's words, when
    // SQLite answered that it cannot open it, may not, or (for an access mode
    // that writes) opened it for reading only; empty otherwise.
    const Util::String& GetRefusal() const { return _refusal; }

protected:
    ~Sqlite3Database() override;

private:
    // SQLite's open flags for the access mode.
    int OpenFlags() const;
    // Closes the connection after a failed open step and records the reason.
    bool FailOpen(const Util::String& error, bool show);
    void ApplySettings();
    void CopyFileTablesToMemory(const Util::String& path);
    void ReadTableList();
    Ptr<Table> ConnectStoredTable(const Util::String& name);
    void ReadAttributesTable(const Ptr<Table>& table);
    // The names of the tables in sqlite_master of the schema ("main" or an
    // alias); fatal when the list cannot be read or a name is not plain.
    Util::Array<Util::String> ReadTableNames(const Util::String& schema);
    bool RunTransactionCommand(const Ptr<Command>& command, const char* sqlText);

    int32_t _cacheSize = 2000;
    int32_t _tempStore = 1;
    bool _synchronous = true;
    // The current while of waiting, and why a statement gave up in the
    // current transaction.
    BusyWhile _busyWhile;
    Util::String _busyGiveUp;
    Util::String _refusal;
    sqlite3* _handle = nullptr;

    Ptr<Command> _beginCommand;
    Ptr<Command> _commitCommand;
    // Transactions begun inside another join it; only the outermost commits.
    int32_t _transactionDepth = 0;
    struct KeptStatement {
        Util::String sqlText;
        int sqlHash = 0;
        sqlite3_stmt* statement = nullptr;
        // When it was kept; the smallest makes room.
        int64_t keptAt = 0;
    };
    KeptStatement _keptStatements[kKeptStatements];
    int64_t _keepCount = 0;
    int64_t _numCompiles = 0;
};

} // namespace Db
