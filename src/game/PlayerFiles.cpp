/*
 * Renames player files that cannot be used, so their content is kept, and collects notices about
 * them until someone takes the list. SetAside fixes the time, moves the file and files a notice;
 * SetAsideWith moves a companion file under that same time without a notice, so it belongs after a
 * SetAside. The notices and the time are shared by the whole process.
 */
#include "game/PlayerFiles.h"

#include "foundation/core/Debug.h"
#include "foundation/timing/CalendarTime.h"
#include "io/IoServer.h"
#include "io/MessagePath.h"
#include "io/URI.h"

namespace {

// Made on first use and kept to process exit, as the heaps are.
Util::Array<PlayerFiles::Filed>& PlayerFilesNotices() {
    static auto* notices = new Util::Array<PlayerFiles::Filed>();
    return *notices;
}

// Files the notice unless one alike waits.
void PlayerFilesFile(PlayerFiles::Notice notice, const Util::String& folder) {
    Util::Array<PlayerFiles::Filed>& notices = PlayerFilesNotices();
    for (const PlayerFiles::Filed& filed : notices) {
        // Both parts must match, so several files set aside for the same reason, all with an empty
        // folder, leave one notice.
        if (filed.notice == notice && filed.folder == folder) {
            return;
        }
    }
    notices.Append(PlayerFiles::Filed{notice, folder});
}

// The time of the last set-aside: files that go together share it.
Timing::CalendarTime& PlayerFilesLastTime() {
    static Timing::CalendarTime time;
    return time;
}

// Returns the new name, or an empty string when the rename failed and the file is still in its
// place.
Util::String PlayerFilesMove(const Util::String& file, PlayerFiles::Notice notice, const Timing::CalendarTime& time) {
    IO::IoServer* ioServer = IO::IoServer::Instance();
    const IO::URI from(file);
    Util::String aside = PlayerFiles::AsideName(file, notice, time);
    // A second one within the same second takes a number.
    for (int n = 2; ioServer->FileExists(IO::URI(aside)) && n < 100; n++) {
        // Built from the plain name each time, so numbers do not pile up: "-2", then "-3", up to
        // "-99".
        aside.Format("%s-%d", PlayerFiles::AsideName(file, notice, time).AsCharPtr(), n);
    }
    const IO::URI to(aside);
    // Refuses to replace, so if the last name tried is taken too, the file stays put and nothing
    // is overwritten.
    if (!ioServer->RenameFileNoReplace(from, to)) {
        Core::Warning("PlayerFiles::SetAside(): could not rename '%s' to '%s'; it stays where it is\n",
                      IO::MessagePath::Name(from).AsCharPtr(), IO::MessagePath::Name(to).AsCharPtr());
        return Util::String();
    }
    // A journal belongs to its database: it goes along, under the name SQLite
    // looks for beside the new one.
    Util::String journal = file;
    journal.Append("-journal");
    if (ioServer->FileExists(IO::URI(journal))) {
        Util::String asideJournal = aside;
        asideJournal.Append("-journal");
        ioServer->RenameFileNoReplace(IO::URI(journal), IO::URI(asideJournal));
    }
    ioServer->SyncDirectory(to);
    Core::Warning("PlayerFiles::SetAside(): '%s' cannot be used (%s); kept as '%s'\n",
                  IO::MessagePath::Name(from).AsCharPtr(), PlayerFiles::Reason(notice),
                  IO::MessagePath::Name(to).AsCharPtr());
    return aside;
}

} // namespace

Util::String PlayerFiles::SetAside(const Util::String& file, Notice notice) {
    PlayerFilesLastTime() = Timing::CalendarTime::GetLocalTime();
    const Util::String aside = PlayerFilesMove(file, notice, PlayerFilesLastTime());
    // A file that could not be moved leaves no notice, only the warning.
    if (!aside.IsEmpty()) {
        PlayerFilesFile(notice, Util::String());
    }
    return aside;
}

void PlayerFiles::PassOver(const Util::String& folder) {
    // Only the folder's name is kept, not its full path.
    PlayerFilesFile(Notice::PassedOver, IO::MessagePath::Name(IO::URI(folder)));
}

Util::String PlayerFiles::SetAsideWith(const Util::String& file, Notice notice) {
    return PlayerFilesMove(file, notice, PlayerFilesLastTime());
}

Util::String PlayerFiles::AsideName(const Util::String& file, Notice notice, const Timing::CalendarTime& time) {
    Util::String name;
    // Zero-padded fixed widths make the names of one file and reason sort by time: 9:05:02 becomes
    // 090502.
    name.Format("%s.%s-%04d%02d%02d-%02d%02d%02d", file.AsCharPtr(), Reason(notice), time.GetYear(), time.GetMonth(),
                time.GetDay(), time.GetHour(), time.GetMinute(), time.GetSecond());
    return name;
}

const char* PlayerFiles::Reason(Notice notice) {
    return notice == Notice::OldWorld ? "old" : "damaged";
}

bool PlayerFiles::HasNotices() {
    return !PlayerFilesNotices().IsEmpty();
}

Util::Array<PlayerFiles::Filed> PlayerFiles::TakeNotices() {
    // Copied before the clear, because the accessor returns the shared list itself; each notice is
    // thus handed out once.
    Util::Array<Filed> taken = PlayerFilesNotices();
    PlayerFilesNotices().Clear();
    return taken;
}

void PlayerFiles::ClearNotices() {
    PlayerFilesNotices().Clear();
}
