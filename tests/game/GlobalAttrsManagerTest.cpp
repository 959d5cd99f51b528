#include "game/GlobalAttrsManager.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attr/Attribute.h"
#include "db/Database.h"
#include "db/Sqlite3Database.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"
#include "game/GameAttributes.h"
#include "game/GameDbFixture.h"

namespace {

// The catalogue holds no blob attribute; a save must carry one all the same.
const Attr::AttributeDefinition GlobalsTestBlob("GlobalsTestBlob", Util::FourCC("GTBL"), Attr::AccessMode::ReadWrite,
                                                Util::Blob());

class GlobalAttrsManagerTest : public GameTest::GameDbFixture {
protected:
    void SetUp() override {
        MakeDb("game.db4", {"CREATE TABLE _Globals (\"Tutorial\" INTEGER, \"CurrentLevel\" TEXT)",
                            "INSERT INTO _Globals VALUES (1, 'hall')", "INSERT INTO _Globals VALUES (0, 'study')"});
        OpenGameDb("game.db4");
        _unit->AttachManager(_manager);
    }

    Ptr<GlobalAttrsManager> _manager = GlobalAttrsManager::Create();
};

TEST_F(GlobalAttrsManagerTest, ActivationLoadsTheFirstRowOnly) {
    EXPECT_EQ(GlobalAttrsManager::Instance(), _manager.Get());
    const Attr::AttributeContainer& globals = _manager->attributes;
    ASSERT_TRUE(globals.HasAttr(Attr::Tutorial));
    EXPECT_EQ(globals.GetAttr(Attr::Tutorial).GetValueType(), Attr::ValueType::Bool);
    EXPECT_TRUE(globals.GetAttr(Attr::Tutorial).GetBool());
    EXPECT_EQ(globals.GetAttr(Attr::CurrentLevel).GetString(), Util::String("hall"));
    EXPECT_FALSE(globals.HasAttr(Attr::GameMode));

    _manager->OnReset();
    EXPECT_TRUE(_manager->attributes.GetAttributes().IsEmpty());
}

TEST_F(GlobalAttrsManagerTest, SaveThenLoadKeepsEveryTypeAndDropsOldColumns) {
    const Math::matrix44 matrix(Math::float4(1.0f, 0.0f, 0.0f, 0.0f), Math::float4(0.0f, 1.0f, 0.0f, 0.0f),
                                Math::float4(0.0f, 0.0f, 1.0f, 0.0f), Math::float4(5.0f, 6.0f, 7.0f, 1.0f));
    Util::Guid guid;
    guid.Generate();
    const unsigned char bytes[] = {0, 1, 2, 250};
    _manager->attributes.Clear();
    _manager->SetInt(Attr::EnterCount, 3);
    _manager->SetInt(Attr::EnterCount, -4);  // the last value counts
    _manager->SetFloat(Attr::Time, 2.5f);
    _manager->attributes.SetAttr(Attr::Attribute(Attr::Tutorial, true));
    _manager->SetFloat4(Attr::HintPosition, Math::float4(1.0f, 2.0f, 3.0f, 4.0f));
    _manager->SetString(Attr::GameMode, "it's \"easy\"");
    _manager->SetMatrix44(Attr::Transform, matrix);
    _manager->SetGuid(Attr::TextGuid, guid);
    _manager->SetBlob(GlobalsTestBlob, Util::Blob(bytes, sizeof(bytes)));
    _manager->SaveAttributes();
    _manager->LoadAttributes();

    const Attr::AttributeContainer& globals = _manager->attributes;
    EXPECT_EQ(globals.GetAttributes().Size(), 8);
    EXPECT_EQ(globals.GetAttr(Attr::EnterCount).GetInt(), -4);
    EXPECT_EQ(globals.GetAttr(Attr::Time).GetFloat(), 2.5f);
    EXPECT_TRUE(globals.GetAttr(Attr::Tutorial).GetBool());
    EXPECT_EQ(globals.GetAttr(Attr::HintPosition).GetFloat4(), Math::float4(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(globals.GetAttr(Attr::GameMode).GetString(), Util::String("it's \"easy\""));
    EXPECT_EQ(globals.GetAttr(Attr::Transform).GetValue().GetMatrix44(), matrix);
    EXPECT_EQ(globals.GetAttr(Attr::TextGuid).GetGuid(), guid);
    EXPECT_EQ(globals.GetAttr(GlobalsTestBlob).GetValue().GetBlob(), Util::Blob(bytes, sizeof(bytes)));
    for (int i = 0; i < globals.GetAttributes().Size(); i++) {
        const Attr::Attribute& attr = globals.GetAttributes().ValueAtIndex(i);
        EXPECT_EQ(attr.GetValueType(), attr.GetAttrId().GetValueType()) << attr.GetAttrId().GetName().AsCharPtr();
    }
    // The table was rebuilt from the container: the old "CurrentLevel" column is gone.
    EXPECT_FALSE(globals.HasAttr(Attr::CurrentLevel));
    EXPECT_EQ(StoredRows("game.db4", "SELECT count(*) FROM _Globals"), std::vector<std::string>({"1"}));
}

// A save writes the columns in the stored table's order, and new ones after
// them by name, whatever order the container keeps: a table laid out as the
// save writes it is only emptied and refilled, its schema kept. The columns
// went in the container's order, which follows where the attributes lie in
// memory, so a table shipped in any order was dropped and made anew.
TEST_F(GlobalAttrsManagerTest, ASaveKeepsTheStoredColumnOrderAndAddsNewOnesByName) {
    const std::string table = "CREATE TABLE \"_Globals\" ( \"GameMode\" TEXT,\"CurrentLevel\" TEXT,\"Tutorial\" INTEGER";
    MakeDb("ordered.db4", {table + ")", "INSERT INTO _Globals VALUES ('HardMode', 'hall', 1)"});
    OpenGameDb("ordered.db4");
    _manager->LoadAttributes();
    const std::vector<std::string> schema = StoredRows("ordered.db4", "PRAGMA schema_version");
    _manager->SetString(Attr::CurrentLevel, "study");
    _manager->SaveAttributes();
    EXPECT_EQ(StoredRows("ordered.db4", "PRAGMA schema_version"), schema);
    EXPECT_EQ(StoredRows("ordered.db4", "SELECT * FROM _Globals"), std::vector<std::string>({"HardMode|study|1"}));

    _manager->SetString(Attr::PreviousLevel, "hall");
    _manager->SetString(Attr::Name, "Ann");
    _manager->SaveAttributes();
    EXPECT_EQ(StoredRows("ordered.db4", "SELECT sql FROM sqlite_master WHERE name = '_Globals'"),
              std::vector<std::string>({table + ",\"Name\" TEXT,\"PreviousLevel\" TEXT)"}));
    EXPECT_EQ(StoredRows("ordered.db4", "SELECT * FROM _Globals"),
              std::vector<std::string>({"HardMode|study|1|Ann|hall"}));
}

TEST_F(GlobalAttrsManagerTest, EmptyContainerDeletesTheTableAndEmptyTablesLoadEmpty) {
    _manager->attributes.Clear();
    _manager->SaveAttributes();
    EXPECT_FALSE(_server->GetGameDatabase()->HasTable("_Globals"));
    _manager->SetString(Attr::PreviousLevel, "x");
    _manager->LoadAttributes();
    EXPECT_TRUE(_manager->attributes.GetAttributes().IsEmpty());

    {
        GameTest::RawDb raw(Path("rowless.db4"));
        raw.Exec("CREATE TABLE _Globals (\"CurrentLevel\" TEXT)");
    }
    OpenGameDb("rowless.db4");
    _manager->LoadAttributes();
    EXPECT_TRUE(_manager->attributes.GetAttributes().IsEmpty());
}

TEST_F(GlobalAttrsManagerTest, VoidValuesAreFatal) {
    _manager->attributes.SetAttr(Attr::Attribute(Attr::GameMode, Util::Variant()));
    EXPECT_EXIT(_manager->SaveAttributes(), ::testing::ExitedWithCode(3),
                "GlobalAttrsManager::SaveAttributes\\(\\) void type!");
}

// Deactivation saves to the open game database; then nothing is held.
TEST_F(GlobalAttrsManagerTest, DeactivationSavesAndForgets) {
    _manager->SetString(Attr::CurrentLevel, "study");
    _unit->RemoveManager(_manager);
    EXPECT_TRUE(_manager->attributes.GetAttributes().IsEmpty());
    EXPECT_EQ(StoredRows("game.db4", "SELECT CurrentLevel FROM _Globals"), std::vector<std::string>({"study"}));
}

// The save drops and refills the table in one transaction: when its commit
// fails (here a deferred reference from another table to the old row), the
// process ends and the stored globals are the old ones.
TEST_F(GlobalAttrsManagerTest, FailingSaveKeepsTheOldRow) {
    _server->CloseGameDatabase();
    MakeDb("guarded.db4", {"CREATE TABLE _Globals (\"CurrentLevel\" TEXT UNIQUE)",
                           "INSERT INTO _Globals VALUES ('hall')",
                           "CREATE TABLE Keeper (\"Name\" TEXT REFERENCES _Globals (\"CurrentLevel\")"
                           " DEFERRABLE INITIALLY DEFERRED)",
                           "INSERT INTO Keeper VALUES ('hall')"});
    OpenGameDb("guarded.db4");
    sqlite3* handle = static_cast<Db::Sqlite3Database*>(_server->GetGameDatabase().Get())->GetHandle();
    ASSERT_EQ(sqlite3_exec(handle, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr), SQLITE_OK);
    _manager->LoadAttributes();
    _manager->SetString(Attr::CurrentLevel, "study");
    _manager->SetString(Attr::GameMode, "hard");
    EXPECT_EXIT(_manager->SaveAttributes(), ::testing::ExitedWithCode(3), "_Globals");
    EXPECT_EQ(StoredRows("guarded.db4", "SELECT * FROM _Globals"), std::vector<std::string>({"hall"}));
}

} // namespace
