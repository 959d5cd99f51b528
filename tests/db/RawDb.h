#pragma once

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DbTest {

// A connection on SQLite's own file layer, so that fixtures are made and
// files looked at without the engine's. By default it takes no locks: the
// engine of the test's own process holds a file it has open, and its locks
// are of its open file, which a second connection of the process meets as
// another holder's.
class RawDb {
public:
    // SQLite's locks, as its shell takes them: write-ahead-log mode needs them.
    static constexpr const char* kWithLocks = "unix";

    explicit RawDb(const std::string& path, const char* vfs = "unix-none") {
        const int result = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
        EXPECT_EQ(result, SQLITE_OK) << path;
    }
    ~RawDb() { sqlite3_close(_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    // The first column of the first row as text ("<null>" for none).
    std::string Text(const std::string& sql) { return Text(_db, sql); }
    static std::string Text(sqlite3* db, const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        std::string text = "<null>";
        if (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW &&
            sqlite3_column_type(statement, 0) != SQLITE_NULL) {
            const void* bytes = sqlite3_column_blob(statement, 0);
            text.assign(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
        sqlite3_finalize(statement);
        return text;
    }
    // Every row, its cells as text joined by "|" (null as "-").
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(_db);
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(statement); c++) {
                if (c > 0) {
                    row += "|";
                }
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row += "-";
                } else {
                    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.append(text, static_cast<size_t>(sqlite3_column_bytes(statement, c)));
                }
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }
    sqlite3* Handle() const { return _db; }

private:
    sqlite3* _db = nullptr;
};

} // namespace DbTest
