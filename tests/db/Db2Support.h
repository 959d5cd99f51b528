#pragma once

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attr/AttributeDefinition.h"
#include "db/Database.h"
#include "db/Sqlite3Database.h"
#include "db/Sqlite3Factory.h"
#include "foundation/core/Ptr.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"

namespace Db2Test {

// A connection on SQLite's own file layer, to make fixtures and to look at
// files without the engine.
class RawFile {
public:
    explicit RawFile(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix"), SQLITE_OK)
            << path;
    }
    ~RawFile() { sqlite3_close(_db); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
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
    std::string Text(const std::string& sql) {
        const std::vector<std::string> rows = Rows(sql);
        return rows.empty() ? "<none>" : rows.front();
    }

private:
    sqlite3* _db = nullptr;
};

// Lists every statement an engine connection runs, as SQLite saw its text.
// The table-valued pragmas run nested statements of SQLite's own, traced as
// comments ("-- PRAGMA ..."); they are left out.
class StatementLog {
public:
    void Attach(const Ptr<Db::Database>& database) {
        sqlite3* handle = static_cast<Db::Sqlite3Database*>(database.Get())->GetHandle();
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &StatementLog::OnTrace, this);
    }
    void Detach(const Ptr<Db::Database>& database) {
        sqlite3* handle = static_cast<Db::Sqlite3Database*>(database.Get())->GetHandle();
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    }
    std::vector<std::string> statements;

    // The statements that begin with the prefix.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& s : statements) {
            if (s.compare(0, prefix.size(), prefix) == 0) {
                found.push_back(s);
            }
        }
        return found;
    }

private:
    static int OnTrace(unsigned, void* context, void*, void* text) {
        const char* sql = static_cast<const char*>(text);
        if (sql[0] != '-' || sql[1] != '-') {
            static_cast<StatementLog*>(context)->statements.emplace_back(sql);
        }
        return 0;
    }
};

// A data root of its own ("home:", with "user:" in it), the thread's IO
// server and SQLite factory, and databases in files of the sandbox.
class Db2Fixture : public ::testing::Test {
protected:
    ~Db2Fixture() override {
        for (const Ptr<Db::Database>& database : _open) {
            if (database->IsOpen()) {
                database->Close();
            }
        }
        _open.clear();
        Attr::AttributeDefinition::DestroyDynamicAttributes();
    }

    std::string Path(const std::string& name) const { return _sandbox / name; }

    // Opens (creating when missing) the file of the sandbox.
    Ptr<Db::Database> Open(const std::string& name, bool ignoreUnknownColumns = false) {
        Ptr<Db::Database> database = _factory->CreateDatabase();
        database->SetURI(IO::URI(Path(name).c_str()));
        database->SetAccessMode(Db::Database::ReadWriteCreate);
        database->SetIgnoreUnknownColumns(ignoreUnknownColumns);
        EXPECT_TRUE(database->Open()) << database->GetError().AsCharPtr();
        _open.push_back(database);
        return database;
    }

    IoTest::Sandbox _sandbox;
    Ptr<IO::IoServer> _ioServer = IO::IoServer::Create();
    Ptr<Db::Sqlite3Factory> _factory = Db::Sqlite3Factory::Create();
    std::vector<Ptr<Db::Database>> _open;
};

} // namespace Db2Test
