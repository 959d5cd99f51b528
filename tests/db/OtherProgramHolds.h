#pragma once

#include <unistd.h>

#include <memory>
#include <string>

#include "db/OtherProcess.h"

namespace DbTest {

// The three ways another program holds a database file: writing it, about to
// write it, reading it inside a transaction.
struct HeldBy {
    const char* name;
    const char* sql;
};
inline constexpr HeldBy kHolds[] = {
    {"writing it (exclusive)", "BEGIN EXCLUSIVE"},
    {"about to write it (immediate)", "BEGIN IMMEDIATE"},
    {"reading it inside a transaction", "BEGIN; SELECT count(*) FROM sqlite_master"},
};

// Another program that takes its hold when told, says so, and lets go when
// told again, or by itself after holdMs (0: only when told).
inline std::unique_ptr<OtherProcess> HoldWhenTold(const std::string& path, const char* sql, int holdMs = 0) {
    return std::make_unique<OtherProcess>(path, [sql, holdMs](OtherProcess& self, sqlite3* db) {
        self.Await();
        if (!OtherProcess::Exec(db, sql)) {
            return 1;
        }
        self.Tell();
        if (holdMs > 0) {
            usleep(static_cast<useconds_t>(holdMs) * 1000);
        } else {
            self.Await();
        }
        return OtherProcess::Exec(db, "ROLLBACK") ? 0 : 2;
    });
}

} // namespace DbTest
