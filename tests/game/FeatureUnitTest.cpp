/*
 * Checks that a feature unit passes its hooks on to the attached managers in attach order and ties
 * their active state to its own. The managers here write each call into a log shared by the test,
 * so the order across managers can be compared exactly. Both tests activate the unit before
 * attaching, which makes attaching activate the manager at once.
 */
#include "game/FeatureUnit.h"

#include <gtest/gtest.h>

#include "support/ClassRegistration.h"

#include <string>
#include <vector>

namespace {

// A manager that writes "<name>.<hook>" to a shared log.
class RecordingManager : public Game::Manager {
public:
    // The log is borrowed, so it must outlive the manager; the tests declare it before any pointer
    // to a manager.
    RecordingManager(std::vector<std::string>* log, const char* name) : _log(log), _name(name) {}

    // Activation and deactivation go on to the base class, which keeps the state behind IsActive.
    // The remaining hooks only write their entry.
    void OnActivate() override { Note("activate"); Game::Manager::OnActivate(); }
    void OnDeactivate() override { Note("deactivate"); Game::Manager::OnDeactivate(); }
    void OnBeginFrame() override { Note("begin"); }
    void OnFrame() override { Note("frame"); }
    void OnEndFrame() override { Note("end"); }
    void OnLoad() override { Note("load"); }
    void OnSave() override { Note("save"); }
    void OnStart() override { Note("start"); }
    void OnRenderDebug() override { Note("debug"); }

private:
    void Note(const char* hook) { _log->push_back(_name + "." + hook); }

    std::vector<std::string>* _log;
    std::string _name;
};

using Log = std::vector<std::string>;

TEST(FeatureUnitTest, ClassesAreRegistered) {
    TestSupport::ExpectRegistered({"FeatureUnit", "GAFE", "Core::RefCounted"});
    TestSupport::ExpectRegistered({"Game::Manager", "GAMA", "Messaging::Port"});
}

TEST(FeatureUnitTest, ForwardsEveryHookToManagersInAttachOrder) {
    Log log;
    Ptr<FeatureUnit> unit = FeatureUnit::Create();
    unit->OnActivate();
    EXPECT_TRUE(unit->IsActive());
    Ptr<Game::Manager> a = new RecordingManager(&log, "a");
    Ptr<Game::Manager> b = new RecordingManager(&log, "b");
    unit->AttachManager(a);
    unit->AttachManager(b);
    EXPECT_TRUE(a->IsActive());
    unit->OnLoad();
    unit->OnStart();
    unit->OnSave();
    unit->OnBeginFrame();
    unit->OnFrame();
    unit->OnEndFrame();
    unit->OnRenderDebug();
    // Each hook reaches both managers before the next one begins.
    EXPECT_EQ(log, (Log{"a.activate", "b.activate", "a.load", "b.load", "a.start", "b.start", "a.save", "b.save",
                        "a.begin", "b.begin", "a.frame", "b.frame", "a.end", "b.end", "a.debug", "b.debug"}));
}

TEST(FeatureUnitTest, RemoveAndDeactivate) {
    Log log;
    Ptr<FeatureUnit> unit = FeatureUnit::Create();
    unit->OnActivate();
    unit->SetCmdLineArgs(Util::CommandLineArgs("corvane -x 3"));
    Ptr<Game::Manager> a = new RecordingManager(&log, "a");
    Ptr<Game::Manager> b = new RecordingManager(&log, "b");
    Ptr<Game::Manager> stranger = new RecordingManager(&log, "s");
    unit->AttachManager(a);
    unit->AttachManager(b);
    unit->AttachManager(a);  // twice in the list: called twice
    unit->RemoveManager(stranger);  // not attached: nothing happens
    unit->OnFrame();
    EXPECT_EQ(log, (Log{"a.activate", "b.activate", "a.activate", "a.frame", "b.frame", "a.frame"}));

    log.clear();
    // Removal deactivates the manager straight away, so b is absent when the unit itself shuts
    // down.
    unit->RemoveManager(b);
    EXPECT_FALSE(b->IsActive());
    unit->OnDeactivate();
    // The manager a is still listed twice and is therefore deactivated twice.
    EXPECT_EQ(log, (Log{"b.deactivate", "a.deactivate", "a.deactivate"}));
    EXPECT_TRUE(unit->GetManagers().IsEmpty());
    // Deactivation clears the command line along with the list of managers.
    EXPECT_EQ(unit->GetCmdLineArgs().GetNumArgs(), 0);
    EXPECT_FALSE(unit->IsActive());
}

} // namespace
