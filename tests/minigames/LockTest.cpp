/*
 * Exercises the Lock mini game from its stored row to its saved result. A row lists the ring Guids
 * and a state of "guid;rotation" pairs; each click on a ring adds a quarter turn, and the lock
 * opens when a click leaves every ring at 0. The tests compare several views of the same rings:
 * the rotations in the lock, the part elements on the buttons window, and the enabled flag of the
 * ring entities. They usually call Load, then StartMiniGame, then Click. While the rings are shown
 * the bar is hidden and disabled, and it comes back when they are taken down.
 */
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputMessages.h"
#include "io/AssignRegistry.h"
#include "managers/GameMessages.h"
#include "minigames/Lock.h"
#include "minigames/MiniGameWorld.h"
#include "platform/FileSystem.h"
#include "platform/RuntimeRandom.h"
#include "support/ClassRegistration.h"
#include "support/FileContents.h"
#include "support/NumberedGuids.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/UIElementFactory.h"
#include "ui/UIGraphicsRecorder.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "ui/Window.h"
#include "views/BasePlayScreenView.h"
#include "w2d/W2DSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The lock world: three rings ("key", "lamp", "book" rows of the game world)
// with models under "wmdl:gate/", and a bare play screen whose "buttons"
// window holds the bar's "inventory", "parts" and "task" and a "hint"
// element of the screen.
class LockTest : public MiniGamesTest::MiniGameWorld {
protected:
    LockTest() {
        Platform::FileSystem::CreateDirectories(Path("models/gate").c_str());
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + Path("models")).c_str()));
        UIElementFactory::RegisterElementClasses();
        _ui->Open();
        WriteModel("gate/ring_outer", 100, 200, 120, 120);
        WriteModel("gate/ring_middle", 130, 230, 60, 60);
        WriteModel("gate/ring_inner", -1, 0, 20, 20);
        // A braced list is evaluated from left to right, so index 0 is the outer ring, 1 the
        // middle and 2 the inner one, both here and in _ringEntities.
        _rings = {Ring("key", "gate/ring_outer"), Ring("lamp", "gate/ring_middle"), Ring("book", "gate/ring_inner")};
        _buttons->SetTitle(Lock::kButtonsWindow);
        _buttons->SetRootCanvas(Canvas::Create());
        for (const char* name : {"inventory", "parts", "task", "hint"}) {
            Ptr<Element> element = Element::Create();
            element->SetName(name);
            _buttons->GetRootCanvas()->AttachChild(element);
        }
        _screen->AttachWindow(_buttons);
    }
    ~LockTest() override {
        // The window holds the screen as its dispatcher, its elements their parent.
        _buttons->SetDispatcher(Ptr<Messaging::Dispatcher>());
        const Ptr<Element> root = _buttons->GetRootCanvas().Cast<Element>();
        while (!root->GetChildren().IsEmpty()) {
            // The Ptr is a copy, so the element stays alive while RemoveChild changes the array
            // that Back() refers into.
            root->RemoveChild(Ptr<Element>(root->GetChildren().Back()));
        }
        _ui->Close();
        UIElementFactory::RegisterElementClasses();
    }

    void WriteModel(const std::string& name, float x, float y, float w, float h) {
        // ASSERT_TRUE returns from this helper only, so the constructor carries on after a failed
        // write. The three models name the same texture, "gate_rings", which is what
        // TextureRequests counts.
        ASSERT_TRUE(TestSupport::WriteFile(Path("models/" + name + ".wmdl"),
                                           W2DTest::Bytes()
                                               .Head()
                                               .Rect(0, 0, w, h)
                                               .UVs(0.25f, 0.5f, 0.75f, 1.0f)
                                               .Tag("POSI")
                                               .F32(x)
                                               .F32(y)
                                               .Tag("STNM")
                                               .Text("gate_rings")
                                               .Tag("<WMD")
                                               .Get()));
    }
    // Also appends the entity to _ringEntities, so the order of the calls decides the ring's
    // index.
    Util::Guid Ring(const char* name, const char* model) {
        _ringEntities.push_back(
            Attach("Item", name, [&](Game::Entity& entity) {
                entity.SetString(Attr::W2DGraphics, model);
                // Hidden in the scene, as the garden's stand over its statue.
                entity.SetBool(Attr::W2DVisible, false);
                entity.SetBool(Attr::W2DEnabled, false);
            }));
        return _ringEntities.back()->GetGuid(Attr::Guid);
    }
    // How many ring entities take clicks.
    int RingsEnabled() const {
        return static_cast<int>(std::count_if(_ringEntities.begin(), _ringEntities.end(),
                                               [](const Ptr<Game::Entity>& e) { return e->GetBool(Attr::W2DEnabled); }));
    }
    // This order is the one in which a fresh lock draws its start rotations, and it need not be
    // Guid order.
    std::string RingList() const {
        std::string text;
        for (const Util::Guid& ring : _rings) {
            text += (text.empty() ? "" : ";") + std::string(ring.AsString().AsCharPtr());
        }
        return text;
    }
    // The rings' rotations, given in ring order, as the lock saves them (in Guid order).
    std::string SavedState(int outer, int middle, int inner) const {
        // A separate Lock parses and rewrites the text, so the expected value gets the same Guid
        // order and wrapping as a real save without the test sorting anything itself.
        Ptr<Lock> lock = Lock::Create();
        lock->ParseRotations(RingState(outer, middle, inner).c_str());
        return lock->RotationsToString().AsCharPtr();
    }
    // The rings' saved state, their rotations in ring order.
    std::string RingState(int outer, int middle, int inner) const {
        // Values go into the text unchanged, so a test can pass 4 or -4 to check the wrapping.
        const int rotations[] = {outer, middle, inner};
        std::string text;
        for (int i = 0; i < 3; i++) {
            text += (i == 0 ? "" : ";") + std::string(_rings[i].AsString().AsCharPtr()) + ";" +
                    std::to_string(rotations[i]);
        }
        return text;
    }
    Ptr<Lock> Load(const std::string& itemsState, bool withRings = true) {
        // An empty itemsState makes the lock draw its start rotations, while withRings set to
        // false stores an empty ring list. Tests that load row 1 again from scratch delete the old
        // row and reset the manager first.
        AddGameRow(1, "garden_lock", "lock", "notstarted", "hall", withRings ? RingList() : "", itemsState);
        _miniGames->OnLoad();
        const Ptr<MiniGame> game = _miniGames->GetMiniGameByName("garden_lock");
        EXPECT_TRUE(game.IsValid() && game->IsA(Lock::RTTI));
        return game.Cast<Lock>();
    }
    void Click(const Util::Guid& guid) {
        Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
        click->guid = guid;
        _miniGames->HandleMessage(click.Cast<Messaging::Message>());
    }
    // Looks the ring up by key, so the lock must hold an entry for it. Part below instead returns
    // a null Ptr for a missing ring.
    int Rotation(const Ptr<Lock>& lock, int ring) const { return lock->GetRotations()[_rings[ring]]; }
    Ptr<Element> Part(const Ptr<Lock>& lock, int ring) const {
        const int index = lock->GetPartElements().FindIndex(_rings[ring]);
        return index == -1 ? Ptr<Element>() : lock->GetPartElements().ValueAtIndex(index);
    }
    Ptr<Element> OnScreen(const char* name) const { return _buttons->GetRootCanvas()->FindChild(name); }
    // "name shown|hidden enabled|disabled" of the bar's elements and the screen's hint.
    Strings Bar() const {
        Strings lines;
        for (const char* name : {"inventory", "parts", "task", "hint"}) {
            const Ptr<Element> element = OnScreen(name);
            lines.push_back(std::string(name) + (element->GetOwnVisible() ? " shown" : " hidden") +
                            (element->IsEnabled() ? " enabled" : " disabled"));
        }
        return lines;
    }
    std::string StoredState() {
        const Strings rows = Stored("SELECT GameStatus, ItemsState FROM _Instance_MiniGame WHERE Guid = " +
                                    TestSupport::NumberedGuidSql(1));
        return rows.empty() ? "" : rows[0];
    }
    size_t TextureRequests() const {
        const Strings loads = _graphics.Log({"suit gate_rings keep=0 retain=0"});
        return loads.size();
    }
    size_t Wins() const {
        // Counts the announcements gathered so far, so a test that expects one win in each round
        // has to clear the list between rounds.
        return static_cast<size_t>(std::count(_announced->received.begin(), _announced->received.end(),
                                              std::string("W2DGameFeature::MiniGameFinished")));
    }

    // Members are destroyed in reverse order of declaration, so the recorder outlives the UI
    // manager, renderer, screen and window declared after it.
    UITest::GraphicsRecorder _graphics;
    Ptr<UIManager> _ui = UIManager::Create();
    Ptr<UIRenderer> _renderer = UIRenderer::Create();
    Ptr<BasePlayScreenView> _screen = BasePlayScreenView::Create();
    Ptr<Window> _buttons = Window::Create();
    // Shares its indexes with _rings: entry i of both belongs to the same ring.
    std::vector<Ptr<Game::Entity>> _ringEntities;
    std::vector<Util::Guid> _rings;
};

const Strings kReduced = {"inventory hidden disabled", "parts hidden disabled", "task hidden disabled",
                          "hint hidden disabled"};
const Strings kRestored = {"inventory shown enabled", "parts shown enabled", "task shown enabled",
                           "hint shown enabled"};

TEST_F(LockTest, IsRegisteredAndMadeForTheLockTypeWhenTheRowNamesNoClass) {
    TestSupport::ExpectRegistered({"Lock", "LOCK", "MiniGame"});
    const Ptr<Lock> lock = Load("");
    ASSERT_TRUE(lock.IsValid());
    EXPECT_EQ(lock->GetType(), MiniGame::Lock);
    EXPECT_EQ(lock->GetItems().Size(), 3);
}

TEST_F(LockTest, AFreshLockDrawsItsStartRotationsAndNeverStartsSolved) {
    struct Case {
        int32_t draw;
        int32_t rotation;
    };
    // The pairs fit 1 + draw * 2 / 32767 in whole numbers: 16383 gives 32766 / 32767 = 0 and so 1,
    // while 16384 gives 1 and so 2. Only the largest draw, 32767, reaches 3. No draw gives 0,
    // which is why a fresh lock cannot start solved.
    for (const Case& c : {Case{0, 1}, Case{16383, 1}, Case{16384, 2}, Case{32766, 2}, Case{32767, 3}}) {
        EXPECT_EQ(Lock::StartRotationOf(c.draw), c.rotation) << c.draw;
    }
    // The same seed is set twice: first to work out the expected values, then for the lock. The
    // comparison holds only if the lock's first three draws after seeding are the ones for its
    // rings.
    Platform::RuntimeRandom::Seed(58);
    std::vector<int32_t> expected;
    for (int i = 0; i < 3; i++) {
        expected.push_back(Lock::StartRotationOf(Platform::RuntimeRandom::Next()));
    }
    Platform::RuntimeRandom::Seed(58);
    const Ptr<Lock> lock = Load("");
    ASSERT_TRUE(lock.IsValid());
    // Drawn in the row's order, stored by Guid.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(Rotation(lock, i), expected[i]) << i;
    }
    EXPECT_FALSE(lock->IsSolved());
}

TEST_F(LockTest, SavedRotationsWrapIntoAQuarterTurnAndDamagedPairsAreDropped) {
    const std::string a = _rings[0].AsString().AsCharPtr();
    const std::string b = _rings[1].AsString().AsCharPtr();
    struct Case {
        std::string state;
        Strings rotations;  // "ring rotation" of the parsed parts
    };
    // Rotations are reduced modulo 4 to a result from 0 to 3, also for negative input: 7 becomes
    // 3, -1 becomes 3 and -8 becomes 0. 4294967297 is 2^32 + 1 and gives 1. The long run of nines
    // gives 3, the remainder that the largest signed 64-bit value leaves. A word instead of a
    // number counts as 0, a last Guid without a rotation is dropped, a bad Guid loses its own pair
    // but not the next one, and the first of two entries for one ring wins.
    const Case cases[] = {
        {a + ";1;" + b + ";0", {"0 1", "1 0"}},
        {a + ";7;" + b + ";-1", {"0 3", "1 3"}},
        {a + ";-8;" + b + ";4", {"0 0", "1 0"}},
        {a + ";99999999999999999999999", {"0 3"}},
        {a + ";4294967297", {"0 1"}},
        {a + ";two;" + b, {"0 0"}},
        {"no-guid;2;" + b + ";2", {"1 2"}},
        {a + ";1;" + a + ";2", {"0 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Parsing works on a bare Lock, without a row or the manager.
        Ptr<Lock> lock = Lock::Create();
        lock->ParseRotations(c.state.c_str());
        Strings parsed;
        for (int ring = 0; ring < 2; ring++) {
            // A dropped ring has no entry, so its presence is checked before Rotation looks it up.
            if (lock->GetRotations().Contains(_rings[ring])) {
                parsed.push_back(std::to_string(ring) + " " + std::to_string(Rotation(lock, ring)));
            }
        }
        EXPECT_EQ(parsed, c.rotations);
        // The loop above sees only the two known rings; the size also catches an entry stored
        // under some other Guid.
        EXPECT_EQ(lock->GetRotations().Size(), static_cast<int>(c.rotations.size()));
    }
    Ptr<Lock> lock = Lock::Create();
    lock->ParseRotations(RingState(1, 2, 3).c_str());
    Ptr<Lock> again = Lock::Create();
    again->ParseRotations(lock->RotationsToString());
    // Writing and parsing must be inverse, or a lock would change a little with every save and
    // load.
    EXPECT_EQ(again->RotationsToString(), lock->RotationsToString());
    EXPECT_EQ(again->GetRotations().Size(), 3);
}

TEST_F(LockTest, StartReducesThePlayScreenAndShowsEachRingFromItsModel) {
    const Ptr<Lock> lock = Load(RingState(1, 2, 3));
    ASSERT_TRUE(lock.IsValid());
    _miniGames->StartMiniGame("garden_lock");
    ASSERT_EQ(lock->GetPartElements().Size(), 3) << "a ring without its element";
    EXPECT_EQ(lock->GetState(), MiniGame::Running);
    EXPECT_EQ(Bar(), kReduced);

    const Ptr<Element> outer = Part(lock, 0);
    ASSERT_TRUE(outer.IsValid());
    EXPECT_EQ(OnScreen("key"), outer) << "on the buttons window's root, named after the entity";
    EXPECT_EQ(outer->GetTextureName(), "gate_rings");
    EXPECT_EQ(outer->GetSize().x(), 120.0f);
    EXPECT_EQ(outer->GetSize().y(), 120.0f);
    // The model's corner plus half its size: 100 + 120 / 2 = 160 across and 200 + 120 / 2 = 260
    // down.
    EXPECT_NEAR(outer->GetPosition().x(), 160.0f, 0.01f) << "centred on the model's place";
    EXPECT_NEAR(outer->GetPosition().y(), 260.0f, 0.01f);
    EXPECT_EQ(outer->GetUVRect().x(), 0.25f);
    EXPECT_EQ(outer->GetUVRect().w(), 1.0f);
    EXPECT_EQ(outer->GetLayer(), Lock::kPartLayer);
    EXPECT_TRUE(outer->IgnoresInput()) << "clicks reach the ring entity below";
    const Ptr<Element> inner = Part(lock, 2);
    // The inner model stands at x = -1 with a width of 20, so plain centring would give 9. The
    // negative place is the case that yields 0 instead.
    EXPECT_NEAR(inner->GetPosition().x(), 0.0f, 0.01f) << "a model placed off the screen is centred at 0";
    for (int ring = 0; ring < 3; ring++) {
        // Rotations 1, 2 and 3 stand at 90, 180 and 270 degrees.
        EXPECT_EQ(Part(lock, ring)->GetAngle(), 90.0f * Rotation(lock, ring)) << ring;
    }
    // Asked for once per part besides what each element asks for its own texture.
    EXPECT_EQ(TextureRequests(), 3u);
}

TEST_F(LockTest, EachClickTurnsARingAQuarterAndTheLastRightClickOpensTheLock) {
    const Ptr<Lock> lock = Load(RingState(3, 0, 3));
    ASSERT_TRUE(lock.IsValid());
    EXPECT_EQ(RingsEnabled(), 0);
    _miniGames->StartMiniGame("garden_lock");
    ASSERT_EQ(lock->GetPartElements().Size(), 3) << "a ring without its element";
    EXPECT_EQ(RingsEnabled(), 3) << "a shown ring takes its click";

    Click(_rings[0]);
    EXPECT_EQ(Rotation(lock, 0), 0);
    // The rotation wraps from 3 to 0, but the angle goes on from 270 to 360.
    EXPECT_EQ(Part(lock, 0)->GetAngle(), 360.0f) << "back at 0 without a full turn back";
    Click(_rings[1]);
    EXPECT_EQ(Rotation(lock, 1), 1);
    EXPECT_EQ(Part(lock, 1)->GetAngle(), 90.0f);
    // Three more quarter turns take the middle ring from 1 through 2 and 3 to 0, which leaves the
    // inner ring as the only one out of place.
    Click(_rings[1]);
    Click(_rings[1]);
    Click(_rings[1]);
    // No ring has this Guid, so nothing turns, yet the lock still checks itself after such a
    // click.
    Click(TestSupport::NumberedGuid(99));
    EXPECT_EQ(lock->GetState(), MiniGame::Running) << "the inner ring still stands at 3";
    EXPECT_EQ(Wins(), 0u);

    // The turn from 3 to 0 solves the lock, and the same click does all the clean-up: the win is
    // announced once, the parts are removed, the rings stop taking clicks and the bar comes back.
    Click(_rings[2]);
    EXPECT_EQ(lock->GetState(), MiniGame::Completed);
    EXPECT_EQ(Wins(), 1u);
    EXPECT_EQ(_sounds->effects, Strings{"minigame_win"});
    EXPECT_TRUE(lock->GetPartElements().IsEmpty());
    EXPECT_FALSE(OnScreen("key").IsValid());
    EXPECT_EQ(RingsEnabled(), 0) << "a hidden ring takes no click";
    EXPECT_EQ(Bar(), kRestored);

    // A won lock stays won after a restart: the next save writes it.
    _miniGames->OnSave();
    EXPECT_EQ(StoredState(), "completed|" + SavedState(0, 0, 0));
}

TEST_F(LockTest, ASolvedOrEmptyLockOpensAtTheFirstClickAnywhereAndASkipIsAWin) {
    struct Case {
        const char* what;
        bool noParts;
        bool skip;
    };
    // The first case stores 0, 4 and -4, which all wrap to 0. With no parts there is no ring out
    // of place, so that lock counts as solved too. The skipped one has its rings at 1 and wins
    // regardless.
    for (const Case& c : {Case{"all at 0", false, false}, Case{"no parts", true, false}, Case{"skip", false, true}}) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM _Instance_MiniGame");
        _miniGames->OnReset();
        // Wins() counts everything received, so the previous round's announcement must go before
        // this round can expect exactly one.
        _announced->received.clear();
        const Ptr<Lock> lock =
            c.noParts ? Load("", false) : Load(c.skip ? RingState(1, 1, 1) : RingState(0, 4, -4));
        ASSERT_TRUE(lock.IsValid());
        if (c.noParts) {
            EXPECT_TRUE(lock->GetRotations().IsEmpty());
        }
        _miniGames->StartMiniGame("garden_lock");
        EXPECT_EQ(lock->GetState(), MiniGame::Running) << "solved only after a click";
        if (c.skip) {
            _miniGames->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::SkipClicked::Create()));
        } else {
            Click(TestSupport::NumberedGuid(99));
        }
        EXPECT_EQ(lock->GetState(), MiniGame::Completed);
        EXPECT_EQ(Wins(), 1u);
        EXPECT_EQ(Bar(), kRestored);
    }
}

TEST_F(LockTest, SaveAndLeaveTakeTheRingsDownAndGiveThePlayScreenBackAndEntryBuildsThemAgain) {
    const Ptr<Lock> lock = Load(RingState(1, 2, 3));
    ASSERT_TRUE(lock.IsValid());
    _miniGames->StartMiniGame("garden_lock");
    Click(_rings[0]);

    // Saving does more than write the row: it also takes the rings down and restores the bar,
    // while the game itself stays running.
    _miniGames->OnSave();
    EXPECT_EQ(StoredState(), "running|" + SavedState(2, 2, 3));
    EXPECT_TRUE(lock->GetPartElements().IsEmpty());
    EXPECT_FALSE(OnScreen("key").IsValid());
    EXPECT_EQ(Bar(), kRestored);

    lock->OnEnter();
    EXPECT_EQ(Bar(), kReduced);
    ASSERT_TRUE(OnScreen("key").IsValid());
    // The ring was clicked once from 1, so it is rebuilt at 2 * 90 = 180 degrees from the rotation
    // the lock kept.
    EXPECT_EQ(OnScreen("key")->GetAngle(), 180.0f);
    EXPECT_EQ(lock->GetPartElements().Size(), 3);

    lock->OnLeave();
    // Leaving keeps the game running and marks a restart as pending.
    EXPECT_TRUE(lock->IsRestartPending());
    EXPECT_TRUE(lock->GetPartElements().IsEmpty());
    EXPECT_FALSE(OnScreen("lamp").IsValid());
    EXPECT_EQ(Bar(), kRestored);
    EXPECT_EQ(lock->GetState(), MiniGame::Running) << "left, not given up";
}

// Quitting to the menu saves the running lock and coming back loads its
// level again, in the same run or after a restart: the rings stand shown and
// enabled at their rotations over the reduced bar, whose elements they share
// (the reduction after a restart's start hides and disables them with it).
TEST_F(LockTest, ALevelLoadAfterASaveShowsTheRingsAsTheyWereLeft) {
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "after a restart" : "in the same run");
        Exec("DELETE FROM _Instance_MiniGame");
        _miniGames->OnReset();
        Ptr<Lock> lock = Load(RingState(1, 2, 3));
        ASSERT_TRUE(lock.IsValid());
        _miniGames->StartMiniGame("garden_lock");
        Click(_rings[0]);
        _miniGames->OnSave();
        // Only the manager is reset here. The saved row stays in the database, and it is what the
        // next OnLoad has to rebuild the lock from.
        if (restart) {
            _miniGames->OnReset();
        }
        // OnLoad is called directly because the Load helper would add the starting row again.
        _miniGames->OnLoad();
        // Fetched again by name, since after a reset the old pointer need not be the manager's
        // current game.
        lock = _miniGames->GetMiniGameByName("garden_lock").Cast<Lock>();
        ASSERT_TRUE(lock.IsValid());
        EXPECT_EQ(lock->GetState(), MiniGame::Running);
        EXPECT_EQ(Bar(), kReduced);
        const int rotations[] = {2, 2, 3};
        for (int ring = 0; ring < 3; ring++) {
            const Ptr<Element> part = Part(lock, ring);
            ASSERT_TRUE(part.IsValid()) << ring;
            // The element found by name must be the very one the lock holds, not one left over
            // from before the save.
            EXPECT_EQ(OnScreen(part->GetName().AsCharPtr()), part) << ring;
            EXPECT_TRUE(part->GetOwnVisible()) << ring;
            EXPECT_TRUE(part->IsEnabled()) << ring;
            EXPECT_EQ(part->GetAngle(), 90.0f * rotations[ring]) << ring;
        }
        EXPECT_EQ(RingsEnabled(), 3);
    }
}

TEST_F(LockTest, AnyOneRingOffItsPlaceKeepsTheLockShut) {
    // Each ring alone turned, whatever its place in Guid order.
    const int cases[][3] = {{1, 0, 0}, {0, 3, 0}, {0, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(RingState(c[0], c[1], c[2]));
        Exec("DELETE FROM _Instance_MiniGame");
        _miniGames->OnReset();
        const Ptr<Lock> lock = Load(RingState(c[0], c[1], c[2]));
        ASSERT_TRUE(lock.IsValid());
        _miniGames->StartMiniGame("garden_lock");
        EXPECT_FALSE(lock->IsSolved());
        // The check runs on a click, so one is needed to prove the lock stays shut; Guid 99
        // belongs to no ring and leaves the rotations alone.
        Click(TestSupport::NumberedGuid(99));
        EXPECT_EQ(lock->GetState(), MiniGame::Running);
        EXPECT_EQ(Wins(), 0u);
    }
}

TEST_F(LockTest, AWonLockIsWrittenAtLaterSavesAndLeavesTheScreenAsOthersSetIt) {
    const Ptr<Lock> lock = Load(RingState(0, 0, 3));
    ASSERT_TRUE(lock.IsValid());
    _miniGames->StartMiniGame("garden_lock");
    Click(_rings[2]);
    ASSERT_EQ(lock->GetState(), MiniGame::Completed);
    ASSERT_EQ(Bar(), kRestored);

    // Later, on another level, a search list holds the bar's buttons.
    for (const char* name : {"inventory", "parts", "task"}) {
        // Set by hand to stand for another owner of the buttons. The hint is left shown, so the
        // expected state differs from both kReduced and kRestored.
        OnScreen(name)->SetVisible(false);
        OnScreen(name)->SetEnabled(false);
    }
    const Strings held = {"inventory hidden disabled", "parts hidden disabled", "task hidden disabled",
                          "hint shown enabled"};
    // The bar was given back at the win. If a later save gave it back again, the buttons hidden
    // above would reappear, so two saves are made to check that neither does.
    _miniGames->OnSave();
    _miniGames->OnSave();
    EXPECT_EQ(Bar(), held);
    EXPECT_EQ(StoredState(), "completed|" + SavedState(0, 0, 0));
}

TEST_F(LockTest, ARingWhoseModelNameLeavesTheModelFolderLoadsNothing) {
    // Changed before the start, because that is when the parts are built from their models. The
    // name climbs out of the "wmdl:" folder.
    _ringEntities[2]->SetString(Attr::W2DGraphics, "../../secret");
    const Ptr<Lock> lock = Load("");
    ASSERT_TRUE(lock.IsValid());
    _miniGames->StartMiniGame("garden_lock");
    const Ptr<Element> escaped = Part(lock, 2);
    // The ring still gets its part element, but one with no size and no texture, so the lock keeps
    // all of its parts.
    ASSERT_TRUE(escaped.IsValid());
    EXPECT_EQ(escaped->GetSize().x(), 0.0f);
    EXPECT_EQ(escaped->GetTextureName(), "");
    EXPECT_EQ(TextureRequests(), 2u) << "only the two good rings ask for their texture";
}

} // namespace
