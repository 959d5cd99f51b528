#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/String.h"

namespace Db {

class Database;
class Sqlite3Factory;

// The databases the game works with, and the thread's SQLite factory through
// which every database object is made:
// - the static database, read-only game data;
// - the game database: first the shipped "export:db/game.db4" (for the
//   managers to load from), then, during play, the player's working copy,
//   which StartGame makes fresh from the shipped file and stamps with the
//   build's version.
// No statistic database is opened; its member stays null.
//
// A per-thread singleton; the server, its factory and its databases belong to
// the thread that created them. A database that cannot be opened and a
// damaged one end the process with a message naming the file and the reason;
// a file another program holds, after one busy while, as busy (BusyError),
// never as damaged; a player's world the process cannot open at all
// (CannotOpenError) is never called damaged either, and a player's folder it
// may not write is named in the same plain words.
//
// The world's stamp is the build stamp followed by the schema version of the
// shipped game database (a checksum of the statements that made its tables
// and indexes), so that a world whose tables another build laid out tells
// itself apart from one this build can read.
class DbServer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Db::DbServer);
    CORVANE_DECLARE_SINGLETON(DbServer);

public:
    static constexpr const char* kBuildStamp = "Mon Jan 30 10:51:33 2012";
    static constexpr const char* kShippedGameDatabase = "export:db/game.db4";
    static constexpr const char* kVersionTable = "_Version_";
    static constexpr const char* kLetTheGameIn = "let the game read and write it";

    DbServer();

    // What a player's world file is (InspectWorld).
    enum class WorldState {
        Missing,
        Whole,    // readable, stamped by this build for this schema
        Old,      // stamped by another build or for another schema
        Damaged,  // empty, no database, failing SQLite's quick check, or unstamped
        Busy,     // another connection (another program) holds it: not looked at
        // The process cannot open it at all (no read permission; no write
        // permission, its own or its folder's; a path too long for SQLite):
        // not looked at, and it may be whole.
        CannotOpen,
    };

    bool OpenStaticDatabase(const Util::String& uri);
    // Expects the game database closed; a missing file is fatal.
    bool OpenGameDatabase(const Util::String& uri);
    void CloseStaticDatabase();
    void CloseGameDatabase();
    void CloseAll();
    // A player's world another program holds ends the process as busy
    // (BusyError) before it opens, one it cannot open at all (by the look
    // before, or by SQLite's own answer) as CannotOpenError.
    bool ReopenGameDatabase(const Util::String& uri);

    // Makes a fresh working copy of the shipped game database at database
    // (creating folder), opens it as the game database and stamps it. Both
    // locators must lie below the "user:" folder; anything else is refused
    // with a warning and false. The copy is made under "<database>.tmp" and
    // renamed into place; a copy that cannot replace the old one is fatal,
    // and an old one another program holds is not written over (BusyError).
    // An existing folder this process may not write ends it in plain words
    // (CannotOpenWords), exit code 3 without a crash report, nothing written;
    // so does a missing one whose players' folder, or a folder above it,
    // refuses to take it.
    bool StartGame(const Util::String& folder, const Util::String& database);
    // True when the file exists and its "_Version_" table's first row holds
    // this build's world stamp. Leaves the game database closed.
    bool CheckVersion(const Util::String& database);
    // Looks at the world file on a connection of its own (after rolling back
    // what a save killed mid-commit left) and says what it is; reason tells
    // why it is not Whole. A file another connection holds, with any lock (a
    // reader's too: the game is to write it), is waited for one busy while
    // (BusyWhile), then Busy. A file this process may not read or write (or
    // whose folder it may not write), or whose path is too long for SQLite,
    // is CannotOpen without a look, which would play back a save's journal;
    // so is one SQLite itself then cannot open, may not, or opens for
    // reading only. Closes the game database first; never fatal for what the
    // file holds.
    WorldState InspectWorld(const Util::String& database, Util::String& reason);
    // The stamp a world of this build carries.
    const Util::String& GetWorldStamp();
    bool FileExists(const Util::String& uri) const;

    const Ptr<Database>& GetStaticDatabase() const { return _staticDatabase; }
    const Ptr<Database>& GetGameDatabase() const { return _gameDatabase; }
    const Ptr<Database>& GetStatisticDatabase() const { return _statisticDatabase; }
    const Util::String& GetBuildStamp() const { return _buildStamp; }

    // The locator resolves below the "user:" folder, with no "." or ".."
    // component that could lead out of it.
    static bool IsBelowUserFolder(const Util::String& locator);

    // Ends the process for a player's world it cannot open at all, in plain
    // words naming the world, the reason (InspectWorld's) and what the player
    // can do: a known condition, no fault, so exit code 3 without a crash
    // report. The world is left as it is: nothing is set aside.
    [[noreturn]] static void CannotOpenError(const Util::String& database, const Util::String& reason);
    // "The <what> '<path>' cannot be opened: <reason>. It is left as it is:
    // <remedy>, then start the game again." for a player's file or folder (a
    // locator).
    static Util::String CannotOpenWords(const char* what, const Util::String& locator, const Util::String& reason,
                                        const char* remedy = kLetTheGameIn);

protected:
    ~DbServer() override;

private:
    Ptr<Database> OpenDatabase(const Util::String& uri, int accessMode, const char* failureFormat);
    void WriteVersion();
    // The stamp from the shipped game database's schema statements.
    void SetWorldStamp(const Util::String& schemaText);
    // Makes the folder with every missing level. A folder that refuses the
    // level below it (the players' folder, or one above it) ends the process
    // in plain words (CannotWriteError), nothing made; a file where a level
    // should be is fatal, named by origin.
    static void RequireFolder(const Util::String& locator, const char* origin);
    // Ends the process for a folder of the player's (a locator) this process
    // may not write, in the words of CannotOpenWords with the system's reason:
    // exit code 3 without a crash report.
    [[noreturn]] static void CannotWriteError(const char* what, const Util::String& locator, const Util::String& why);
    // A player's world another program holds (any lock) is waited for one
    // while; still held, it ends the process as busy (BusyError), the world
    // left as it is. Returns why SQLite refuses to open it for writing, in a
    // player's words, or empty.
    static Util::String RequireNotHeld(const Util::String& database);

    Ptr<Sqlite3Factory> _factory;
    Ptr<Database> _staticDatabase;
    Ptr<Database> _gameDatabase;
    Ptr<Database> _statisticDatabase;
    Util::String _buildStamp;
    Util::String _worldStamp;
};

} // namespace Db
