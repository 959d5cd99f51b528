#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attr/AttributeDefinition.h"
#include "db/DbServer.h"
#include "db/RawDb.h"
#include "foundation/core/Ptr.h"
#include "game/FeatureUnit.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"

namespace GameTest {

using DbTest::RawDb;

// A data root of its own, the thread's IO and database servers, and a plain
// feature unit to attach managers to. Databases are made in the sandbox with
// raw SQL, then opened through the server as the static and game databases.
class GameDbFixture : public ::testing::Test {
protected:
    ~GameDbFixture() override {
        if (_unit->IsActive()) {
            _unit->OnDeactivate();
        }
        _server->CloseAll();
        Attr::AttributeDefinition::DestroyDynamicAttributes();
    }

    std::string Path(const std::string& name) const { return _sandbox / name; }
    void MakeDb(const std::string& name, const std::vector<std::string>& statements) {
        RawDb raw(Path(name));
        for (const std::string& sql : statements) {
            raw.Exec(sql);
        }
    }
    void OpenGameDb(const std::string& name) {
        ASSERT_TRUE(_server->ReopenGameDatabase(Path(name).c_str()));
    }
    void OpenStaticDb(const std::string& name) {
        _server->CloseStaticDatabase();
        ASSERT_TRUE(_server->OpenStaticDatabase(Path(name).c_str()));
    }
    // The game database as SQLite stores it, read through a connection of
    // its own once the server has let go of the file.
    std::vector<std::string> StoredRows(const std::string& name, const std::string& sql) {
        _server->CloseGameDatabase();
        std::vector<std::string> rows;
        {
            RawDb raw(Path(name));
            rows = raw.Rows(sql);
        }
        OpenGameDb(name);
        return rows;
    }

    IoTest::Sandbox _sandbox;
    Ptr<IO::IoServer> _ioServer = IO::IoServer::Create();
    Ptr<Db::DbServer> _server = Db::DbServer::Create();
    Ptr<FeatureUnit> _unit = FeatureUnit::Create();
};

} // namespace GameTest
