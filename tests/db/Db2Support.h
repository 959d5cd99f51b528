#pragma once

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attr/AttributeDefinition.h"
#include "db/Database.h"
#include "db/RawDb.h"
#include "db/Sqlite3Database.h"
#include "db/Sqlite3Factory.h"
#include "foundation/core/Ptr.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"

namespace Db2Test {

using DbTest::RawDb;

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
