#include "views/InterfaceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/InterfaceSeams.h"
#include "managers/GameMessages.h"
#include "support/ClassRegistration.h"
#include "views/BaseLoadingView.h"

namespace {

using Log = std::vector<std::string>;

// A screen that logs the class of every message it is handed.
class RecordingView : public ViewContainer {
public:
    RecordingView(Log* log, const char* name) : _log(log), _name(name) {}
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        _log->push_back(_name + " " + message->GetClassName().AsCharPtr());
    }

private:
    Log* _log;
    std::string _name;
};

class InterfaceManagerTest : public ::testing::Test {
protected:
    ~InterfaceManagerTest() override {
        if (_manager->IsActive()) {
            _manager->OnDeactivate();
        }
    }

    Ptr<InterfaceManager> _manager = InterfaceManager::Create();
};

TEST_F(InterfaceManagerTest, ClassesAndSingletonSlots) {
    TestSupport::ExpectRegistered({"InterfaceManagerBase", "INMB", "Game::Manager"});
    TestSupport::ExpectRegistered({"CorvaneInterfaceManager", "CINM", "InterfaceManagerBase"});
    TestSupport::ExpectRegistered({"InterfaceManager", "IFMA", "CorvaneInterfaceManager"});
    TestSupport::ExpectRegistered({"BaseLoadingView", "BLDV", "ViewContainer"});
    TestSupport::ExpectRegistered({"ViewContainer", "VICO", "ViewManager"});
    EXPECT_EQ(InterfaceManager::Instance(), _manager.Get());
    EXPECT_EQ(InterfaceManagerBase::Instance(), _manager.Get());
    EXPECT_FALSE(_manager->IsCheatMode());
}

TEST_F(InterfaceManagerTest, TheLoadScreenIsUpFromLoadToCleanThroughTheSeam) {
    EXPECT_FALSE(static_cast<bool>(Game::Interface().showLoadScreen));
    _manager->OnActivate();
    ASSERT_TRUE(_manager->HasView(InterfaceManagerBase::kLoadingInterface));
    const Game::InterfaceSeams& seams = Game::Interface();
    ASSERT_TRUE(static_cast<bool>(seams.showLoadScreen));
    EXPECT_FALSE(seams.isLoadScreenActive());
    EXPECT_TRUE(seams.isReadyForLevelSwitch());

    seams.showLoadScreen("Load", "hall");
    EXPECT_TRUE(_manager->IsLoadScreenActive());
    EXPECT_TRUE(seams.isLoadScreenActive());
    EXPECT_TRUE(seams.isReadyForLevelSwitch());
    seams.showLoadScreen("Other", "hall");
    EXPECT_TRUE(_manager->IsLoadScreenActive());
    seams.showLoadScreen("Clean", "hall");
    EXPECT_FALSE(_manager->IsLoadScreenActive());

    _manager->OnDeactivate();
    EXPECT_FALSE(static_cast<bool>(Game::Interface().showLoadScreen));
    EXPECT_FALSE(_manager->IsLoadScreenActive());
}

TEST_F(InterfaceManagerTest, MessagesGoToEveryScreenInTypeOrder) {
    Log log;
    _manager->AddView(18, new RecordingView(&log, "survey"));
    _manager->AddView(1, new RecordingView(&log, "play"));
    _manager->OnActivate();
    _manager->HandleMessage(W2DGameFeature::SetTask::Create());
    EXPECT_EQ(log, (Log{"play W2DGameFeature::SetTask", "survey W2DGameFeature::SetTask"}));
}

} // namespace
