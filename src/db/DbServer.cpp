#include "db/DbServer.h"

#include "attr/DbAttributes.h"
#include "db/Column.h"
#include "db/Database.h"
#include "db/Reader.h"
#include "db/Sqlite3Factory.h"
#include "db/Table.h"
#include "db/Writer.h"
#include "foundation/core/Debug.h"
#include "io/IoServer.h"
#include "io/URI.h"

namespace Db {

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
    if (!database->Open()) {
        Core::Error(failureFormat, uri.AsCharPtr());
    }
    return database;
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
    return OpenGameDatabase(uri);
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
    IO::IoServer* ioServer = IO::IoServer::Instance();
    ioServer->CreateDirectory(IO::URI(folder));
    // The copy goes to a name of its own first: a kill during the copy leaves
    // the old world (or none) in place, never a torn one that would be fatal
    // at every later start.
    const IO::URI databaseUri(database);
    Util::String partial = database;
    partial.Append(".tmp");
    const IO::URI partialUri(partial);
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
    if (!ioServer->RenameFile(partialUri, databaseUri)) {
        ioServer->DeleteFile(partialUri);
        Core::Error("Can't start game! DB is locked!");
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
    writer->SetString(Attr::Version, _buildStamp);
    writer->EndRow();
    writer->Close();
}

bool DbServer::CheckVersion(const Util::String& database) {
    if (!FileExists(database)) {
        return false;
    }
    CloseGameDatabase();
    OpenGameDatabase(database);
    bool matches = false;
    if (_gameDatabase->HasTable(kVersionTable)) {
        Ptr<Reader> reader = Reader::Create();
        reader->SetDatabase(_gameDatabase);
        reader->SetTableName(kVersionTable);
        reader->Open();
        if (reader->GetNumRows() > 0 && reader->HasAttr(Attr::Version)) {
            reader->SetToRow(0);
            matches = reader->GetString(Attr::Version) == _buildStamp;
        }
        reader->Close();
    }
    CloseGameDatabase();
    return matches;
}

bool DbServer::FileExists(const Util::String& uri) const {
    return IO::IoServer::Instance()->FileExists(IO::URI(uri));
}

} // namespace Db
