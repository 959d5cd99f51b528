#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "db/DbServer.h"
#include "db/RawDb.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "io/AssignRegistry.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "platform/FileSystem.h"
#include "support/FileContents.h"
#include "support/NumberedGuids.h"
#include "w2d/W2DSceneFixture.h"

namespace ManagersTest {

// A world for the levels and inventory managers, on a "world.db4" made in a
// temp folder: six levels, the scene categories the managers look for (hot,
// switch and zoom spots, items and hidden-object items), an empty
// "_Inventory", and "wmdl:" pointing at models written by the test. The
// globals, category and entity managers sit on a feature unit; the managers
// under test are attached by each test.
class ManagersWorld : public ::testing::Test {
protected:
    ManagersWorld() {
        Platform::FileSystem::CreateDirectories(Path("models").c_str());
        Platform::FileSystem::CreateDirectories(Path("export").c_str());
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + Path("models")).c_str()));
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("export", ("file:///" + Path("export")).c_str()));
        {
            DbTest::RawDb staticDb(Path("static.db4"));
            staticDb.Exec(
                "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER, "
                "CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
            for (const char* category : {"HotSpot", "SwitchSpot", "ZoomSpot", "Item", "HOItem"}) {
                staticDb.Exec(std::string("INSERT INTO _Categories VALUES ('") + category + "', 0, 0, '', '_Instance_" +
                              category + "')");
            }
        }
        MakeWorld({ItemRow(1, "hall", "key_complete", "hall/key", "hall/key_picto", "", ""),
                   ItemRow(2, "study", "lens_1", "", "study/lens_1_picto", TestSupport::NumberedGuidText(90), ""),
                   ItemRow(3, "study_desk", "lens_2", "", "study/lens_2_picto", "", ""),
                   ItemRow(4, "study", "lens_complete", "", "study/lens_picto", TestSupport::NumberedGuidText(91),
                           TestSupport::NumberedGuidText(92)),
                   ItemRow(5, "garden", "monkey_1", "", "", "", ""),
                   "CREATE TABLE _Instance_Levels (Id TEXT PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, "
                   "EnterCount INTEGER, Textures TEXT, LevelInfo TEXT, W2DEnabled INTEGER)",
                   "INSERT INTO _Instance_Levels VALUES ('menu_final', 'menu_final', 0, '', '', 1)",
                   "INSERT INTO _Instance_Levels VALUES ('hall', 'hall', 0, 'background;night sky', '', 1)",
                   "INSERT INTO _Instance_Levels VALUES ('study', 'study', 1, 'desk', 'childs=study_desk', 0)",
                   "INSERT INTO _Instance_Levels VALUES ('study_desk', 'study_desk', 0, '', 'root=study', 0)",
                   "INSERT INTO _Instance_Levels VALUES ('cellar', 'cellar', -1, '', '', 0)",
                   "INSERT INTO _Instance_Levels VALUES ('comix_1', 'comix_1', 0, '', '', 0)",
                   "CREATE TABLE _Inventory (Guid BLOB PRIMARY KEY, Name TEXT, NormalName TEXT, "
                   "W2DItemPictoGraphics TEXT)"});
        _dbServer->OpenStaticDatabase("home:static.db4");
        _dbServer->OpenGameDatabase("home:world.db4");
        _unit->OnActivate();
        _unit->AttachManager(_globals.Cast<Game::Manager>());
        _unit->AttachManager(_categories.Cast<Game::Manager>());
        _unit->AttachManager(_entities.Cast<Game::Manager>());
        SetLevel("hall");
    }
    ~ManagersWorld() override {
        _unit->OnDeactivate();
        _dbServer->CloseAll();
    }

    // An "_Instance_Item" row of guid n; the texts are text ids.
    static std::string ItemRow(int n, const char* level, const char* name, const char* big, const char* picto,
                               const std::string& normalName, const std::string& nameInMiniGame) {
        return "INSERT INTO _Instance_Item (Guid, _Level, _Layers, Id, Name, W2DEnabled, W2DItemBigGraphics, "
               "W2DItemGlowGraphics, W2DItemPictoGraphics, NormalName, NameInMiniGame) VALUES (" +
               TestSupport::NumberedGuidSql(n) + ", '" + level + "', '', '" + name + "', '" + name + "', 1, '" + big +
               "', '', '" + picto + "', '" + normalName + "', '" + nameInMiniGame + "')";
    }

    // The scene tables of every category and the statements' rows.
    void MakeWorld(const std::vector<std::string>& statements) {
        DbTest::RawDb world(Path("world.db4"));
        for (const char* category : {"HotSpot", "SwitchSpot", "ZoomSpot", "Item", "HOItem"}) {
            world.Exec(std::string("CREATE TABLE IF NOT EXISTS _Instance_") + category +
                       " (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, _Level TEXT, _Layers TEXT, Id TEXT, Name TEXT, "
                       "W2DEnabled INTEGER, W2DTargetScreen TEXT, Transform BLOB, NormalSize BLOB, GlowOffset BLOB, "
                       "W2DGraphics TEXT, W2DItemBigGraphics TEXT, W2DItemGlowGraphics TEXT, "
                       "W2DItemPictoGraphics TEXT, W2DInputClickMask TEXT, NormalName TEXT, NameInMiniGame TEXT, "
                       "HintMsg TEXT)");
        }
        for (const std::string& sql : statements) {
            world.Exec(sql);
        }
    }

    std::string Path(const std::string& name) const { return _sandbox / name; }

    // The current level, as the level switch sets it; its instances loaded.
    void SetLevel(const char* level, const char* previous = "") {
        _globals->SetString(Attr::CurrentLevel, level);
        _globals->SetString(Attr::PreviousLevel, previous);
        _categories->LoadInstances(level);
    }

    // An active entity of the category on the current level (or the level
    // given), on a new instance row with the attributes.
    Ptr<Game::Entity> Make(const char* category, const char* name, Util::Array<Attr::Attribute> attrs = {},
                           const char* level = nullptr) {
        Util::Guid guid;
        guid.Generate();
        attrs.Append(Attr::Attribute(Attr::Guid, guid));
        attrs.Append(Attr::Attribute(Attr::Name, Util::String(name)));
        attrs.Append(Attr::Attribute(Attr::Level, level != nullptr ? Util::String(level)
                                                                   : BaseGameFeatureUnit::GetCurrentLevel()));
        const CategoryManager::Entry entry = _categories->CreateInstanceFromAttrs(category, attrs);
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetCategory(category);
        entity->SetValueTable(entry.valueTable);
        entity->SetRow(entry.row);
        _categories->SetInstanceEntity(entry, entity.Get());
        _entities->AttachEntity(entity);
        return entity;
    }

    // A ".wmdl" of one w x h quad under "wmdl:" + name.
    void WriteModel(const std::string& name, float w, float h) {
        const std::string path = Path("models/" + name + ".wmdl");
        Platform::FileSystem::CreateDirectories(path.substr(0, path.rfind('/')).c_str());
        ASSERT_TRUE(TestSupport::WriteFile(
            path, W2DTest::Bytes().Head().Rect(10, 20, w, h).Tag("STNM").Text("tex").Tag("<WMD").Get()));
    }

    // "export:texts.xml" with the texts of the numbered ids, read by a texts
    // manager that activates afterwards.
    void WriteTexts(const std::vector<std::pair<int, std::string>>& texts) {
        auto cell = [](const std::string& text) { return "<Cell><Data ss:Type=\"String\">" + text + "</Data></Cell>"; };
        std::string xml = "<?xml version=\"1.0\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                          "<Worksheet ss:Name=\"Items\"><Table><Row>" + cell("id") + cell("text") + "</Row>\n";
        for (const auto& [n, text] : texts) {
            xml += "<Row>" + cell(TestSupport::NumberedGuidText(n)) + cell(text) + "</Row>\n";
        }
        ASSERT_TRUE(TestSupport::WriteFile(Path("export/texts.xml"), xml + "</Table></Worksheet></Workbook>\n"));
    }

    // Rows of the world database, read with a connection of its own once the
    // server has let go of the file.
    std::vector<std::string> StoredRows(const std::string& sql) {
        _dbServer->CloseGameDatabase();
        std::vector<std::string> rows;
        {
            DbTest::RawDb raw(Path("world.db4"));
            rows = raw.Rows(sql);
        }
        EXPECT_TRUE(_dbServer->OpenGameDatabase("home:world.db4"));
        return rows;
    }

    IoTest::Sandbox _sandbox;
    Ptr<IO::IoServer> _ioServer = IO::IoServer::Create();
    Ptr<Db::DbServer> _dbServer = Db::DbServer::Create();
    Ptr<FeatureUnit> _unit = FeatureUnit::Create();
    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<CategoryManager> _categories = CategoryManager::Create();
    Ptr<EntityManager> _entities = EntityManager::Create();
    Ptr<GameTimeSource> _time = GameTimeSource::Create();
};

} // namespace ManagersTest
