#include "db/DbServer.h"

#include "attr/DbAttributes.h"
#include "db/BusyWhile.h"
#include "db/Column.h"
#include "db/Command.h"
#include "db/Database.h"
#include "db/Reader.h"
#include "db/Sqlite3Database.h"
#include "db/Sqlite3Factory.h"
#include "db/Sqlite3Os.h"
#include "db/Table.h"
#include "db/Writer.h"
#include "foundation/core/Debug.h"
#include "foundation/util/Crc.h"
#include "io/IoServer.h"
#include "io/MessagePath.h"
#include "io/URI.h"

namespace Db {

namespace {

// SQLite opens no database whose journal's name would pass the file layer's
// path limit, and then says only "unable to open database file".
constexpr int kMaxDatabasePathBytes = Sqlite3Os::kMaxPathBytes - static_cast<int>(sizeof("-journal") - 1);

// The length of the path SQLite gets when it is more than SQLite opens, else 0.
int DbServerPathBytesOver(const IO::URI& uri) {
    const int pathBytes = uri.GetHostAndLocalPath().Length();
    return pathBytes > kMaxDatabasePathBytes ? pathBytes : 0;
}

// Why a database cannot be opened at the locator's path, or empty.
Util::String DbServerPathTooLong(const IO::URI& uri) {
    const int pathBytes = DbServerPathBytesOver(uri);
    Util::String reason;
    if (pathBytes > 0) {
        reason.Format("the path is too long (%d bytes, at most %d fit): '%s'", pathBytes, kMaxDatabasePathBytes,
                      IO::MessagePath::Name(uri).AsCharPtr());
    }
    return reason;
}

// Why the game cannot open the existing file at all, or empty: its path
// leaves SQLite no room, or this process may not read it, or not write it or
// its folder. The game saves into the world (and a save's journal beside it
// must be played back): a world it may only read is no more its to use than
// one it cannot read, and looking into it would play the journal back.
Util::String DbServerWhyCannotOpen(const IO::URI& uri) {
    const int pathBytes = DbServerPathBytesOver(uri);
    Util::String reason;
    if (pathBytes > 0) {
        reason.Format("its path is too long (%d bytes, at most %d fit)", pathBytes, kMaxDatabasePathBytes);
        return reason;
    }
    IO::IoServer* ioServer = IO::IoServer::Instance();
    Util::String why;
    if (!ioServer->CanRead(uri, why)) {
        reason.Format("it cannot be read (%s)", why.AsCharPtr());
    } else if (!ioServer->CanWrite(uri, why)) {
        reason.Format("it cannot be written (%s)", why.AsCharPtr());
    } else if (!ioServer->CanWrite(IO::URI(uri.AsString().ExtractToLastSlash()), why)) {
        reason.Format("its folder cannot be written (%s)", why.AsCharPtr());
    }
    return reason;
}

// The words of a failed look: "'<file>' ...: <problem>".
const char* DbServerCheckFailureFormat(const Sqlite3Database::FileCheck& check) {
    if (check.cannotOpen) {
        return "'%s' cannot be opened: %s";
    }
    return check.unreadableForm ? "'%s' cannot be read: %s" : "'%s' is damaged: %s";
}

// Looks at the file (CheckFile), waiting one while for a lock another
// program holds. A player's world is about to be read and then written, so
// for it any lock counts, also a reader's or a writer's that would let the
// look itself pass, and so does SQLite's refusal to open it for writing.
Sqlite3Database::FileCheck DbServerCheckFile(const IO::URI& uri, const char* valueQuery, bool forWriting) {
    Sqlite3Database::FileCheck check;
    BusyWhile wait;
    do {
        check = Sqlite3Database::CheckFile(uri, valueQuery);
        if (!forWriting || check.busy || check.cannotOpen || check.unreadableForm) {
            continue;
        }
        Util::String why;
        switch (Sqlite3Database::TryWriteLock(uri, why)) {
        case Sqlite3Database::WriteLock::Held:
            check.busy = true;
            check.problem = why;
            break;
        case Sqlite3Database::WriteLock::Refused:
            check.whole = false;
            check.cannotOpen = true;
            check.problem = why;
            break;
        case Sqlite3Database::WriteLock::Free: break;
        }
    } while (check.busy && wait.Wait());
    return check;
}

} // namespace

CORVANE_IMPLEMENT_CLASS(Db::DbServer, "DBSV", Core::RefCounted);

DbServer::DbServer() : _buildStamp(kBuildStamp) {
    _factory = Sqlite3Factory::Create();
    CORVANE_CONSTRUCT_SINGLETON;
}

DbServer::~DbServer() {
    // A connection must not outlive the factory that set up SQLite's file
    // layer; owners close first, this catches the ones that did not.
    CloseAll();
    _factory = nullptr;
    CORVANE_DESTRUCT_SINGLETON;
}

Ptr<Database> DbServer::OpenDatabase(const Util::String& uri, int accessMode, const char* failureFormat) {
    Ptr<Database> database = _factory->CreateDatabase();
    database->SetURI(IO::URI(uri));
    database->SetExclusiveMode(true);
    database->SetAccessMode(static_cast<Database::AccessMode>(accessMode));
    database->SetIgnoreUnknownColumns(true);
    database->SetInMemoryDatabase(false);
    // A damaged file of the install stops here, named, and not at the first
    // query of some table. A player's world is looked at before it is opened
    // (InspectWorld), and a fresh copy comes from a file looked at already.
    Util::String error = DbServerPathTooLong(database->GetURI());
    if (error.IsEmpty() && FileExists(uri) && !IsBelowUserFolder(uri)) {
        const Sqlite3Database::FileCheck check = DbServerCheckFile(database->GetURI(), nullptr, false);
        // Sound, only held: never called damaged.
        if (check.busy) {
            BusyError(database->GetURI(), check.problem);
        }
        if (!check.whole) {
            error.Format(DbServerCheckFailureFormat(check), IO::MessagePath::Name(database->GetURI()).AsCharPtr(),
                         check.problem.AsCharPtr());
        } else if (uri == kShippedGameDatabase && _worldStamp.IsEmpty()) {
            SetWorldStamp(check.schemaText);
        }
    }
    if (error.IsEmpty() && !database->Open()) {
        error = database->GetError();
    }
    // SQLite's own answer for a player's world, which the look before it may
    // not have seen coming (its mode changed since; a file system whose
    // access() answers from local bits): the world may be whole.
    const Util::String& refusal = database.Cast<Sqlite3Database>()->GetRefusal();
    if (!refusal.IsEmpty() && accessMode != Database::ReadOnly && IsBelowUserFolder(uri)) {
        if (database->IsOpen()) {
            database->Close();
        }
        CannotOpenError(uri, refusal);
    }
    if (!error.IsEmpty()) {
        Util::String message;
        message.Format(failureFormat, IO::MessagePath::Name(uri).AsCharPtr());
        Core::Error("%s\n%s", message.AsCharPtr(), error.AsCharPtr());
    }
    return database;
}

void DbServer::RequireFolder(const Util::String& locator, const char* origin) {
    IO::IoServer* ioServer = IO::IoServer::Instance();
    const IO::URI uri(locator);
    Util::String failedLevel;
    Util::String reason;
    if (ioServer->CreateDirectory(uri, failedLevel, reason)) {
        return;
    }
    const Util::String folder = IO::MessagePath::Name(uri);
    IO::URI level;
    level.SetScheme("file");
    level.SetLocalPath(failedLevel);
    if (ioServer->FileExists(level)) {
        Core::Error("%s: can't make the folder '%s': '%s' is a file", origin, folder.AsCharPtr(),
                    IO::MessagePath::Name(failedLevel).AsCharPtr());
    }
    // The folder that refuses is the one the missing level was to be made in:
    // the players' folder, or one above it, which is the player's to mend.
    Util::String refusing = failedLevel.ExtractToLastSlash();
    if (refusing.Length() > 1) {
        refusing.TrimRight("/");
    }
    level.SetLocalPath(refusing);
    CannotWriteError(failedLevel == uri.GetHostAndLocalPath() ? "players' folder" : "folder", level.AsString(),
                     reason);
}

void DbServer::CannotWriteError(const char* what, const Util::String& locator, const Util::String& why) {
    Util::String reason;
    reason.Format("it cannot be written (%s)", why.AsCharPtr());
    Core::ConditionError("%s", CannotOpenWords(what, locator, reason).AsCharPtr());
}

bool DbServer::OpenStaticDatabase(const Util::String& uri) {
    _staticDatabase = OpenDatabase(uri, Database::ReadOnly, "Failed to open static database '%s'!");
    return true;
}

bool DbServer::OpenGameDatabase(const Util::String& uri) {
    _gameDatabase = OpenDatabase(uri, Database::ReadWriteExisting, "Failed to open game database '%s'!");
    return true;
}

void DbServer::CloseStaticDatabase() {
    if (_staticDatabase.IsValid()) {
        _staticDatabase->Close();
        _staticDatabase = nullptr;
    }
}

void DbServer::CloseGameDatabase() {
    if (_gameDatabase.IsValid()) {
        _gameDatabase->Close();
        _gameDatabase = nullptr;
    }
}

void DbServer::CloseAll() {
    CloseGameDatabase();
    CloseStaticDatabase();
}

bool DbServer::ReopenGameDatabase(const Util::String& uri) {
    CloseGameDatabase();
    // A player's world that refuses reads or writes, or that another program
    // holds, is named now, before anything is lost at the first save.
    if (IsBelowUserFolder(uri) && FileExists(uri)) {
        Util::String cannotOpen = DbServerWhyCannotOpen(IO::URI(uri));
        if (cannotOpen.IsEmpty()) {
            cannotOpen = RequireNotHeld(uri);
        }
        if (!cannotOpen.IsEmpty()) {
            CannotOpenError(uri, cannotOpen);
        }
    }
    const Util::String tooLong = DbServerPathTooLong(IO::URI(uri));
    if (!tooLong.IsEmpty()) {
        Core::Error("Db::DbServer::ReopenGameDatabase(): can't open the player's world: %s", tooLong.AsCharPtr());
    }
    return OpenGameDatabase(uri);
}

void DbServer::CannotOpenError(const Util::String& database, const Util::String& reason) {
    const char* remedy = DbServerPathBytesOver(IO::URI(database)) > 0 ? "move the user data folder to a shorter path"
                                                                       : kLetTheGameIn;
    Core::ConditionError("%s", CannotOpenWords("saved world", database, reason, remedy).AsCharPtr());
}

Util::String DbServer::CannotOpenWords(const char* what, const Util::String& locator, const Util::String& reason,
                                       const char* remedy) {
    Util::String words;
    words.Format("The %s '%s' cannot be opened: %s. It is left as it is: %s, then start the game again.", what,
                 IO::MessagePath::Name(IO::URI(locator)).AsCharPtr(), reason.AsCharPtr(), remedy);
    return words;
}

Util::String DbServer::RequireNotHeld(const Util::String& database) {
    const IO::URI uri(database);
    Util::String reason;
    BusyWhile wait;
    Sqlite3Database::WriteLock lock = Sqlite3Database::TryWriteLock(uri, reason);
    while (lock == Sqlite3Database::WriteLock::Held && wait.Wait()) {
        lock = Sqlite3Database::TryWriteLock(uri, reason);
    }
    if (lock == Sqlite3Database::WriteLock::Held) {
        BusyError(uri, reason);
    }
    return lock == Sqlite3Database::WriteLock::Refused ? reason : Util::String();
}

bool DbServer::IsBelowUserFolder(const Util::String& locator) {
    const Util::String userFolder = IO::URI("user:").AsString();
    const Util::String target = IO::URI(locator).AsString();
    if (userFolder.IsEmpty() || target.Length() <= userFolder.Length() + 1) {
        return false;
    }
    if (target.ExtractRange(0, userFolder.Length()) != userFolder || target[userFolder.Length()] != '/') {
        return false;
    }
    const Util::Array<Util::String> parts = target.ExtractToEnd(userFolder.Length() + 1).ExtractTokens("/");
    for (const Util::String& part : parts) {
        if (part == "." || part == "..") {
            return false;
        }
    }
    return true;
}

bool DbServer::StartGame(const Util::String& folder, const Util::String& database) {
    CloseGameDatabase();
    // The locators carry the player's profile name: never create or delete
    // anything outside the player folders.
    if (!IsBelowUserFolder(folder) || !IsBelowUserFolder(database)) {
        Core::Warning("Db::DbServer::StartGame(): refusing '%s' / '%s': not below the user folder\n",
                      folder.AsCharPtr(), database.AsCharPtr());
        return false;
    }
    // The copy goes to a name of its own first: a kill during the copy leaves
    // the old world (or none) in place, never a torn one that would be fatal
    // at every later start.
    const IO::URI databaseUri(database);
    Util::String partial = database;
    partial.Append(".tmp");
    const IO::URI partialUri(partial);
    // Its name is the longest the save opens: a path too long is named before
    // anything is made.
    const Util::String tooLong = DbServerPathTooLong(partialUri);
    if (!tooLong.IsEmpty()) {
        Core::Error("Db::DbServer::StartGame(): can't save the player's world: %s", tooLong.AsCharPtr());
    }
    IO::IoServer* ioServer = IO::IoServer::Instance();
    // A world another program holds is someone's world in use: a new game
    // does not write over it.
    if (ioServer->FileExists(databaseUri)) {
        RequireNotHeld(database);
    }
    RequireFolder(folder, "Db::DbServer::StartGame()");
    // The folder is the player's, and so may be what it holds, as a world in
    // it would be: named in plain words and left as it is.
    Util::String why;
    if (!ioServer->CanWrite(IO::URI(folder), why)) {
        CannotWriteError("player's folder", folder, why);
    }
    ioServer->CopyFile(IO::URI(kShippedGameDatabase), partialUri);
    // A journal left by a kill while an earlier copy was stamped belongs to
    // that copy, not to this one.
    Util::String partialJournal = partial;
    partialJournal.Append("-journal");
    if (ioServer->FileExists(IO::URI(partialJournal))) {
        ioServer->DeleteFile(IO::URI(partialJournal));
    }
    // Stamped before it takes the world's name, so a world.db4 is always whole
    // and of this build.
    OpenGameDatabase(partial);
    WriteVersion();
    CloseGameDatabase();
    Util::String journal = database;
    journal.Append("-journal");
    const IO::URI journalUri(journal);
    if (ioServer->FileExists(journalUri)) {
        ioServer->DeleteFile(journalUri);
    }
    if (ioServer->FileExists(databaseUri)) {
        ioServer->SetReadOnly(databaseUri, false);
    }
    Util::String reason;
    if (!ioServer->ReplaceFile(partialUri, databaseUri, reason)) {
        ioServer->DeleteFile(partialUri);
        Core::Error("Can't start game! DB is locked! '%s': %s", IO::MessagePath::Name(databaseUri).AsCharPtr(),
                    reason.AsCharPtr());
    }
    const bool ok = OpenGameDatabase(database);
    return ok;
}

void DbServer::WriteVersion() {
    if (!_gameDatabase->HasTable(kVersionTable)) {
        Ptr<Table> table = _factory->CreateTable();
        table->SetName(kVersionTable);
        table->AddColumn(Column(Attr::Version, Column::Default));
        _gameDatabase->AddTable(table);
    }
    Ptr<Writer> writer = Writer::Create();
    writer->SetDatabase(_gameDatabase);
    writer->SetTableName(kVersionTable);
    writer->AddColumn(Column(Attr::Version, Column::Default));
    writer->Open();
    writer->BeginRow();
    writer->SetString(Attr::Version, GetWorldStamp());
    writer->EndRow();
    writer->Close();
}

bool DbServer::CheckVersion(const Util::String& database) {
    Util::String reason;
    return InspectWorld(database, reason) == WorldState::Whole;
}

DbServer::WorldState DbServer::InspectWorld(const Util::String& database, Util::String& reason) {
    CloseGameDatabase();
    reason = Util::String();
    if (!FileExists(database)) {
        return WorldState::Missing;
    }
    const IO::URI uri(database);
    // SQLite says only "unable to open database file" of such a file, which
    // is no damage: the player's world may be whole.
    reason = DbServerWhyCannotOpen(uri);
    if (!reason.IsEmpty()) {
        return WorldState::CannotOpen;
    }
    // SQLite takes an empty file for an empty database.
    Ptr<IO::Stream> stream = IO::IoServer::Instance()->CreateStream(uri);
    stream->SetAccessMode(IO::Stream::ReadAccess);
    const bool empty = stream->Open() && stream->GetSize() == 0;
    stream->Close();
    stream = nullptr;
    if (empty) {
        reason = "the file is empty";
        return WorldState::Damaged;
    }
    Util::String query("SELECT Version FROM ");
    query.Append(kVersionTable);
    query.Append(" LIMIT 1");
    const Sqlite3Database::FileCheck check = DbServerCheckFile(uri, query.AsCharPtr(), true);
    if (check.busy) {
        reason = check.problem;
        return WorldState::Busy;
    }
    if (check.cannotOpen) {
        reason = check.problem;
        return WorldState::CannotOpen;
    }
    if (!check.whole) {
        reason = check.problem;
        return WorldState::Damaged;
    }
    if (!check.hasValue) {
        reason = "it carries no stamp";
        return WorldState::Damaged;
    }
    if (check.value != GetWorldStamp()) {
        reason.Format("it was saved by another build ('%s')", check.value.AsCharPtr());
        return WorldState::Old;
    }
    return WorldState::Whole;
}

const Util::String& DbServer::GetWorldStamp() {
    if (_worldStamp.IsEmpty()) {
        const IO::URI shipped(kShippedGameDatabase);
        const Sqlite3Database::FileCheck check = DbServerCheckFile(shipped, nullptr, false);
        if (check.busy) {
            BusyError(shipped, check.problem);
        }
        if (!check.whole) {
            Util::String format("Db::DbServer: the shipped game database ");
            format.Append(DbServerCheckFailureFormat(check));
            Core::Error(format.AsCharPtr(), IO::MessagePath::Name(shipped).AsCharPtr(), check.problem.AsCharPtr());
        }
        SetWorldStamp(check.schemaText);
    }
    return _worldStamp;
}

void DbServer::SetWorldStamp(const Util::String& schemaText) {
    Util::Crc crc;
    crc.Begin();
    crc.Compute(schemaText.AsCharPtr(), static_cast<size_t>(schemaText.Length()));
    crc.End();
    _worldStamp.Format("%s schema %08x", _buildStamp.AsCharPtr(), static_cast<unsigned>(crc.GetResult()));
}

bool DbServer::FileExists(const Util::String& uri) const {
    return IO::IoServer::Instance()->FileExists(IO::URI(uri));
}

} // namespace Db
