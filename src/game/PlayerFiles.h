#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/String.h"

namespace Timing {
class CalendarTime;
}

// A player's file that the game cannot use (a damaged world, a world another
// build saved, a damaged profile) is never deleted: SetAside renames it in
// its folder to "<name>.<reason>-<YYYYmmdd-HHMMSS>", local time, reason
// "damaged" or "old", and files a notice. A player whose files the game may
// not open is left as it is and passed over (PassOver), which files a notice
// naming the folder. The screen that comes up next takes the notices and
// tells the player, one sentence each. A world's journal moves with it,
// under the new name followed by "-journal", where SQLite looks for it. Main
// thread.
class PlayerFiles {
public:
    enum class Notice { DamagedWorld, OldWorld, DamagedProfile, PassedOver };
    struct Filed {
        Notice notice;
        Util::String folder;  // PassedOver's, as the system names it
    };

    // Renames the file (a locator) aside and files the notice, once per
    // notice kind until taken. Returns the new locator; empty, with a
    // warning and no notice, when the file could not be renamed.
    static Util::String SetAside(const Util::String& file, Notice notice);
    // The same for a file that goes with another one set aside: renamed under
    // the same reason and time, no notice of its own.
    static Util::String SetAsideWith(const Util::String& file, Notice notice);
    // "<file>.<reason>-<YYYYmmdd-HHMMSS>" for the time.
    static Util::String AsideName(const Util::String& file, Notice notice, const Timing::CalendarTime& time);
    static const char* Reason(Notice notice);

    // Files the notice of a player passed over, once per folder (a locator)
    // until taken.
    static void PassOver(const Util::String& folder);

    static bool HasNotices();
    // Oldest first; afterwards there are none.
    static Util::Array<Filed> TakeNotices();
    // Forgets the notices not taken: for tests.
    static void ClearNotices();
};
