/*
 * Tests which cursor CursorManager shows and what it tells the window system. Requests come by
 * name, by message, from the entity under the mouse, or from the UI taking the mouse, and the
 * tests check which one wins. The result is read in two places: the cursor slot of the UI manager,
 * and the call log of the fake graphics backend. Mouse position and the UI flag take effect in
 * OnFrame, so tests that change them run a frame before checking.
 */
#include "managers/CursorManager.h"

#include "db/ValueTable.h"
#include "foundation/core/CoreServer.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/BaseUseCursor.h"
#include "graphics/SetCursorElement.h"
#include "graphics/input/InputEvent.h"
#include "graphics/input/InputServer.h"
#include "managers/GameMessages.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "support/ClassRegistration.h"
#include "ui/UITestScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace GF = W2DGameFeature;
namespace Gfx = Platform::Gfx;

// The cursor manager on the three-cursor layout ("default", "use",
// "round_use") with an open input server whose mouse the test moves; the
// system cursor calls are read from the fake window system.
class CursorManagerTest : public ::testing::Test {
protected:
    // The order matters: the input server is opened before it gets an event, and the columns are
    // declared between BeginAddColumns and EndAddColumns before Make adds rows. The mouse starts
    // inside the window at (100, 100).
    CursorManagerTest() {
        _input->Open();
        _table->BeginAddColumns();
        // Make fills W2DEnabled and the two behaviour columns. CanReturn and DontChangeMouseType
        // exist in the table but keep whatever a new row starts with.
        for (const Attr::AttributeDefinition* attr : {&Attr::W2DEnabled, &Attr::CanReturn, &Attr::DontChangeMouseType,
                                                       &Attr::HotSpotBehaviour, &Attr::ZoomSpotBehaviour}) {
            _table->AddColumn(*attr, false);
        }
        _table->EndAddColumns();
        _cursors->OnActivate();
        MoveMouse(100.0f, 100.0f, true);
    }
    // Runs before the members are destroyed, so the manager is deactivated while the UI scope and
    // the input server still exist.
    ~CursorManagerTest() override {
        _cursors->OnDeactivate();
        _input->Close();
    }

    // Only queues the state with the input server; the cursor manager sees the inside flag at its
    // next OnFrame.
    void MoveMouse(float x, float y, bool inside) {
        Input::InputEvent move(Input::InputEvent::MouseMove);
        move.SetPixelPosition(Math::float2(x, y));
        move.SetCursorInsideClient(inside);
        _input->PutEvent(move);
    }
    // Builds an entity backed by a new row of the shared table. The behaviour goes into both the
    // HotSpot and the ZoomSpot column, so a case can give one string whatever its category.
    Ptr<Game::Entity> Make(const char* category, bool enabled = true, const char* behaviour = "") {
        const int row = _table->AddRow();
        _table->SetBool(Attr::W2DEnabled, row, enabled);
        _table->SetString(Attr::HotSpotBehaviour, row, behaviour);
        _table->SetString(Attr::ZoomSpotBehaviour, row, behaviour);
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetCategory(category);
        entity->SetValueTable(_table);
        entity->SetRow(row);
        return entity;
    }
    // Hands the message straight to the manager, so its effect can be checked on the next line
    // without a frame or a dispatcher.
    void Send(const char* name, bool visible = true, int32_t offsetX = 0) {
        Ptr<GF::SetCursor> message = GF::SetCursor::Create();
        message->type = name;
        message->visible = visible;
        message->offsetX = offsetX;
        _cursors->HandleMessage(message.Cast<Messaging::Message>());
    }
    void Change(const char* kind, bool on) {
        Ptr<GF::ChangeCursor> message = GF::ChangeCursor::Create();
        message->kind = kind;
        message->flag = on;
        _cursors->HandleMessage(message.Cast<Messaging::Message>());
    }
    // The system cursor calls of the fake window system: 0 none, else the cursor id.
    std::vector<std::string> SystemCursorCalls() {
        auto& log = static_cast<Gfx::FakeBackend&>(Gfx::Backend::Current()).GetLog();
        std::vector<std::string> calls = log.Calls("WindowSystem::SetCursor");
        // Clearing after the read means each call returns what was logged since the previous one.
        // Calling it and ignoring the result discards earlier calls.
        log.Clear();
        return calls;
    }

    // Members are destroyed in reverse order, so the cursor manager goes first and the core server
    // last. Keep that order when adding members.
    Ptr<Core::CoreServer> _core = Core::CoreServer::Create();
    UITest::Scope _scope{std::string(CORVANE_TEST_DATA) + "/managers"};
    Ptr<Input::InputServer> _input = Input::InputServer::Create();
    Ptr<Db::ValueTable> _table = Db::ValueTable::Create();
    Ptr<CursorManager> _cursors = CursorManager::Create();
};

TEST_F(CursorManagerTest, ActivationShowsDefaultInTheUIManagersCursorSlot) {
    TestSupport::ExpectRegistered({"CursorManager", "CURM", "Game::Manager"});
    EXPECT_EQ(_cursors->GetCursorName(), "default");
    EXPECT_EQ(_cursors->GetBaseCursorName(), "default");
    EXPECT_EQ(_scope.manager->GetCursor(), _cursors->GetCurrentCursor());
    EXPECT_EQ(_cursors->GetCurrentCursor()->GetLayer(), CursorManager::kCursorPriority);
    // An assertion rather than an expectation, because the next check indexes element 0.
    ASSERT_EQ(_scope.graphics.All<Graphics::SetCursorElement>().size(), 1u);
    EXPECT_EQ(_scope.graphics.All<Graphics::SetCursorElement>()[0]->GetElementId(),
              _cursors->GetCurrentCursor()->GetElementId());
}

TEST_F(CursorManagerTest, UseThenRoundUseMakeTwoAnimatedCursorsThatAreReused) {
    _cursors->SetCursorByName("use");
    const Ptr<Element> use = _cursors->GetCurrentCursor();
    EXPECT_TRUE(use->IsA(BaseUseCursor::RTTI));
    EXPECT_EQ(use->GetName(), "use");
    _cursors->SetCursorByName("round_use");
    const Ptr<Element> roundUse = _cursors->GetCurrentCursor();
    EXPECT_TRUE(roundUse->IsA(BaseUseCursor::RTTI));
    // Both cursors have the same class, but each name has its own element.
    EXPECT_NE(roundUse, use);
    EXPECT_EQ(_cursors->GetPreviousCursor(), use);
    _cursors->SetCursorByName("use");
    // The same pointer as the first time: going back to a name reuses its element instead of
    // making another.
    EXPECT_EQ(_cursors->GetCurrentCursor(), use);
    _cursors->SetCursorByName("default");
    EXPECT_FALSE(_cursors->GetCurrentCursor()->IsA(BaseUseCursor::RTTI));
}

TEST_F(CursorManagerTest, TheSystemCursorMessageGoesOutEveryFrame) {
    // Discards what activation may have logged, so the count below covers the three frames alone.
    SystemCursorCalls();
    for (int frame = 0; frame < 3; ++frame) {
        _cursors->OnFrame();
    }
    EXPECT_EQ(SystemCursorCalls(), (std::vector<std::string>(3, "WindowSystem::SetCursor(0)")));
    EXPECT_TRUE(_cursors->GetCurrentCursor()->GetOwnVisible());
    // Outside the window: the arrow, and the game's cursor hidden; back in: hidden again.
    MoveMouse(100.0f, 100.0f, false);
    _cursors->OnFrame();
    EXPECT_EQ(SystemCursorCalls(), (std::vector<std::string>{"WindowSystem::SetCursor(32512)"}));
    EXPECT_FALSE(_cursors->GetCurrentCursor()->GetOwnVisible());
    MoveMouse(100.0f, 100.0f, true);
    _cursors->OnFrame();
    EXPECT_EQ(SystemCursorCalls(), (std::vector<std::string>{"WindowSystem::SetCursor(0)"}));
    // The player's system cursor: the arrow for "default", the hand for the others.
    _cursors->useSystemCursor = true;
    _cursors->OnFrame();
    _cursors->SetCursorByName("use");
    _cursors->OnFrame();
    // One read covers two frames: 32512, the arrow, from the frame with "default", then 32649, the
    // hand, from the frame after the switch to "use".
    EXPECT_EQ(SystemCursorCalls(),
              (std::vector<std::string>{"WindowSystem::SetCursor(32512)", "WindowSystem::SetCursor(32649)"}));
    EXPECT_FALSE(_cursors->GetCurrentCursor()->GetOwnVisible());
}

// The message goes out on every frame, but the screen gets the system cursor
// only when it changes: each time is a request to the display server.
TEST_F(CursorManagerTest, IdleFramesPutTheSystemCursorOnTheScreenOnlyWhenItChanges) {
    auto& windows = static_cast<Gfx::FakeBackend&>(Gfx::Backend::Current()).GetFakeWindows();
    struct Case {
        const char* what;
        bool inside;
        bool useSystemCursor;
    };
    const Case cases[] = {
        {"the game's own cursor: the system one hidden", true, false},
        {"the pointer outside the window: the arrow", false, false},
        {"the player's system cursor: the arrow", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveMouse(100.0f, 100.0f, c.inside);
        _cursors->useSystemCursor = c.useSystemCursor;
        // This first frame applies the case's new state. The counter is read after it, so a
        // legitimate change isn't counted against the idle frames.
        _cursors->OnFrame();
        const uint64_t applied = windows.CountCursorsApplied();
        SystemCursorCalls();
        for (int frame = 0; frame < 5; ++frame) {
            _cursors->OnFrame();
        }
        // Both halves matter: five frames log five calls, yet the number of cursors applied
        // doesn't move.
        EXPECT_EQ(SystemCursorCalls().size(), 5u);
        EXPECT_EQ(windows.CountCursorsApplied() - applied, 0u) << "system cursors put on the screen in 5 idle frames";
    }
}

TEST_F(CursorManagerTest, TheEntityUnderTheMouseChoosesTheCursor) {
    _cursors->OnFrame();  // reads the mouse's client-area flag
    struct Case {
        const char* category;
        bool enabled;
        const char* behaviour;
        const char* cursor;
    };
    // Only an enabled spot with a cursor of its own leaves "default": a disabled or invisible
    // HotSpot and a plain Item don't.
    const Case cases[] = {
        {"HotSpot", true, "Default", "use"},   {"HotSpot", true, "Invisible", "default"},
        {"HotSpot", false, "Default", "default"}, {"Item", true, "", "default"},
        {"HotSpot", true, "NPC", "default"},   // "talk" is not in this layout: the base cursor
        {"ZoomSpot", true, "", "use"},
    };
    // The cases share one manager, so each starts from the cursor the last one left. The second
    // must turn "use" back into "default", not merely leave it alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " " + c.behaviour);
        _cursors->UpdateCursorForEntity(Make(c.category, c.enabled, c.behaviour));
        EXPECT_EQ(_cursors->GetCursorName(), c.cursor);
    }
    // The last case left "use", so the null entity causes a real change back to the base cursor.
    _cursors->UpdateCursorForEntity(nullptr);
    EXPECT_EQ(_cursors->GetCursorName(), "default");
    // While the UI has the mouse the entity changes nothing.
    _cursors->uiHasMouse = true;
    // The same entity gave "use" in the first case, so here only the uiHasMouse flag can be
    // holding it back.
    _cursors->UpdateCursorForEntity(Make("HotSpot", true, "Default"));
    EXPECT_EQ(_cursors->GetCursorName(), "default");
}

TEST_F(CursorManagerTest, AScriptCursorHoldsUntilDefaultAndOnlySwitchAndZoomOutChangeIt) {
    _cursors->OnFrame();
    // A cursor sent by message becomes the script's cursor, and the manager takes the offset from
    // the same message.
    Send("use", true, 5);
    EXPECT_TRUE(_cursors->IsScriptCursor());
    EXPECT_EQ(_cursors->GetCursorName(), "use");
    _cursors->UpdateCursorForEntity(Make("Movable"));
    EXPECT_EQ(_cursors->GetCursorName(), "use");
    EXPECT_EQ(_cursors->GetOffsetX(), 5);
    Change("hotspot", true);  // ignored while the script's cursor holds
    Change("item", false);
    EXPECT_EQ(_cursors->GetCursorName(), "use");
    Change("unknown", true);  // outside the kind table: ignored
    // Sending "default" is how a script gives the cursor back. The "hotspot" change that was
    // ignored above works right after it.
    Send("default");
    EXPECT_FALSE(_cursors->IsScriptCursor());
    Change("hotspot", true);
    EXPECT_EQ(_cursors->GetCursorName(), "use");
    Change("hotspot", false);
    EXPECT_EQ(_cursors->GetCursorName(), "default");
    // Invisible: the UI manager's slot empties.
    Send("round_use", false);
    EXPECT_EQ(_scope.manager->GetCursor(), nullptr);
    // Making the cursor visible again must refill the slot with the current element, not just
    // change the name.
    Send("default", true);
    EXPECT_EQ(_scope.manager->GetCursor(), _cursors->GetCurrentCursor());
}

TEST_F(CursorManagerTest, EachLevelLoadReturnsToDefaultAndTheUICursorComesAndGoes) {
    _cursors->SetCursorByName("use");
    _cursors->OnLoad();
    EXPECT_EQ(_cursors->GetCursorName(), "default");
    EXPECT_EQ(_cursors->GetPreviousCursor()->GetName(), "use");  // the switch made "use" previous
    _cursors->SetCursorByName("round_use");
    _cursors->uiHasMouse = true;
    // The UI cursor starts and ends in OnFrame, not when the flag is set. While it shows, the name
    // is "default", and "round_use" is remembered and restored once the flag is cleared.
    _cursors->OnFrame();
    EXPECT_TRUE(_cursors->IsUICursorShown());
    EXPECT_EQ(_cursors->GetCursorName(), "default");
    _cursors->uiHasMouse = false;
    _cursors->OnFrame();
    EXPECT_FALSE(_cursors->IsUICursorShown());
    EXPECT_EQ(_cursors->GetCursorName(), "round_use");
    // Unknown names fall back to the base cursor.
    _cursors->SetCursorByName("lamp");
    EXPECT_EQ(_cursors->GetCursorName(), "default");
}

// Doesn't use the fixture, whose constructor activates a manager on the complete layout. It sets
// up just the core server and a UI scope on a folder whose layout has no "default" cursor.
TEST(CursorManagerLayoutTest, ALayoutWithoutDefaultStopsNamingTheFile) {
    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    UITest::Scope scope(std::string(CORVANE_TEST_DATA) + "/managers/nodefault");
    Ptr<CursorManager> cursors = CursorManager::Create();
    // Activation happens in the death test's child process; the pattern needs the layout file's
    // name followed by the quoted cursor name.
    EXPECT_EXIT(cursors->OnActivate(), ::testing::ExitedWithCode(3), "cursors.xml.*'default'");
}

} // namespace
