/*
 * Tests the inventory managers on a small world of item rows, texts and picture models. Items
 * enter through messages passed to HandleMessage or through direct calls; the results are read
 * from GetItems(), from the "_Inventory" table and from the announcements. Those reach a recording
 * port, are turned into one line of text each and pile up in _heard until Heard() takes them. The
 * save and load tests depend on the order of calls, because a save by the parts inventory empties
 * its list and the next load fills it again from the table.
 */
#include "managers/InventoryManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/math/matrix44.h"
#include "managers/GameMessages.h"
#include "managers/ManagersWorld.h"
#include "managers/TextsManagerBase.h"
#include "support/NumberedGuids.h"
#include "support/RecordingPort.h"
#include "support/ReportRecorder.h"

namespace {

namespace GF = W2DGameFeature;
using Strings = std::vector<std::string>;
using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidSql;
using TestSupport::NumberedGuidText;

// The world's items: 1 "key_complete" (hall), 2 "lens_1", 3 "lens_2",
// 4 "lens_complete", 5 "monkey_1"; their pictures are the models below.
class InventoryManagerTest : public ManagersTest::ManagersWorld {
protected:
    // The model sizes all reappear in the tests: "hall/key_picto" is the "picto=96x96" of an
    // announcement, for example. The texts go by number, so an item whose name id is
    // NumberedGuidText(80) is shown as "brass key".
    InventoryManagerTest() {
        WriteModel("hall/key", 64, 32);
        WriteModel("hall/key_picto", 96, 96);
        WriteModel("hall/key_big", 200, 100);
        WriteModel("study/lens_1_picto", 40, 48);
        WriteModel("study/lens_2_picto", 44, 48);
        WriteModel("study/lens_picto", 90, 90);
        WriteTexts({{80, "brass key"}, {81, "key of the game"}, {91, "lens"}, {92, "round lens"}});
        _unit->AttachManager(_texts.Cast<Game::Manager>());
        _unit->AttachManager(_inventory.Cast<Game::Manager>());
        _port->onMessage = [this](const Ptr<Messaging::Message>& message) { _heard.push_back(Describe(message)); };
        _inventory->AttachPort(_port.Cast<Messaging::Port>());
    }

    // One line per announcement: what the panels read of it.
    static std::string Describe(const Ptr<Messaging::Message>& message) {
        // snprintf cuts a longer line at 255 characters, so a comparison with a longer expected
        // text could not succeed.
        char line[256];
        if (message->CheckId(GF::StartAddingItemToInventoryMsg::MessageId)) {
            // The cast is unchecked and rests on the CheckId just before it; a new branch needs
            // the same pairing. The flags print as 0 or 1, and %g prints a size of 96.0 as plain
            // "96".
            const auto* add = static_cast<const GF::StartAddingItemToInventoryMsg*>(message.Get());
            std::snprintf(line, sizeof(line), "add %s '%s' %s mouse=%d given=%d restored=%d picto=%gx%g",
                          add->name.AsCharPtr(), add->displayText.AsCharPtr(), add->kind.AsCharPtr(), add->setToMouse,
                          add->given, add->restored, add->pictoSize.x(), add->pictoSize.y());
        } else if (message->CheckId(GF::ItemFound::MessageId)) {
            std::snprintf(line, sizeof(line), "found %s",
                          static_cast<const GF::ItemFound*>(message.Get())->guid.AsString().AsCharPtr());
        } else if (message->CheckId(GF::RemovingItemFromInventory::MessageId)) {
            const auto* removing = static_cast<const GF::RemovingItemFromInventory*>(message.Get());
            std::snprintf(line, sizeof(line), "remove %s '%s'", removing->guid.AsString().AsCharPtr(),
                          removing->displayText.AsCharPtr());
        } else {
            // For the ids the port accepts, this is ReturnItem, of which just the class name is
            // kept.
            std::snprintf(line, sizeof(line), "%s", message->GetClassName().AsCharPtr());
        }
        return line;
    }
    // Takes the lines and leaves _heard empty, so each call covers what was announced since the
    // one before. Some tests call it merely to throw away the lines of their setup.
    Strings Heard() {
        Strings heard;
        heard.swap(_heard);
        return heard;
    }
    // The names in list order, so a comparison checks the order of arrival along with the
    // contents.
    Strings Names() const {
        Strings names;
        for (const ItemRecord& record : _inventory->GetItems()) {
            names.push_back(record.name.AsCharPtr());
        }
        return names;
    }
    // Asks for an item as the game does, by message, but hands it straight to the manager without
    // a dispatcher.
    void Give(int n, bool setToMouse) {
        Ptr<GF::GiveItem> give = GF::GiveItem::Create();
        give->guid = NumberedGuid(n);
        give->setToMouse = setToMouse;
        _inventory->HandleMessage(give.Cast<Messaging::Message>());
    }
    void Feed(const Util::Guid& item, bool placedNow) {
        Ptr<GF::HotSpotFeeded> fed = GF::HotSpotFeeded::Create();
        fed->item = item;
        // Set in both cases, since the message's own default is true.
        fed->placedNow = placedNow;
        _inventory->HandleMessage(fed.Cast<Messaging::Message>());
    }
    // A scene item of the hall with its pictures, place and texts.
    Ptr<Game::Entity> SceneItem(const char* name, const char* category = "Item") {
        // The item has a glow offset but no glow picture, and an empty NameInMiniGame, so the text
        // of NormalName stays its display name.
        return Make(category, name,
                    {Attr::Attribute(Attr::W2DGraphics, Util::String("hall/key")),
                     Attr::Attribute(Attr::W2DItemPictoGraphics, Util::String("hall/key_picto")),
                     Attr::Attribute(Attr::W2DItemBigGraphics, Util::String("hall/key_big")),
                     Attr::Attribute(Attr::W2DInputClickMask, Util::String("hall/key_mask")),
                     Attr::Attribute(Attr::Transform, Math::matrix44::translation(412.0f, 530.0f, 10.0f)),
                     Attr::Attribute(Attr::NormalSize, Math::float4(64.0f, 32.0f, 0.0f, 0.0f)),
                     Attr::Attribute(Attr::GlowOffset, Math::float4(-4.0f, -2.0f, 0.0f, 0.0f)),
                     Attr::Attribute(Attr::HintMsg, Util::String("hint_key")),
                     Attr::Attribute(Attr::NormalName, Util::String(NumberedGuidText(80).c_str())),
                     Attr::Attribute(Attr::NameInMiniGame, Util::String())});
    }
    static std::string Id(int n) { return NumberedGuidText(n); }

    Ptr<TextsManagerBase> _texts = TextsManagerBase::Create();
    Ptr<InventoryManager> _inventory = InventoryManager::Create();
    // Only these ids are accepted. A further kind of announcement must be added here and in
    // Describe before a test can see its details.
    Ptr<TestSupport::RecordingPort> _port = Ptr<TestSupport::RecordingPort>(new TestSupport::RecordingPort(
        {&GF::StartAddingItemToInventoryMsg::MessageId, &GF::ItemFound::MessageId,
         &GF::RemovingItemFromInventory::MessageId, &GF::ReturnItem::MessageId}));
    Strings _heard;
};

TEST_F(InventoryManagerTest, AFoundItemCarriesTheSceneEntityIntoTheList) {
    const Ptr<Game::Entity> key = SceneItem("key_complete");
    const Util::Guid guid = key->GetGuid(Attr::Guid);
    _inventory->AddFoundItem(key);
    // An item picked up in the scene is marked neither as given nor as restored, and it is not put
    // on the mouse. No "found" line follows yet; that one waits for SendItemFound.
    EXPECT_EQ(Heard(), Strings{"add key_complete 'brass key' Item mouse=0 given=0 restored=0 picto=96x96"});
    ASSERT_EQ(_inventory->GetItems().Size(), 1);
    const ItemRecord record = _inventory->GetItems()[0];
    EXPECT_EQ(record.guid, guid);
    EXPECT_EQ(record.graphics, Util::String("hall/key"));
    EXPECT_EQ(record.clickMask, Util::String("hall/key_mask"));
    EXPECT_EQ(record.hintMessage, Util::String("hint_key"));
    // The place is taken from the translation part of the entity's transform.
    EXPECT_EQ(record.position.x(), 412.0f);
    EXPECT_EQ(record.position.y(), 530.0f);
    // This size is measured from the model "hall/key", while normalSize further down comes from
    // the entity's attribute; both happen to be 64 wide.
    EXPECT_EQ(record.graphicsSize.x(), 64.0f);
    EXPECT_EQ(record.bigSize.x(), 200.0f);
    EXPECT_EQ(record.glowSize.x(), 0.0f);  // no glow picture
    EXPECT_EQ(record.normalSize.x(), 64.0f);
    EXPECT_EQ(record.glowOffset.y(), -2.0f);
    EXPECT_EQ(record.counter, 0);
    EXPECT_EQ(record.flag, 1);

    // The entity's removal is queued, so it has to be carried out before the scene can be checked.
    _entities->HandleDelayedJobs();
    EXPECT_EQ(_entities->GetEntities().FindIndex(key), -1) << "the item leaves the scene";

    // Held already: nothing is added or announced, the entity still leaves.
    const Ptr<Game::Entity> again = SceneItem("key_copy");
    // Same Guid under another name: what counts as held already is decided by the Guid, not by the
    // name.
    again->SetGuid(Attr::Guid, guid);
    _inventory->AddFoundItem(again);
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(_inventory->GetItems().Size(), 1);
    _entities->HandleDelayedJobs();
    EXPECT_EQ(_entities->GetEntities().FindIndex(again), -1);

    // The panel reports the arrival.
    _inventory->SendItemFound(guid);
    EXPECT_EQ(Heard(), Strings{"found " + std::string(guid.AsString().AsCharPtr())});
}

TEST_F(InventoryManagerTest, GivenItemsComeFromTheSceneOrTheItemTable) {
    const Ptr<Game::Entity> lens = Make("Item", "lens_1",
                                        {Attr::Attribute(Attr::W2DItemPictoGraphics, Util::String("study/lens_1_picto"))});
    // Gives the entity the Guid of the world's item 2, so that the request by number finds it in
    // the level.
    lens->SetGuid(Attr::Guid, NumberedGuid(2));
    Give(2, true);  // its entity is in the level
    Give(3, false);  // read from "_Instance_Item"
    Give(4, true);
    Give(3, true);  // held: refused
    Give(77, false);  // no row: nothing
    // Five requests make three lines. "lens_1" shows no text because its entity was made without a
    // name id. The refused request for item 3 asked for the mouse, and even that is not announced.
    EXPECT_EQ(Heard(), (Strings{"add lens_1 '' Item mouse=1 given=1 restored=0 picto=40x48",
                                "add lens_2 '' Item mouse=0 given=1 restored=0 picto=44x48",
                                "add lens_complete 'round lens' Item mouse=1 given=1 restored=0 picto=90x90"}));
    EXPECT_EQ(Names(), (Strings{"lens_1", "lens_2", "lens_complete"}));
    EXPECT_EQ(_inventory->GetItems()[2].kind, Util::String("Item"));

    // Used on hot spots, placed now or not; a Guid not held changes nothing.
    Feed(NumberedGuid(3), false);
    Feed(NumberedGuid(77), true);
    _inventory->RemoveItem(NumberedGuid(77));
    Feed(NumberedGuid(4), true);
    // The two removals that name item 77 leave no line, whether they came by message or by direct
    // call. Both values of placedNow remove the item.
    EXPECT_EQ(Heard(), (Strings{"remove " + Id(3) + " ''", "remove " + Id(4) + " 'round lens'"}));
    EXPECT_EQ(Names(), Strings{"lens_1"});

    // A returned item stays where it is; its listeners hear of it.
    Ptr<GF::ReturnItem> ret = GF::ReturnItem::Create();
    // Item 2 is "lens_1", the one still held. The message is passed on to the port, and the list
    // stays as it was.
    ret->guid = NumberedGuid(2);
    _inventory->HandleMessage(ret.Cast<Messaging::Message>());
    EXPECT_EQ(Heard(), Strings{"W2DGameFeature::ReturnItem"});
    EXPECT_EQ(Names(), Strings{"lens_1"});
    _inventory->OnReset();
    EXPECT_TRUE(Names().empty());
}

// NameInMiniGame wins over NormalName when it is given: ids 80 and 81 together show "key of the
// game". An id without a text, such as 93, shows the not-found text, while two empty ids show
// nothing.
TEST_F(InventoryManagerTest, TheDisplayNameIsTheTextOfTheLastIdGiven) {
    const struct {
        const char* normal;
        const char* inMiniGame;
        std::string shown;
    } cases[] = {
        {"", "", ""},
        {"80", "", "brass key"},
        {"80", "81", "key of the game"},
        {"", "81", "key of the game"},
        {"93", "", "!TEXT ID NOT FOUND!"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Turns "80" into the Guid text of number 80 but leaves an empty string empty, so "no id
        // given" stays apart from "an id with no text".
        auto id = [](const char* number) { return *number == 0 ? Util::String() : Util::String(Id(std::atoi(number)).c_str()); };
        const Ptr<Game::Entity> item = Make("Item", ("item_" + std::to_string(n++)).c_str(),
                                            {Attr::Attribute(Attr::NormalName, id(c.normal)),
                                             Attr::Attribute(Attr::NameInMiniGame, id(c.inMiniGame))});
        _inventory->AddFoundItem(item);
        // Back() is the item just added, so the cases share one growing list without disturbing
        // each other.
        EXPECT_EQ(_inventory->GetItems().Back().displayText, Util::String(c.shown.c_str()));
    }
}

// A part is used up when its set name equals the base name of the completed item. "lens_complete"
// has the base "lens", which is the set of "lens_1" and "lens_2"; "key_complete" has the base
// "key", which matches "key_1" but not the set "monkey" of "monkey_1".
TEST_F(InventoryManagerTest, ACompletedItemUsesUpThePartsOfItsSetOnly) {
    for (int n : {2, 3, 5}) {
        Give(n, false);  // lens_1, lens_2, monkey_1
    }
    // Made in the scene with a Guid of its own, so it does not stand in the way of item 1 further
    // down.
    const Ptr<Game::Entity> key = SceneItem("key_1");
    _inventory->AddFoundItem(key);
    _inventory->AddItemByGuid(NumberedGuid(4));  // lens_complete
    _inventory->AddItemByGuid(NumberedGuid(1));  // key_complete: not monkey_1
    _inventory->AddItemByGuid(NumberedGuid(1));  // held: marks nothing again
    _inventory->AddItemByGuid(NumberedGuid(77));  // no row: marks nothing
    Heard();
    // Used-up parts stay in the list for now; being noted as consumed is what keeps them out of
    // the next save.
    EXPECT_EQ(Names(), (Strings{"lens_1", "lens_2", "monkey_1", "key_1", "lens_complete", "key_complete"}));
    const Util::Array<Util::String>& consumed = _inventory->GetConsumedParts();
    // Three, not four: adding "key_complete" a second time did not note "key_1" again.
    ASSERT_EQ(consumed.Size(), 3);
    EXPECT_EQ(consumed[0], Util::String("lens_1"));
    EXPECT_EQ(consumed[1], Util::String("lens_2"));
    EXPECT_EQ(consumed[2], Util::String("key_1"));
}

// The set name drops the last underscore and the number after it, so "old_key_2" gives "old_key";
// a name without a number stays whole. The base name cuts at "_complete", even in the middle:
// "a_complete_1" gives "a". Parts and completed items are matched through these two, so a change
// to either changes which parts are used up.
TEST_F(InventoryManagerTest, SetAndBaseNames) {
    const struct {
        const char* name;
        const char* set;
        const char* base;
    } cases[] = {
        {"lens_1", "lens", "lens_1"},        {"lens_12", "lens", "lens_12"},
        {"key_complete", "key_complete", "key"}, {"old_key_2", "old_key", "old_key_2"},
        {"ab", "ab", "ab"},                  {"_1", "", "_1"},
        {"", "", ""},                        {"a_complete_1", "a_complete", "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PartsInventoryManager::GetSetName(c.name), Util::String(c.set)) << c.name;
        EXPECT_EQ(PartsInventoryManager::GetBaseName(c.name), Util::String(c.base)) << c.name;
    }
}

TEST_F(InventoryManagerTest, ModelSizesAreMeasuredAtEveryCall) {
    EXPECT_EQ(_inventory->GetModelSize("hall/key").x(), 64.0f);
    EXPECT_EQ(_inventory->GetModelSize("hall/key").y(), 32.0f);
    // Writes the same model again with another size. The new height of 12 shows that the earlier
    // measurement was not kept.
    WriteModel("hall/key", 10, 12);
    EXPECT_EQ(_inventory->GetModelSize("hall/key").y(), 12.0f);
    // A record without a picture has nothing to measure (a named model that
    // is missing stops the game in its loader).
    const Math::float2 none = _inventory->GetModelSize("");
    EXPECT_EQ(none.x(), 0.0f);
    EXPECT_EQ(none.y(), 0.0f);
}

// Nothing is lost across a save and the next load, on the world database.
TEST_F(InventoryManagerTest, SaveAndLoadKeepTheItemsInOrder) {
    Give(2, false);  // lens_1, used up below
    // A found "HOItem" joins the list like the others, but gets no row in the save below.
    _inventory->AddFoundItem(SceneItem("candle", "HOItem"));
    Give(3, false);  // lens_2, used up below
    _inventory->AddFoundItem(SceneItem("key_complete"));
    _inventory->AddItemByGuid(NumberedGuid(4));  // lens_complete
    Give(5, false);  // monkey_1
    // The copy has to be made before the save, which empties the list. Its entry 3 is
    // "key_complete", after "lens_1", "candle" and "lens_2".
    const Util::Array<ItemRecord> before = _inventory->GetItems();
    _unit->OnSave();
    EXPECT_TRUE(_inventory->GetItems().IsEmpty()) << "the load refills it";
    // The rows are in list order without the used-up lenses and the candle. The column NormalName
    // holds the finished display text, not the text id. "monkey_1" has neither text nor picture,
    // hence its two empty columns.
    EXPECT_EQ(StoredRows("SELECT Name, NormalName, W2DItemPictoGraphics FROM _Inventory ORDER BY rowid"),
              (Strings{"key_complete|brass key|hall/key_picto", "lens_complete|round lens|study/lens_picto",
                       "monkey_1||"}));
    Heard();
    _inventory->OnLoad();
    EXPECT_EQ(Names(), (Strings{"key_complete", "lens_complete", "monkey_1"}));
    const Util::Array<ItemRecord> after = _inventory->GetItems();
    EXPECT_EQ(after[0].guid, before[3].guid);
    EXPECT_EQ(after[0].displayText, before[3].displayText);
    EXPECT_EQ(after[0].pictoGraphics, before[3].pictoGraphics);
    EXPECT_EQ(after[1].guid, NumberedGuid(4));
    // Restored items carry restored=1, and each is followed at once by its own "found" line, so
    // here no panel has to report the arrival. An item without a picture is announced with a size
    // of 0x0.
    EXPECT_EQ(Heard(), (Strings{"add key_complete 'brass key' Item mouse=0 given=0 restored=1 picto=96x96",
                                "found " + std::string(before[3].guid.AsString().AsCharPtr()),
                                "add lens_complete 'round lens' Item mouse=0 given=0 restored=1 picto=90x90",
                                "found " + Id(4), "add monkey_1 '' Item mouse=0 given=0 restored=1 picto=0x0",
                                "found " + Id(5)}));
}

// Between a save and the next load the list is empty or holds just the newcomers, while the table
// holds the rest. A save in that state must add to the rows and not replace them.
TEST_F(InventoryManagerTest, ASecondSaveBeforeTheLoadLosesNoStoredRow) {
    Give(1, false);
    Give(2, false);
    _unit->OnSave();
    Give(3, false);  // arrives after the save, before any load
    _unit->OnSave();
    // A third save with nothing new must neither drop rows nor write any of them twice.
    _unit->OnSave();
    EXPECT_EQ(StoredRows("SELECT Name FROM _Inventory ORDER BY rowid"),
              (Strings{"key_complete", "lens_1", "lens_2"}));
    _inventory->OnLoad();
    EXPECT_EQ(Names(), (Strings{"key_complete", "lens_1", "lens_2"}));
    // After a load the list is the inventory: a used item leaves the table.
    _inventory->RemoveItem(NumberedGuid(1));
    // After the load the list is complete again, so this save may remove rows: "key_complete" was
    // taken from the list and has to leave the table too.
    _unit->OnSave();
    EXPECT_EQ(StoredRows("SELECT Name FROM _Inventory ORDER BY rowid"), (Strings{"lens_1", "lens_2"}));
}

// Rows with a nil or NULL Guid are skipped without stopping the load. A row whose picture does not
// exist is kept, but its picture name is cleared and a warning is printed.
TEST_F(InventoryManagerTest, AHandEditedInventoryTable) {
    StoredRows("INSERT INTO _Inventory VALUES (" + NumberedGuidSql(1) + ", 'key_complete', 'Key', 'hall/key_picto')");
    StoredRows("INSERT INTO _Inventory VALUES (X'00000000000000000000000000000000', 'nil', '', '')");
    StoredRows("INSERT INTO _Inventory VALUES (NULL, 'null', '', '')");
    // A picture an older game had and this one does not: the player's data,
    // not a broken install.
    StoredRows("INSERT INTO _Inventory VALUES (" + NumberedGuidSql(3) + ", 'lens_2', '', 'study/no_such_picto')");
    // Has to exist before the first load and lives through all the later ones, so that it can show
    // how often the warning was printed.
    TestSupport::ReportRecorder reports;
    _inventory->OnLoad();
    EXPECT_EQ(Names(), (Strings{"key_complete", "lens_2"}));
    EXPECT_EQ(_inventory->GetItems()[1].pictoSize.x(), 0.0f);
    EXPECT_TRUE(_inventory->GetItems()[1].pictoGraphics.IsEmpty()) << "no panel may load it";
    // The text "Key" comes straight from the row, as no text id is looked up on a load.
    EXPECT_EQ(Heard(), (Strings{"add key_complete 'Key' Item mouse=0 given=0 restored=1 picto=96x96",
                                "found " + Id(1),
                                "add lens_2 '' Item mouse=0 given=0 restored=1 picto=0x0",
                                "found " + Id(3)}));
    const std::string warning = "the saved item 'lens_2' names the picture 'study/no_such_picto', which this game "
                                "does not have; a stand-in is shown for it";
    EXPECT_NE(reports.Printed().find(warning), std::string::npos) << reports.Printed();
    _inventory->OnLoad();  // held already: skipped
    EXPECT_EQ(Names(), (Strings{"key_complete", "lens_2"}));
    // The item plays on; the next save stops naming the picture, so the
    // warning is not repeated at every start.
    _inventory->OnSave();
    // The cleared name has been written back, and the two rows without a usable Guid are gone as
    // well.
    EXPECT_EQ(StoredRows("SELECT Name, W2DItemPictoGraphics FROM _Inventory"),
              (Strings{"key_complete|hall/key_picto", "lens_2|"}));
    // The save emptied the list, so this load reads the rows anew, unlike the one before it, which
    // found its items held already.
    _inventory->OnLoad();
    EXPECT_EQ(Names(), (Strings{"key_complete", "lens_2"}));
    // The first and the last place of the text are the same, so it was printed once over three
    // loads.
    EXPECT_EQ(reports.Printed().find(warning), reports.Printed().rfind(warning));

    StoredRows("DROP TABLE _Inventory");
    // A missing table ends the program, unlike a bad row. The load runs in a child process, so the
    // test itself survives.
    EXPECT_EXIT(_inventory->OnLoad(), ::testing::ExitedWithCode(3), "has no table '_Inventory'");
}

// The base class alone keeps only the display text, in "Name".
TEST_F(InventoryManagerTest, TheBaseFormatOfTheInventoryTable) {
    // Takes the parts inventory out first, so that the base manager is the one working on the
    // "_Inventory" table.
    _unit->RemoveManager(_inventory.Cast<Game::Manager>());
    const Ptr<InventoryManagerBase> base = InventoryManagerBase::Create();
    _unit->AttachManager(base.Cast<Game::Manager>());
    base->AddFoundItem(SceneItem("key_complete"));
    base->OnSave();
    EXPECT_EQ(base->GetItems().Size(), 1) << "only the parts inventory empties its list";
    // The column "Name" holds the display text here, where the parts inventory stores the item's
    // name.
    EXPECT_EQ(StoredRows("SELECT Name, W2DItemPictoGraphics FROM _Inventory"), Strings{"brass key|hall/key_picto"});
    // The base manager's save kept the list, so it is emptied by hand; otherwise the item found
    // afterwards could simply be the old one.
    base->OnReset();
    base->OnLoad();
    ASSERT_EQ(base->GetItems().Size(), 1);
    EXPECT_EQ(base->GetItems()[0].displayText, Util::String("brass key"));
    // The item's own name was not part of the saved row, so the load cannot bring it back.
    EXPECT_TRUE(base->GetItems()[0].name.IsEmpty());
}

} // namespace
