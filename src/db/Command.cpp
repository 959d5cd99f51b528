/*
 * Keeps the state a storage engine's command shares (statement text, database, value table) and
 * turns failed commands into the reports that end the process. CompileAndExecute runs Compile and
 * then the subclass's Execute. On failure CommandError reads the command's busy flag: a held file
 * goes to BusyError, anything else becomes one report that closes with DatabasePlace. EndIfBusy
 * makes the same choice from a database's own flag.
 */
#include "db/Command.h"

#include "db/Database.h"
#include "db/DbServer.h"
#include "db/ValueTable.h"
#include "foundation/core/Debug.h"
#include "io/MessagePath.h"
#include "io/URI.h"

#include <cstdarg>
#include <cstring>

namespace Db {

Command::Command() = default;

Command::~Command() = default;

bool Command::Compile(const Ptr<Database>& database, const Util::String& sqlText, ValueTable* valueTable) {
    _database = database;
    _sqlText = sqlText;
    _valueTable = valueTable;
    return true;
}

bool Command::CompileAndExecute(const Ptr<Database>& database, const Util::String& sqlText,
                                ValueTable* valueTable) {
    if (!Compile(database, sqlText, valueTable)) {
        return false;
    }
    return Execute();
}

void Command::ReleaseValueTable() {
    _valueTable = nullptr;
}

namespace {

// A fatal report's characters, the room the message's own words, its origin,
// a file name and a row number may take, and the least of a statement shown.
constexpr int kCommandReportChars = 4095;
constexpr int kCommandMessageChars = 600;
constexpr int kCommandLeastSqlChars = 200;
const char* const kCommandSqlGap = " ... ";

} // namespace

Util::String SqlForMessage(const Util::String& sql, const Util::String& error) {
    int room = kCommandReportChars - kCommandMessageChars - error.Length();
    // An error above 3495 characters would make the room negative, and the ranges cut below with
    // it.
    if (room < kCommandLeastSqlChars) {
        room = kCommandLeastSqlChars;
    }
    if (sql.Length() <= room) {
        return sql;
    }
    // The beginning names the table and the first columns; the end holds the
    // WHERE or VALUES part.
    const int kept = room - static_cast<int>(std::strlen(kCommandSqlGap));
    // Two thirds go to the beginning. With an error of 95 characters the room is 3400 and kept is
    // 3395, so head is 2263 and the tail 1132; with the gap's 5 that is 3400 again.
    const int head = kept * 2 / 3;
    Util::String shortened = sql.ExtractRange(0, head);
    shortened.Append(kCommandSqlGap);
    shortened.Append(sql.ExtractToEnd(sql.Length() - (kept - head)));
    return shortened;
}

Util::String DatabasePlace(const Database& database) {
    if (database.IsInMemoryDatabase()) {
        return Util::String("Database: in memory\n");
    }
    Util::String place("Database file: '");
    place.Append(database.GetURI().GetHostAndLocalPath());
    place.Append("'\n");
    return place;
}

void CommandError(const Command& command, const char* format, ...) {
    // BusyError does not return, so the caller's words are dropped for a held file. Without a
    // database there is no URI to name, and the general report follows.
    if (command.IsBusy() && command.GetDatabase().IsValid()) {
        BusyError(command.GetDatabase()->GetURI(), command.GetError());
    }
    Util::String report;
    va_list args;
    va_start(args, format);
    report.FormatArgList(format, args);
    va_end(args);
    const Database* database = command.GetDatabase().Get();
    if (database != nullptr) {
        // The place needs a line of its own. The empty check comes first because the last index
        // would otherwise be -1.
        if (!report.IsEmpty() && report[report.Length() - 1] != '\n') {
            report.Append("\n");
        }
        report.Append(DatabasePlace(*database));
    }
    // Passed as an argument, since a percent sign in quoted SQL or a path would otherwise be read
    // as a format.
    Core::Error("%s", report.AsCharPtr());
}

void BusyError(const IO::URI& uri, const Util::String& reason) {
    // A player's folder holds the player's world and nothing else SQLite opens.
    const char* what = DbServer::IsBelowUserFolder(uri.AsString()) ? "The saved world" : "The database";
    Core::ConditionError("%s '%s' is in use by another program (%s). It is left as it is: end that program, then "
                         "start the game again.",
                         what, IO::MessagePath::Name(uri).AsCharPtr(), reason.AsCharPtr());
}

void EndIfBusy(const Database& database) {
    // Returns when the flag is clear, so other failures remain the caller's to handle.
    if (database.IsBusy()) {
        BusyError(database.GetURI(), database.GetError());
    }
}

} // namespace Db
