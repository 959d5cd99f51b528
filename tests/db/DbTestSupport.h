#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "attr/AttributeDefinition.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/FilterSet.h"
#include "db/RawDb.h"
#include "db/Sqlite3Database.h"
#include "db/Sqlite3Factory.h"
#include "db/Table.h"
#include "foundation/core/Ptr.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"

namespace DbTest {

// What the database did to the table objects it made, in order.
struct ConnectRecord {
    std::string name;
    int32_t mode;
    bool ignoreUnknownColumns;
};

// Stands in for the SQLite table: it records how it was connected and
// disconnected and touches no file.
class RecordingTable : public Db::Table {
public:
    static std::vector<ConnectRecord>& Connects() {
        static std::vector<ConnectRecord> records;
        return records;
    }
    static std::vector<std::string>& Disconnects() {
        static std::vector<std::string> records;
        return records;
    }
    // Called on every connect, to look at the world as the table sees it.
    static std::function<void(const std::string&)>& OnConnect() {
        static std::function<void(const std::string&)> hook;
        return hook;
    }

    void Connect(const Ptr<Db::Database>& database, int32_t mode, bool ignoreUnknownColumns) override {
        Db::Table::Connect(database, mode, ignoreUnknownColumns);
        Connects().push_back({GetName().AsCharPtr(), mode, ignoreUnknownColumns});
        if (OnConnect()) {
            OnConnect()(GetName().AsCharPtr());
        }
    }
    void Disconnect(bool dropTable) override {
        Disconnects().push_back(std::string(GetName().AsCharPtr()) + (dropTable ? " drop" : " keep"));
        Db::Table::Disconnect(dropTable);
    }
    void MarkAllCommitted() {
        for (int i = 0; i < GetNumColumns(); i++) {
            ColumnAt(i).committed = true;
        }
    }
};

// The SQLite factory with the table, dataset and filter set classes that
// come later replaced by stand-ins.
class TestFactory : public Db::Sqlite3Factory {
public:
    Ptr<Db::Table> CreateTable() override { return new RecordingTable(); }
    Ptr<Db::Dataset> CreateDataset() override { return Db::Dataset::Create(); }
    Ptr<Db::FilterSet> CreateFilterSet() override { return Db::FilterSet::Create(); }
};

// A data root of its own, the thread's IO server and a test factory; dynamic
// attributes a test registers are gone afterwards.
class DbFixture : public ::testing::Test {
protected:
    DbFixture() {
        RecordingTable::Connects().clear();
        RecordingTable::Disconnects().clear();
        RecordingTable::OnConnect() = nullptr;
    }
    ~DbFixture() override {
        RecordingTable::OnConnect() = nullptr;
        Attr::AttributeDefinition::DestroyDynamicAttributes();
    }

    std::string Path(const std::string& name) const { return _sandbox / name; }

    Ptr<Db::Sqlite3Database> MakeDatabase(const std::string& path,
                                          Db::Database::AccessMode mode = Db::Database::ReadWriteCreate) {
        Ptr<Db::Sqlite3Database> database = Db::Sqlite3Database::Create();
        database->SetURI(IO::URI(path.c_str()));
        database->SetAccessMode(mode);
        return database;
    }
    Ptr<Db::Sqlite3Database> OpenDatabase(const std::string& path) {
        Ptr<Db::Sqlite3Database> database = MakeDatabase(path);
        EXPECT_TRUE(database->Open()) << database->GetError().AsCharPtr();
        return database;
    }

    IoTest::Sandbox _sandbox;
    Ptr<IO::IoServer> _ioServer = IO::IoServer::Create();
    Ptr<TestFactory> _factory = new TestFactory();
};

} // namespace DbTest
