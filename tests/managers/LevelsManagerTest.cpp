/*
 * Drives the levels manager through loads, frames, saves and messages against a small world
 * database, and checks what it sends, counts, stores and blocks. A test sets the level and runs a
 * load, then moves time and runs frames, since visits are counted and clicks judged in frames. The
 * inherited StoredRows closes the game database, runs its SQL on the file and reopens it, so it
 * serves both to read what a save wrote and to edit rows before the next load. Two further
 * fixtures build on the first: one puts recording ports on scene spots, the other adds the input,
 * UI and cursor managers needed for the click punishment.
 */
#include "managers/LevelsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/InterfaceSeams.h"
#include "gameplay/W2DInputManager.h"
#include "graphics/input/InputServer.h"
#include "managers/CursorManager.h"
#include "managers/GameMessages.h"
#include "managers/ManagersWorld.h"
#include "support/RecordingPort.h"
#include "ui/UIGraphicsRecorder.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "views/InterfaceManagerBase.h"
#include "views/ViewContainer.h"

namespace {

namespace GF = W2DGameFeature;
using Strings = std::vector<std::string>;

class LevelsManagerTest : public ManagersTest::ManagersWorld {
protected:
    LevelsManagerTest() {
        // The base constructor has already activated the unit and attached the globals, category
        // and entity managers, so this manager joins a world whose current level is "hall".
        _unit->AttachManager(_levels.Cast<Game::Manager>());
        _levels->AttachPort(Ptr<Messaging::Port>(_starts.Get()));
    }
    // The interface seams outlive a test, and a test may have put in a lambda that refers to its
    // own locals. Resetting them keeps the next test from calling it.
    ~LevelsManagerTest() override { Game::Interface() = Game::InterfaceSeams(); }

    // The level's load as the game server runs it, then one frame.
    Strings Load(const char* level, const char* previous = "") {
        SetLevel(level, previous);
        // Cleared after the level is set and before OnLoad, so the result holds the start messages
        // of this load alone.
        _starts->received.clear();
        _levels->OnLoad();
        return _starts->received;
    }
    void Frame(double seconds = 1.0 / 60.0) {
        // Time moves before the manager's frame, so OnFrame sees the new time. Each call uses the
        // next frame id, starting at 0.
        _time->UpdateTime(seconds, _frameId++);
        _levels->OnFrame();
    }

    Ptr<LevelsManager> _levels = LevelsManager::Create();
    // Listens for just the two start messages. The fixture keeps its own Ptr so that tests can
    // read the received names and swap the handler.
    Ptr<TestSupport::RecordingPort> _starts = Ptr<TestSupport::RecordingPort>(
        new TestSupport::RecordingPort({&GF::LevelStarted::MessageId, &GF::LevelStartedAtOnce::MessageId}));
    uint32_t _frameId = 0;
};

// A count of 0 sends both messages, a positive count only LevelStarted, a negative one neither. A
// level without a row behaves as if its count were 0.
TEST_F(LevelsManagerTest, StartMessagesFollowTheEnterCount) {
    const struct {
        const char* level;
        Strings sent;
    } cases[] = {
        {"hall", {"W2DGameFeature::LevelStartedAtOnce", "W2DGameFeature::LevelStarted"}},
        {"study", {"W2DGameFeature::LevelStarted"}},
        {"cellar", {}},  // a negative count
        {"attic", {"W2DGameFeature::LevelStartedAtOnce", "W2DGameFeature::LevelStarted"}},  // no row: 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Ptr<GF::LevelStarted> seen;
        // The handler refers to this round's `seen`, so each round installs its own before
        // loading.
        _starts->onMessage = [&seen](const Ptr<Messaging::Message>& message) {
            if (message->CheckId(GF::LevelStarted::MessageId)) {
                seen = message.Cast<GF::LevelStarted>();
            }
        };
        EXPECT_EQ(Load(c.level), c.sent);
        // "cellar" sends nothing, which leaves `seen` null, so it must not be read there.
        if (!c.sent.empty()) {
            EXPECT_EQ(seen->level, Util::String(c.level));
        }
        // Two frames follow one load, and only one may count: "study" goes from 1 to 2, "cellar"
        // from -1 to 0, "attic" from 0 to 1.
        const int32_t before = _levels->GetEnterCount(c.level);
        Frame();
        Frame();
        EXPECT_EQ(_levels->GetEnterCount(c.level), before + 1) << "once per load, also when negative";
    }
}

TEST_F(LevelsManagerTest, TheVisitCountsOnceTheLoadScreenIsGoneAndSavesKeepIt) {
    bool loadScreen = true;
    Game::Interface().isLoadScreenActive = [&loadScreen] { return loadScreen; };
    // Both start messages go out although the load screen is still up; it is only the count that
    // waits for the screen to go.
    EXPECT_EQ(Load("hall").size(), 2u);
    Frame();
    EXPECT_EQ(_levels->GetEnterCount("hall"), 0);
    _levels->OnSave();  // during the load: without this load's visit
    EXPECT_EQ(StoredRows("SELECT EnterCount FROM _Instance_Levels WHERE Id = 'hall'"), Strings{"0"});

    loadScreen = false;
    Frame();
    Frame();
    EXPECT_EQ(_levels->GetEnterCount("hall"), 1);
    _levels->OnSave();
    EXPECT_EQ(StoredRows("SELECT Id, Name, EnterCount, W2DEnabled, Textures FROM _Instance_Levels WHERE Id = 'hall'"),
              Strings{"hall|hall|1|1|background;night sky"});
    // The visit counted above makes the enter count 1, so this load is no longer a first one and
    // LevelStartedAtOnce stays away.
    EXPECT_EQ(Load("hall"), Strings{"W2DGameFeature::LevelStarted"});
}

TEST_F(LevelsManagerTest, AnEnabledLevelStaysEnabled) {
    Load("hall");
    EXPECT_TRUE(_levels->IsLevelEnabled("hall"));
    EXPECT_FALSE(_levels->IsLevelEnabled("study"));
    EXPECT_FALSE(_levels->IsLevelEnabled("attic"));
    // Flips the stored flags behind the manager's back: "hall" goes from 1 to 0 and "study" from 0
    // to 1. The next load has to join them with what is remembered, so both end up enabled, and
    // the save writes both as 1.
    StoredRows("UPDATE _Instance_Levels SET W2DEnabled = 1 - W2DEnabled WHERE Id IN ('hall', 'study')");
    Load("hall");
    EXPECT_TRUE(_levels->IsLevelEnabled("hall")) << "sticky";
    EXPECT_TRUE(_levels->IsLevelEnabled("study"));
    _levels->OnSave();
    EXPECT_EQ(StoredRows("SELECT Id, W2DEnabled FROM _Instance_Levels WHERE Id IN ('hall', 'study', 'study_desk') "
                         "ORDER BY Id"),
              (Strings{"hall|1", "study|1", "study_desk|0"}));
    // A reset forgets, so the next read takes the stored flags again.
    _levels->OnReset();
    // No load has run since the reset, so "hall" reads as disabled even though the save above
    // stored a 1 for it.
    EXPECT_FALSE(_levels->IsLevelEnabled("hall"));
}

TEST_F(LevelsManagerTest, TexturesAndInfosByLevel) {
    const Ptr<UIManager> ui = UIManager::Create();
    const Ptr<UIRenderer> renderer = UIRenderer::Create();
    UITest::GraphicsRecorder graphics;
    // The texture list is split at the semicolon only, so "night sky" keeps its space. Textures of
    // the new level are set up in list order, then those of the previous level are released.
    Load("hall", "study");
    EXPECT_EQ(graphics.Log({"suit", "unui"}),
              (Strings{"suit levels/hall/background keep=0 retain=1", "suit levels/hall/night sky keep=0 retain=1",
                       "unui levels/study/desk unload=0"}));
    graphics.Clear();
    Load("study_desk");  // no textures, no previous level
    // "no textures" is what GetLevelTexture answers for a missing row; it must not be taken for a
    // texture name and loaded or unloaded.
    Load("attic", "attic");  // no row: no "no textures" either
    EXPECT_TRUE(graphics.Log({"suit", "unui"}).empty());

    EXPECT_EQ(_levels->GetLevelTexture("study"), Util::String("desk"));
    EXPECT_EQ(_levels->GetLevelTexture("attic"), Util::String("no textures"));
    EXPECT_EQ(_levels->GetLevelInfo("study"), Util::String("childs=study_desk"));
    EXPECT_EQ(_levels->GetLevelInfo("study_desk"), Util::String("root=study"));
    EXPECT_EQ(_levels->GetLevelInfo("attic"), Util::String());
    // Deactivating drops the level infos, so "study" now answers like a level without a row.
    _levels->OnDeactivate();
    EXPECT_EQ(_levels->GetLevelInfo("study"), Util::String());
}

// A hand-edited world: no optional columns, no name column.
TEST_F(LevelsManagerTest, ATableWithoutOptionalColumns) {
    // The table is replaced before the first load, so the manager meets only the narrow one.
    // EnterCount 2 must still be read, while each absent column falls back to the answer for a
    // missing value.
    StoredRows("DROP TABLE _Instance_Levels");
    StoredRows("CREATE TABLE _Instance_Levels (Id TEXT PRIMARY KEY, EnterCount INTEGER)");
    StoredRows("INSERT INTO _Instance_Levels VALUES ('hall', 2)");
    EXPECT_EQ(Load("hall"), Strings{"W2DGameFeature::LevelStarted"});
    EXPECT_EQ(_levels->GetLevelTexture("hall"), Util::String("no textures"));
    EXPECT_EQ(_levels->GetLevelInfo("hall"), Util::String());
    EXPECT_FALSE(_levels->IsLevelEnabled("hall"));
}

TEST_F(LevelsManagerTest, AWorldWithoutTheLevelTableIsFatal) {
    StoredRows("DROP TABLE _Instance_Levels");
    // The load runs in a child process, so its exit does not end the test run. Both the exit code
    // and the text on the error stream must match.
    EXPECT_EXIT(Load("hall"), ::testing::ExitedWithCode(3), "has no table '_Instance_Levels'");
}

// The scene's spots answer the hint's queries; spots of other levels and
// inactive or disabled ones are not reached.
class LevelSpotsTest : public LevelsManagerTest {
protected:
    // Makes a spot whose port notes "name message-class" in _reached for whatever arrives. Without
    // a level the spot lands on the current one.
    Ptr<Game::Entity> Spot(const char* category, const char* name, bool enabled = true, const char* target = "",
                           const char* level = nullptr) {
        const Ptr<Game::Entity> spot =
            Make(category, name,
                 {Attr::Attribute(Attr::W2DEnabled, enabled), Attr::Attribute(Attr::W2DTargetScreen, Util::String(target))},
                 level);
        Ptr<TestSupport::RecordingPort> port(new TestSupport::RecordingPort(
            {&GF::FindItemsHotspot::MessageId, &GF::StartDragInInterface::MessageId,
             &GF::StopDragInInterface::MessageId, &GF::HighLight::MessageId, &GF::FindZoomContainer::MessageId}));
        // `name` is kept as a bare pointer, so callers must pass text that outlives the spot, such
        // as a literal.
        port->onMessage = [this, name](const Ptr<Messaging::Message>& message) {
            _reached.push_back(std::string(name) + " " + message->GetClassName().AsCharPtr());
        };
        spot->GetDispatcher()->AttachPort(port.Cast<Messaging::Port>());
        return spot;
    }
    // Hands the message straight to the manager and returns the spots reached during that call, in
    // the order they were reached.
    Strings Send(const Ptr<Messaging::Message>& message) {
        _reached.clear();
        _levels->HandleMessage(message);
        return _reached;
    }

    Strings _reached;
};

TEST_F(LevelSpotsTest, QueriesReachTheActiveSpotsOfTheCurrentLevel) {
    Spot("HotSpot", "door");
    Spot("HotSpot", "study_door", true, "", "study");
    Spot("SwitchSpot", "to_study", true, "study");
    Spot("SwitchSpot", "closed", false, "study");
    Spot("ZoomSpot", "desk");
    // The local Ptr keeps the entity alive after its removal, so it stays unreached because it has
    // left the entity manager, not because it was destroyed.
    const Ptr<Game::Entity> gone = Spot("HotSpot", "gone");
    _entities->RemoveEntity(gone);

    const struct {
        Ptr<Messaging::Message> message;
        Strings reached;
    } cases[] = {
        {GF::FindItemsHotspot::Create(), {"door W2DGameFeature::FindItemsHotspot"}},
        {GF::StartDragInInterface::Create(), {"door W2DGameFeature::StartDragInInterface"}},
        {GF::StopDragInInterface::Create(), {"door W2DGameFeature::StopDragInInterface"}},
        {GF::HighLight::Create(), {"to_study W2DGameFeature::HighLight"}},
        {GF::FindZoomContainer::Create(), {"desk W2DGameFeature::FindZoomContainer"}},
    };
    for (int round = 0; round < 2; round++) {  // a second query reaches each spot once again
        for (const auto& c : cases) {
            EXPECT_EQ(Send(c.message), c.reached) << c.message->GetClassName().AsCharPtr();
        }
    }
}

// The hint's question "which zoom spot leads to this container?": the zoom
// spots of the current level are asked in the entity manager's order, the
// first that leads there answers and claims the query, later ones leave a
// claimed query alone, and the sender reads the answer off the message.
TEST_F(LevelSpotsTest, ZoomContainerQueriesAreAnsweredByTheFirstMatchingZoomSpot) {
    Util::Guid drawer;
    drawer.Generate();
    Util::Guid chest;
    chest.Generate();
    // Answers as a zoom spot does: only an unclaimed query for its container.
    const auto leadsTo = [this](const char* name, const Util::Guid& container, const char* level = nullptr) {
        const Ptr<Game::Entity> spot = Make("ZoomSpot", name, {Attr::Attribute(Attr::W2DEnabled, true)}, level);
        Ptr<TestSupport::RecordingPort> port(new TestSupport::RecordingPort({&GF::FindZoomContainer::MessageId}));
        // Copied out here so that the handler need not hold the spot itself, which would tie the
        // spot and its own port into a cycle.
        const Util::Guid own = spot->GetGuid(Attr::Guid);
        port->onMessage = [this, name, container, own](const Ptr<Messaging::Message>& message) {
            _reached.push_back(name);
            const Ptr<GF::FindZoomContainer> query = message.Cast<GF::FindZoomContainer>();
            // For "drawer", "desk" matches and claims the query; "shelf" matches too but finds it
            // claimed and leaves the answer alone.
            if (!query->Handled() && query->container == container) {
                query->zoomSpot = own;
                query->SetHandled(true);
            }
        };
        spot->GetDispatcher()->AttachPort(port.Cast<Messaging::Port>());
        return spot;
    };
    const Ptr<Game::Entity> desk = leadsTo("desk", drawer);
    leadsTo("shelf", drawer);
    const Ptr<Game::Entity> bed = leadsTo("bed", chest);
    leadsTo("study_desk", chest, "study");
    _entities->RemoveEntity(leadsTo("gone", chest));
    Util::Guid nowhere;
    nowhere.Generate();

    const struct {
        Util::Guid container;
        bool handled;
        Util::Guid answer;
    } cases[] = {
        {drawer, true, desk->GetGuid(Attr::Guid)},  // two spots lead there: the first asked answers
        {chest, true, bed->GetGuid(Attr::Guid)},    // not the other level's spot nor the removed one
        {nowhere, false, Util::Guid()},
    };
    for (const auto& c : cases) {
        Ptr<GF::FindZoomContainer> query = GF::FindZoomContainer::Create();
        query->container = c.container;
        // All three active spots are asked in every case, even after one has answered: a claim
        // stops later answers, not the round of questions.
        EXPECT_EQ(Send(query.Cast<Messaging::Message>()), (Strings{"desk", "shelf", "bed"}));
        EXPECT_EQ(query->Handled(), c.handled);
        EXPECT_EQ(query->zoomSpot, c.answer);
    }
}

// Spots are walked in the outer loop and names in the inner one. So {"garden", "study_desk"}
// reaches "to_desk" first, as it was made first, and a name given twice highlights its spot twice.
// The query counts as handled once at least one spot was reached.
TEST_F(LevelSpotsTest, MiniGameHighlightsMatchTargetScreensByName) {
    Spot("SwitchSpot", "to_desk", true, "study_desk");
    Spot("SwitchSpot", "to_garden", true, "garden");
    Spot("SwitchSpot", "closed", false, "study_desk");
    const struct {
        Strings names;
        Strings reached;
        bool handled;
    } cases[] = {
        {{}, {}, false},
        {{"cellar"}, {}, false},
        {{"study_desk"}, {"to_desk W2DGameFeature::HighLight"}, true},
        {{"study_desk", "cellar", "study_desk"},
         {"to_desk W2DGameFeature::HighLight", "to_desk W2DGameFeature::HighLight"},
         true},
        {{"garden", "study_desk"}, {"to_desk W2DGameFeature::HighLight", "to_garden W2DGameFeature::HighLight"}, true},
    };
    for (const auto& c : cases) {
        // A new query for each case, so that a handled mark from an earlier case cannot carry
        // over.
        Ptr<GF::HighLightMinigameSwitchSpots> query = GF::HighLightMinigameSwitchSpots::Create();
        for (const std::string& name : c.names) {
            query->screens.Append(name.c_str());
        }
        EXPECT_EQ(Send(query.Cast<Messaging::Message>()), c.reached);
        EXPECT_EQ(query->Handled(), c.handled);
    }
}

// A screen that notes the punishment messages it is handed.
class PunishScreen : public ViewContainer {
public:
    explicit PunishScreen(Strings* log) : _log(log) {}
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(GF::SetPunish::MessageId)) {
            _log->push_back(message.Cast<GF::SetPunish>()->on ? "punish on" : "punish off");
        }
    }

private:
    // Not owned; it points at the fixture's list.
    Strings* _log;
};

class PunishmentTest : public LevelsManagerTest {
protected:
    PunishmentTest() {
        _input->Open();
        _interface->AddView(InterfaceManagerBase::PlayScreen, new PunishScreen(&_punishes));
        // The members, managers included, exist before this body runs, so the load finds input, UI
        // and interface in place.
        Load("hall");
    }
    ~PunishmentTest() override { _input->Close(); }

    // A frame of the given length in which button 0 is released after a
    // press on empty space (or on an entity).
    void Click(double seconds, bool empty = true) {
        // Press and release go into one input frame, so a single manager frame sees the whole
        // click.
        _input->BeginFrame();
        Input::InputEvent event;
        event.SetMouseButton(0);
        event.SetType(Input::InputEvent::MouseButtonDown);
        _input->PutEvent(event);
        event.SetType(Input::InputEvent::MouseButtonUp);
        _input->PutEvent(event);
        // Set by hand, because no scene picking runs here to tell whether the press hit an entity.
        _scene->lastPressEmpty = empty;
        Frame(seconds);
    }
    void Still(double seconds) {
        _input->BeginFrame();
        Frame(seconds);
    }
    // Blocked and Free are not opposites: scene input and UI input must both agree, so a state
    // with only one of them switched fails either check.
    bool Blocked() const { return _scene->IsInputBlocked() && !_ui->IsInputEnabled(); }
    bool Free() const { return !_scene->IsInputBlocked() && _ui->IsInputEnabled(); }

    Ptr<Input::InputServer> _input = Input::InputServer::Create();
    Ptr<W2DInputManager> _scene = W2DInputManager::Create();
    Ptr<UIManager> _ui = UIManager::Create();
    Ptr<CursorManager> _cursor = CursorManager::Create();
    Ptr<InterfaceManagerBase> _interface = InterfaceManagerBase::Create();
    Strings _punishes;
};

TEST_F(PunishmentTest, SixEmptyClicksInAWindowBlockInputForFiveSeconds) {
    for (int i = 0; i < 5; i++) {
        // Steps of 0.25 and 0.125 are exact in binary, so the sums below meet the 5.0 s limit
        // without rounding.
        Click(0.25);
    }
    Click(0.25, false);  // a click on an entity does not count
    EXPECT_FALSE(_levels->IsPunishing());
    Click(0.25);  // the sixth empty click, 1.75 s into the window
    EXPECT_TRUE(_levels->IsPunishing());
    EXPECT_EQ(_punishes, Strings{"punish on"});
    EXPECT_TRUE(Blocked());

    _time->Pause();  // paused time does not end it
    // 400 frames of 1/60 s come to about 6.7 s, longer than the block, so a block timed by
    // unpaused time would end here.
    for (int i = 0; i < 400; i++) {
        Still(1.0 / 60.0);
    }
    EXPECT_TRUE(Blocked());
    _time->Continue();
    Still(4.5);  // 4.75 s with the click's frame
    EXPECT_TRUE(Blocked());
    Still(0.25);  // 5.0 s exactly: not yet over
    EXPECT_TRUE(Blocked());
    Still(0.125);
    EXPECT_TRUE(Free());
    EXPECT_FALSE(_levels->IsPunishing());
    EXPECT_EQ(_punishes, (Strings{"punish on", "punish off"}));
    // A later frame must not announce the end a second time.
    Still(1.0);
    EXPECT_EQ(_punishes.size(), 2u);
}

TEST_F(PunishmentTest, AnOldWindowStartsAgainAndSomeLevelsAreNotWatched) {
    // Eight empty clicks in 0.8 s would be enough on a watched level. "comix_1" and "my_comix"
    // check that the word is found at either end of the name.
    for (const char* level : {"", "menu_final", "credits", "intro", "start_2", "comix_1", "my_comix"}) {
        Load(level);
        for (int i = 0; i < 8; i++) {
            Click(0.1);
        }
        EXPECT_FALSE(_levels->IsPunishing()) << level;
    }
    Load("hall");
    _cursor->SetSceneWithoutMouse(true);  // a window has the mouse
    for (int i = 0; i < 8; i++) {
        Click(0.1);
    }
    EXPECT_FALSE(_levels->IsPunishing());
    _cursor->SetSceneWithoutMouse(false);

    // If the eight clicks made while a window had the mouse had counted, the first of these would
    // already punish.
    for (int i = 0; i < 5; i++) {
        Click(0.1);
    }
    Still(2.0);  // the window is older than 2 s: the next click starts a new one
    // The old window held five clicks, so without a restart the first click here would be the
    // sixth. With one, these are clicks one to five of the new window, and the single click after
    // the loop is the sixth.
    for (int i = 0; i < 5; i++) {
        Click(0.1);
    }
    EXPECT_FALSE(_levels->IsPunishing());
    Click(0.1);
    EXPECT_TRUE(_levels->IsPunishing());
}

} // namespace
