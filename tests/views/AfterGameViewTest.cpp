/*
 * Drives a paged gallery view through synthetic button events and checks its index, its two paging
 * buttons and the visibility messages its entries' entities receive. The fixture writes small
 * static and game databases into a sandbox, loads them through the category manager and attaches
 * one logging entity to each row before activating the view. Tests then follow one cycle: show the
 * view, post presses to a button, and read the log, which is emptied by reading it. Index i stands
 * for the entry "gallery_" followed by i + 1, made up of a plain, a "_main" and a "_text" entity.
 */
#include "views/AfterGameView.h"

#include "MenuScreensFixture.h"
#include "db/DbServer.h"
#include "db/RawDb.h"
#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "support/ClassRegistration.h"
#include "support/EntityMessageLog.h"
#include "support/NumberedGuids.h"
#include "w2d/W2DGraphicsMessages.h"

namespace {

using Strings = std::vector<std::string>;

// The gallery on the demo's layout over an after-game level whose entries
// are scene entities logging "<name> on|off" as they are shown or hidden.
// "gallery_2" has no "_text" and "gallery_4" is missing altogether.
class Gallery : public MenuScreensTest::Fixture {
protected:
    // The setup order matters: rows must exist before the category manager loads the level's
    // instances, and those must be loaded before entities can be attached to them. The inner block
    // ends the lifetime of both RawDb objects before the server opens the same two files.
    Gallery() {
        {
            DbTest::RawDb staticDb(_sandbox / "static.db4");
            staticDb.Exec("CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, "
                          "IsSpecialCategory INTEGER, CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
            staticDb.Exec("INSERT INTO _Categories VALUES ('Item', 0, 0, '', '_Instance_Item')");
            DbTest::RawDb gameDb(_sandbox / "game.db4");
            gameDb.Exec("CREATE TABLE _Instance_Item (Guid BLOB PRIMARY KEY, _Level TEXT, _Layers TEXT, Name TEXT)");
            int n = 1;
            // Seven entries of three parts make 21 names; dropping the three of entry 4 and
            // "gallery_2_text" leaves 17 rows. A skipped name does not advance n, so the Guid
            // numbers run from 1 to 17 without gaps.
            for (int entry = 1; entry <= 7; entry++) {
                for (const char* part : {"", "_main", "_text"}) {
                    const std::string name = "gallery_" + std::to_string(entry) + part;
                    if (entry == 4 || name == "gallery_2_text") {
                        continue;
                    }
                    _names.push_back(name);
                    gameDb.Exec("INSERT INTO _Instance_Item VALUES (" + TestSupport::NumberedGuidSql(n++) + ", '" +
                                kLevel + "', '', '" + name + "')");
                }
            }
        }
        _db->OpenStaticDatabase((_sandbox / "static.db4").c_str());
        _db->OpenGameDatabase((_sandbox / "game.db4").c_str());
        _categories->OnActivate();
        _categories->LoadInstances(kLevel);
        // Each name was inserted once, so the first match is its row. Indexing entries[0] relies
        // on the lookup finding it.
        for (const std::string& name : _names) {
            const auto entries =
                _categories->FindInstancesByAttr(Attr::Attribute(Attr::Name, Util::String(name.c_str())), true, true);
            Ptr<Game::Entity> entity = Game::Entity::Create();
            entity->SetCategory("Item");
            entity->SetValueTable(entries[0].valueTable);
            entity->SetRow(entries[0].row);
            _categories->SetInstanceEntity(entries[0], entity.Get());
            // Only the visibility message is logged, so other messages to the entity cannot
            // disturb the expected lists.
            TestSupport::LogEntityMessages(entity, name, {&W2DGraphicsFeature::SetVisibilityMsg::MessageId}, _sent);
            _entities.push_back(entity);
        }
        _gallery->SetLayoutFile("aftergameview.xml");
        _gallery->OnActivate();
    }
    // Takes the setup apart in reverse: the view is deactivated while its entities are still
    // attached, the entities are detached while the category manager is still active, and the
    // databases close last.
    ~Gallery() override {
        _gallery->OnDeactivate();
        for (const Ptr<Game::Entity>& entity : _entities) {
            _categories->SetInstanceEntity(entity->GetEntry(), nullptr);
        }
        _categories->OnDeactivate();
        _db->CloseAll();
    }

    Ptr<Element> Button(const char* name) const {
        return _gallery->GetOwnWindows()[0]->GetRootCanvas()->FindChild(name);
    }
    // The defaults make a left press. The event is posted straight to the named element, so even a
    // hidden or disabled button can be addressed, which the tests of refused presses depend on.
    void Press(const char* name, uint32_t type = UIEvent::kButtonDown, uint32_t button = 0) {
        Post(Ptr<Messaging::Dispatcher>(_gallery.Get()), Button(name), type, button);
    }
    // "left right" with each button's own visibility, "-" when hidden.
    std::string Buttons() const {
        return std::string(Button(AfterGameView::kLeftButton)->GetOwnVisible() ? "left" : "-") + " " +
               (Button(AfterGameView::kRightButton)->GetOwnVisible() ? "right" : "-");
    }
    // The entities shown or hidden since the last look, "<name> on|off".
    Strings Shown() {
        // Keeps the text before the first space and the text from the last space on, dropping
        // whatever the log holds between them. Reading clears the log, so a bare call to this
        // method discards what came before a step under test.
        Strings shown;
        for (const std::string& line : _sent) {
            shown.push_back(line.substr(0, line.find(' ')) + line.substr(line.rfind(' ')));
        }
        _sent.clear();
        return shown;
    }
    // Pages forward until the index stops moving.
    void PageToTheEnd() {
        // Ten presses are more than the six needed to go from index 0 to 6; the surplus ones also
        // exercise the end of the list.
        for (int i = 0; i < 10; i++) {
            Press(AfterGameView::kRightButton);
        }
    }

    static constexpr const char* kLevel = "Ziva_zeved_Edov_3";
    Ptr<Db::DbServer> _db = Db::DbServer::Create();
    Ptr<CategoryManager> _categories = CategoryManager::Create();
    Ptr<EntityManager> _entityManager = EntityManager::Create();
    Ptr<AfterGameView> _gallery = AfterGameView::Create();
    std::vector<Ptr<Game::Entity>> _entities;
    // Insertion order, which is also the order expected when every entry is hidden at once.
    Strings _names;
    Strings _sent;
};

TEST_F(Gallery, ActivationLoadsTheLayoutHiddenWithTheSevenEntries) {
    TestSupport::ExpectRegistered({"AfterGameView", "AFGA", "ViewContainer"});
    ASSERT_EQ(_gallery->GetWindows().Size(), 1);
    EXPECT_EQ(_gallery->GetWindows()[0]->GetLayer(), AfterGameView::kWindowOrder);
    EXPECT_FALSE(_gallery->IsVisible());
    EXPECT_EQ(Buttons(), "- right");
    Strings entries;
    for (const Util::String& entry : _gallery->GetEntries()) {
        entries.push_back(entry.AsCharPtr());
    }
    // "gallery_4" is listed although it has no row, so the list does not depend on which entities
    // exist.
    EXPECT_EQ(entries, (Strings{"gallery_1", "gallery_2", "gallery_3", "gallery_4", "gallery_5", "gallery_6",
                                "gallery_7"}));
    EXPECT_EQ(_gallery->GetCurrentIndex(), 0);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Gallery, PagingHidesExactlyTheCurrentEntryAndShowsTheNext) {
    _gallery->Show();
    EXPECT_TRUE(_gallery->IsVisible());
    EXPECT_EQ(Shown(), (Strings{"gallery_1 on", "gallery_1_main on", "gallery_1_text on"}));
    EXPECT_EQ(Buttons(), "- right");

    Press(AfterGameView::kRightButton);
    EXPECT_EQ(_gallery->GetCurrentIndex(), 1);
    // Three lines for leaving entry 1 but only two for entering entry 2, which has no "_text". The
    // hides come before the shows.
    EXPECT_EQ(Shown(), (Strings{"gallery_1 off", "gallery_1_main off", "gallery_1_text off", "gallery_2 on",
                                "gallery_2_main on"}));
    EXPECT_EQ(Buttons(), "left right");

    // A missing entry is skipped silently: the index still moves.
    Press(AfterGameView::kRightButton);
    Press(AfterGameView::kRightButton);
    EXPECT_EQ(_gallery->GetCurrentIndex(), 3);
    // Two presses move the index from 1 to 3, so entry 3 appears and disappears within one log.
    // Arriving at the missing entry 4 adds nothing.
    EXPECT_EQ(Shown(), (Strings{"gallery_2 off", "gallery_2_main off", "gallery_3 on", "gallery_3_main on",
                                "gallery_3_text on", "gallery_3 off", "gallery_3_main off", "gallery_3_text off"}));
    Press(AfterGameView::kRightButton);
    EXPECT_EQ(Shown(), (Strings{"gallery_5 on", "gallery_5_main on", "gallery_5_text on"}));

    Press(AfterGameView::kLeftButton);
    EXPECT_EQ(_gallery->GetCurrentIndex(), 3);
    EXPECT_EQ(Shown(), (Strings{"gallery_5 off", "gallery_5_main off", "gallery_5_text off"}));
    EXPECT_EQ(Buttons(), "left right");
}

TEST_F(Gallery, TheEndsHideTheirButtonAndGoNoFurther) {
    _gallery->Show();
    PageToTheEnd();
    EXPECT_EQ(_gallery->GetCurrentIndex(), 6);
    EXPECT_EQ(Buttons(), "left -");
    Shown();
    // The right button is hidden by now but still receives the press, so this checks that the
    // index itself stops at 6.
    Press(AfterGameView::kRightButton);
    EXPECT_EQ(_gallery->GetCurrentIndex(), 6);
    EXPECT_TRUE(Shown().empty());

    for (int i = 0; i < 10; i++) {
        Press(AfterGameView::kLeftButton);
    }
    EXPECT_EQ(_gallery->GetCurrentIndex(), 0);
    EXPECT_EQ(Buttons(), "- right");
    Shown();
    Press(AfterGameView::kLeftButton);
    EXPECT_EQ(_gallery->GetCurrentIndex(), 0);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Gallery, OnlyALeftPressOnAnEnabledButtonPages) {
    _gallery->Show();
    // All four refused presses share one check: a right press can only raise the index, so one
    // that got through would not be cancelled by another.
    Press(AfterGameView::kRightButton, UIEvent::kButtonUp);
    Press(AfterGameView::kRightButton, UIEvent::kMouseOver);
    Press(AfterGameView::kRightButton, UIEvent::kButtonDown, 1);
    Button(AfterGameView::kRightButton)->SetEnabled(false);
    Press(AfterGameView::kRightButton);
    EXPECT_EQ(_gallery->GetCurrentIndex(), 0);
    // A button whose parent is disabled is disabled too.
    Button(AfterGameView::kRightButton)->SetEnabled(true);
    _gallery->GetOwnWindows()[0]->GetRootCanvas()->SetEnabled(false);
    Press(AfterGameView::kRightButton);
    EXPECT_EQ(_gallery->GetCurrentIndex(), 0);
    _gallery->GetOwnWindows()[0]->GetRootCanvas()->SetEnabled(true);
    Press(AfterGameView::kRightButton);
    EXPECT_EQ(_gallery->GetCurrentIndex(), 1);
}

TEST_F(Gallery, ASecondVisitStartsAtTheFirstEntryWithPagingForward) {
    struct Case {
        const char* leave;
        Strings hidden;
    };
    // Holds 17 lines, one for each entity, including those that paging had already hidden.
    Strings everyEntry;
    for (const std::string& name : _names) {
        everyEntry.push_back(name + " off");
    }
    // A save or reset hides every entry in list order; a visit left without
    // either still hides the entry it ended on.
    for (const Case& c : {Case{"save", everyEntry}, Case{"reset", everyEntry},
                          Case{"hide", {"gallery_7 off", "gallery_7_main off", "gallery_7_text off"}}}) {
        SCOPED_TRACE(c.leave);
        _gallery->Show();
        PageToTheEnd();
        Shown();
        // The log is not read again until after the second Show, so the expected list covers
        // leaving, the optional save or reset, and returning: 17 + 3 lines for save and reset, 3 +
        // 3 for a plain hide.
        _gallery->Hide();
        if (std::string(c.leave) == "save") {
            _gallery->OnSave();
        } else if (std::string(c.leave) == "reset") {
            _gallery->OnReset();
        }
        _gallery->Show();
        Strings expected = c.hidden;
        for (const char* shown : {"gallery_1 on", "gallery_1_main on", "gallery_1_text on"}) {
            expected.push_back(shown);
        }
        EXPECT_EQ(Shown(), expected);
        EXPECT_EQ(_gallery->GetCurrentIndex(), 0);
        EXPECT_EQ(Buttons(), "- right");
        Press(AfterGameView::kRightButton);
        EXPECT_EQ(_gallery->GetCurrentIndex(), 1);
        // Leaves the view hidden and reset with an empty log, so that the next case does not
        // inherit the page turned to here.
        _gallery->Hide();
        _gallery->OnReset();
        Shown();
    }
}

} // namespace
