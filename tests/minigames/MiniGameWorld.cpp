/*
 * Builds the small world that the mini-game tests run in: two database files with added tables,
 * three entity categories, the level hall and an attached mini-game manager. Tests write rows with
 * Exec and AddGameRow and read them with Stored; these calls close the server's game database and
 * open it again around their own connection. Messages to watched entities gather in one list until
 * TakeSent empties it, while announcements and sounds go to recorders of their own.
 */
#include "minigames/MiniGameWorld.h"

#include "db/RawDb.h"
#include "game/CategoryManager.h"
#include "managers/GameMessages.h"
#include "script/SetEnable.h"
#include "script/SetHidden.h"
#include "script/SetVisible.h"
#include "support/EntityMessageLog.h"
#include "support/NumberedGuids.h"
#include "w2d/W2DGraphicsMessages.h"

namespace MiniGamesTest {

// Blueprint below names this class by the same text, so a rename has to be made in both places.
CORVANE_IMPLEMENT_CLASS(MiniGamesTest::WorldColumns, "MGWC", Game::Property);

void WorldColumns::SetupDefaultAttributes() {
    // The list holds pointers because an initializer list cannot hold references.
    for (const Attr::AttributeDefinition* column : {&Attr::W2DVisible, &Attr::W2DEnabled, &Attr::Link,
                                                    &Attr::PositionStart, &Attr::Container, &Attr::W2DGraphics,
                                                    &Attr::Transform}) {
        CategoryManager::Instance()->AddAttr(*column);
    }
}

void RecordingSounds::HandleMessage(const Ptr<Messaging::Message>& message) {
    // The id is checked before the cast, so messages other than StartEffect are ignored.
    if (message->CheckId(W2DGameFeature::StartEffect::MessageId)) {
        effects.push_back(message.Cast<W2DGameFeature::StartEffect>()->sound.AsCharPtr());
    }
}

namespace {

std::string Blueprint(const char* category) {
    return std::string("<Entity type=\"") + category +
           "\" cppclass=\"Entity\"><Property type=\"MiniGamesTest::WorldColumns\"/></Entity>";
}

// Names no visible or enabled value, so both fall to the table's default of 0. The texts go into
// the SQL as they stand and must not contain a single quote.
std::string HOItemRow(int guid, const char* level, const char* name) {
    return std::string("INSERT INTO _Instance_HOItem (_Level, Guid, _Layers, Id, Name) VALUES ('") + level + "', " +
           TestSupport::NumberedGuidSql(guid) + ", '', '" + name + "', '" + name + "');";
}

} // namespace

MiniGameWorld::MiniGameWorld() {
    {
        // The inner block ends both raw connections before the server opens the files again below.
        DbTest::RawDb staticDb(Path("static.db4"));
        staticDb.Exec("INSERT INTO _Categories VALUES ('HOItem', 0, 0, '', '_Instance_HOItem');");
        DbTest::RawDb gameDb(Path("game.db4"));
        // Rows already in _Instance_Item take the new defaults and count as visible and enabled,
        // while hidden-object items start with 0 in both columns.
        gameDb.Exec(
            "ALTER TABLE _Instance_Item ADD COLUMN W2DVisible INTEGER DEFAULT 1;"
            "ALTER TABLE _Instance_Item ADD COLUMN W2DEnabled INTEGER DEFAULT 1;"
            "CREATE TABLE _Instance_HOItem (_Level TEXT, Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, _Layers TEXT, "
            "Id TEXT, Name TEXT, W2DVisible INTEGER DEFAULT 0, W2DEnabled INTEGER DEFAULT 0);" +
            HOItemRow(41, "hall", "candle") + HOItemRow(42, "hall", "clock") + HOItemRow(43, "hall", "book") +
            HOItemRow(44, "study", "vase") +
            "CREATE TABLE _Instance_MiniGame (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, GameType TEXT, "
            "GameStatus TEXT, GameLevel TEXT, NormalName TEXT, Text TEXT, Items TEXT, ItemsState TEXT, "
            "Author TEXT);");
    }
    // The servers read the schema when they open a file.
    _dbServer->CloseAll();
    _dbServer->OpenStaticDatabase("home:static.db4");
    _dbServer->OpenGameDatabase("home:game.db4");
    UseBlueprints("<BluePrints>" + Blueprint("Item") + Blueprint("HOItem") + Blueprint("HotSpot") + "</BluePrints>");
    Build(nullptr);
    SetLevel("hall");
    _unit->AttachManager(_miniGames.Cast<Game::Manager>());
    _miniGames->AttachPort(_announced.Cast<Messaging::Port>());
}

MiniGameWorld::~MiniGameWorld() {
    // The entities go while the manager is still attached; the base class is torn down after this
    // body.
    _entityManager->RemoveAllEntities();
    _unit->RemoveManager(_miniGames.Cast<Game::Manager>());
}

void MiniGameWorld::Watch(const Ptr<Game::Entity>& entity, const std::string& name) {
    // Just these four kinds of message are logged, so an exact list in a test says nothing about
    // others.
    TestSupport::LogEntityMessages(entity, name,
                                   {&Actions::SetEnable::MessageId, &Actions::SetHidden::MessageId,
                                    &Actions::SetVisible::MessageId, &W2DGraphicsFeature::SetVisibilityMsg::MessageId},
                                   _sent);
}

std::vector<std::string> MiniGameWorld::TakeSent() {
    std::vector<std::string> sent;
    // The swap hands over the log and leaves it empty, so the next call returns just what was sent
    // since this one.
    sent.swap(_sent);
    return sent;
}

// The server holds the file exclusively once it has used it: it lets go
// while a connection of the test's own looks at the file.
void MiniGameWorld::Exec(const std::string& sql) {
    _dbServer->CloseGameDatabase();
    {
        // The block closes this connection before the server opens the file again.
        DbTest::RawDb raw(Path("game.db4"));
        raw.Exec(sql);
    }
    _dbServer->OpenGameDatabase("home:game.db4");
}

std::vector<std::string> MiniGameWorld::Stored(const std::string& sql) {
    _dbServer->CloseGameDatabase();
    std::vector<std::string> rows;
    {
        DbTest::RawDb raw(Path("game.db4"));
        // The rows are copied out as text, so they outlive the connection they were read with.
        rows = raw.Rows(sql);
    }
    _dbServer->OpenGameDatabase("home:game.db4");
    return rows;
}

void MiniGameWorld::AddGameRow(int guid, const std::string& name, const std::string& type, const std::string& status,
                               const std::string& level, const std::string& items, const std::string& itemsState) {
    // The values have no column list, so they must follow the order of the ten columns in CREATE
    // TABLE. NormalName and Text stay empty, and Author gets the fixed text "kept". Using a Guid
    // again replaces the earlier row.
    Exec("INSERT INTO _Instance_MiniGame VALUES (" + TestSupport::NumberedGuidSql(guid) + ", '" + name + "', '" +
         type + "', '" + status + "', '" + level + "', '', '', '" + items + "', '" + itemsState + "', 'kept')");
}

} // namespace MiniGamesTest
