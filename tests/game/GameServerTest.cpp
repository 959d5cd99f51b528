/*
 * Checks how the game server drives its feature units through frames, loading, saving, starting,
 * removal and closing, and which fixed answers the config manager base gives. The server tests
 * attach up to two recording units that append their hooks to one shared log, then compare that
 * log with an expected sequence. Attaching a unit already logs its activation, so a test clears
 * the log between attaching and the calls it wants to observe.
 */
#include "game/GameServer.h"

#include <gtest/gtest.h>

#include "game/ConfigManagerBase.h"
#include "support/ClassRegistration.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A unit that logs "<name>.<hook>"; its frame hook can run an action once.
class RecordingUnit : public FeatureUnit {
public:
    RecordingUnit(Log* log, const char* name) : _log(log), _name(name) {}

    void OnActivate() override { Note("activate"); FeatureUnit::OnActivate(); }
    void OnDeactivate() override { Note("deactivate"); FeatureUnit::OnDeactivate(); }
    void OnStart() override { Note("start"); }
    void OnLoad() override { Note("load"); }
    void OnSave() override { Note("save"); }
    void OnBeginFrame() override { Note("begin"); }
    void OnFrame() override {
        Note("frame");
        if (onFrame) {
            // The action is copied out and the member cleared before the call, so it runs a single
            // time and an action that sets onFrame again for a later frame is not wiped
            // afterwards.
            auto action = onFrame;
            onFrame = nullptr;
            action();
        }
    }
    void OnEndFrame() override { Note("end"); }

    std::function<void()> onFrame;

private:
    void Note(const char* hook) { _log->push_back(_name + "." + hook); }

    // Borrowed, not owned: the log must outlive the unit.
    Log* _log;
    std::string _name;
};

class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = Game::GameServer::Create();
        server->Open();
        a = new RecordingUnit(&log, "a");
        b = new RecordingUnit(&log, "b");
    }

    // Declared first so that it is destroyed last, because the units hold a bare pointer to it.
    Log log;
    Ptr<Game::GameServer> server;
    Ptr<RecordingUnit> a;
    Ptr<RecordingUnit> b;
};

TEST_F(GameServerTest, IsRegisteredSingleton) {
    TestSupport::ExpectRegistered({"Game::GameServer", "GMSV", "Core::RefCounted"});
    EXPECT_EQ(Game::GameServer::Instance(), server.Get());
    EXPECT_TRUE(server->IsOpen());
}

TEST_F(GameServerTest, ThreePassesInAttachOrder) {
    server->AttachGameFeature(a);
    server->AttachGameFeature(b);
    log.clear();
    server->OnFrame();
    // Each hook visits both units before the next hook begins, so a gets its frame call only after
    // b has begun.
    EXPECT_EQ(log, (Log{"a.begin", "b.begin", "a.frame", "b.frame", "a.end", "b.end"}));
    log.clear();
    server->OnLoad();
    server->OnSave();
    EXPECT_EQ(log, (Log{"a.load", "b.load", "a.save", "b.save"}));
}

TEST_F(GameServerTest, UnitAttachedDuringAFrameWaitsForTheNext) {
    server->AttachGameFeature(a);
    a->onFrame = [this] { server->AttachGameFeature(b); };
    log.clear();
    server->OnFrame();
    // The activation of b falls inside a's frame hook, yet b gets neither a frame nor an end call
    // in this round; the next OnFrame includes it from begin onwards.
    EXPECT_EQ(log, (Log{"a.begin", "a.frame", "b.activate", "a.end"}));
    log.clear();
    server->OnFrame();
    EXPECT_EQ(log, (Log{"a.begin", "b.begin", "a.frame", "b.frame", "a.end", "b.end"}));
}

TEST_F(GameServerTest, StartStopAndQuitFlag) {
    EXPECT_TRUE(server->Start());  // no units: only the flag
    EXPECT_TRUE(server->IsStarted());
    server->AttachGameFeature(a);
    server->Stop();
    EXPECT_FALSE(server->IsStarted());
    log.clear();
    server->Start();
    server->Start();
    // Two calls give two entries: Start passes on to the units again even when the server is
    // already started.
    EXPECT_EQ(log, (Log{"a.start", "a.start"}));
    EXPECT_FALSE(server->IsQuitRequested());
    server->SetQuitRequested();
    server->Stop();
    EXPECT_TRUE(server->IsQuitRequested());
}

TEST_F(GameServerTest, RemoveAndCloseDeactivate) {
    server->AttachGameFeature(a);
    server->AttachGameFeature(b);
    EXPECT_TRUE(server->IsFeatureAttached("FeatureUnit"));  // the class name, not the test's
    EXPECT_FALSE(server->IsFeatureAttached("UIFeatureUnit"));
    log.clear();
    server->RemoveGameFeature(a);
    EXPECT_EQ(server->GetGameFeatures().Size(), 1);
    server->Close();
    // Removal has already deactivated a and taken it off the list, so Close reaches b alone and a
    // is logged once.
    EXPECT_EQ(log, (Log{"a.deactivate", "b.deactivate"}));
    EXPECT_TRUE(server->GetGameFeatures().IsEmpty());
    EXPECT_FALSE(server->IsOpen());
}

TEST(ConfigManagerBaseTest, NeutralAnswers) {
    class Config : public ConfigManagerBase {};
    Ptr<ConfigManagerBase> config = new Config();
    EXPECT_FALSE(config->LoadConfig("options"));
    EXPECT_FALSE(config->IsLoaded());
    EXPECT_FALSE(config->HasConfig("options"));
    EXPECT_FALSE(config->HasAttr("options", "volume"));
    // The write has no effect: 3 goes in, but the read below still gives 0.
    config->SetInt("options", "volume", 3, true);
    EXPECT_EQ(config->GetInt("options", "volume"), 0);
    EXPECT_EQ(config->GetString("any", "thing"), Util::String("TODO"));
    EXPECT_TRUE(config->GetBool("any", "thing"));
    EXPECT_EQ(config->GetFloat("any", "thing"), 0.0f);
    EXPECT_EQ(config->GetFloat4("any", "thing"), Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(config->GetConfigRoot(), Util::String("root:export"));
}

} // namespace
