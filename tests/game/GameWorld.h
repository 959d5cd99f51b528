#pragma once

#include <gtest/gtest.h>

#include "db/DbServer.h"
#include "db/RawDb.h"
#include "game/CategoryManager.h"
#include "game/EntityManager.h"
#include "game/FactoryManager.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GameTestClasses.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "platform/FileSystem.h"
#include "support/DataFiles.h"
#include "support/FileContents.h"

#include <string>
#include <vector>

namespace GameTest {

// A small world on databases made in the test: the categories "Item" and
// "HotSpot" with instance tables, "Tree" without; items on "hall" (key, lamp,
// book, hidden) and "study" (pen), a hot spot "lamp" on "hall". A feature unit
// holds the factory, category and entity managers; the factory manager reads
// the blueprints the test names (none: no blueprints file).
class GameWorld : public ::testing::Test {
protected:
    GameWorld() {
        HookLog().clear();
        Platform::FileSystem::CreateDirectories(Path("export_win32/system").c_str());
        {
            DbTest::RawDb staticDb(Path("static.db4"));
            staticDb.Exec(
                "CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER, "
                "CategoryTemplateTable TEXT, CategoryInstanceTable TEXT);"
                "INSERT INTO _Categories VALUES ('Item', 0, 0, '', '_Instance_Item');"
                "INSERT INTO _Categories VALUES ('HotSpot', 0, 0, '', '_Instance_HotSpot');"
                "INSERT INTO _Categories VALUES ('Tree', 0, 0, '', '');");
            DbTest::RawDb gameDb(Path("game.db4"));
            for (const char* table : {"_Instance_Item", "_Instance_HotSpot"}) {
                gameDb.Exec(std::string("CREATE TABLE ") + table +
                            " (_Level TEXT, Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, _Layers TEXT, Id TEXT, "
                            "Name TEXT)");
            }
            gameDb.Exec(
                "INSERT INTO _Instance_Item VALUES ('hall', randomblob(16), '', 'k', 'key');"
                "INSERT INTO _Instance_Item VALUES ('hall', randomblob(16), '', 'l', 'lamp');"
                "INSERT INTO _Instance_Item VALUES ('hall', randomblob(16), '', 'b', 'book');"
                "INSERT INTO _Instance_Item VALUES ('hall', randomblob(16), 'night', 'h', 'hidden');"
                "INSERT INTO _Instance_Item VALUES ('study', randomblob(16), '', 'p', 'pen');"
                "INSERT INTO _Instance_HotSpot VALUES ('hall', randomblob(16), '', 'l', 'lamp');");
        }
        _dbServer->OpenStaticDatabase("home:static.db4");
        _dbServer->OpenGameDatabase("home:game.db4");
        _unit->OnActivate();
    }
    ~GameWorld() override {
        if (_entityManager.IsValid()) {
            _unit->RemoveManager(_entityManager);
        }
        for (const Ptr<Game::Entity>& entity : _made) {
            Dismantle(entity);
        }
        _unit->OnDeactivate();
        _dbServer->CloseAll();
    }

    // Copies the fixture as "system:blueprints.xml" (null: no file), then
    // makes the managers and loads the level.
    void Build(const char* blueprintsFixture = "game/blueprints.xml", const char* level = "hall") {
        if (blueprintsFixture != nullptr) {
            UseBlueprints(TestSupport::ReadFixture(blueprintsFixture));
        }
        _factoryManager = FactoryManager::Create();
        _categoryManager = CategoryManager::Create();
        _entityManager = EntityManager::Create();
        _unit->AttachManager(_factoryManager);
        _unit->AttachManager(_categoryManager);
        _unit->AttachManager(_entityManager);
        _categoryManager->LoadInstances(level);
    }
    void UseBlueprints(const std::string& text) {
        ASSERT_TRUE(TestSupport::WriteFile(Path("export_win32/system/blueprints.xml"), text));
    }

    std::string Path(const std::string& name) const { return _sandbox / name; }

    // The row of the category's instance table whose Name is the text.
    CategoryManager::Entry Row(const char* category, const char* name) {
        const Ptr<Db::ValueTable> table = _categoryManager->GetCategory(category).instanceDataset->GetValueTable();
        return CategoryManager::Entry(category, table, table->FindRowIndexByAttr(Attr::Attribute(Attr::Name, name)));
    }
    // The entity of that row from its blueprint, not attached; taken apart at
    // the end of the test unless it was activated.
    Ptr<Game::Entity> Make(const char* category, const char* name, bool remoteOnly = false) {
        const CategoryManager::Entry entry = Row(category, name);
        _made.push_back(
            _factoryManager->CreateEntityByCategory(entry.category, entry.valueTable, entry.row, remoteOnly));
        return _made.back();
    }
    // An entity and its properties hold each other until the entity
    // deactivates; one that never activated lets go of them here.
    static void Dismantle(const Ptr<Game::Entity>& entity) {
        if (entity->IsActive()) {
            return;
        }
        while (!entity->GetProperties().IsEmpty()) {
            entity->RemoveProperty(Ptr<Game::Property>(entity->GetProperties().Back()));
        }
    }

    IoTest::Sandbox _sandbox;
    Ptr<IO::IoServer> _ioServer = IO::IoServer::Create();
    Ptr<Db::DbServer> _dbServer = Db::DbServer::Create();
    Ptr<FeatureUnit> _unit = FeatureUnit::Create();
    Ptr<FactoryManager> _factoryManager;
    Ptr<CategoryManager> _categoryManager;
    Ptr<EntityManager> _entityManager;
    std::vector<Ptr<Game::Entity>> _made;
};

} // namespace GameTest
