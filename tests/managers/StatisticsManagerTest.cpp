/*
 * Creates the statistics manager by class name, runs it through its activation, load and frame
 * calls, and checks that the thread's instance exists just as long as the object.
 */
#include "managers/StatisticsManager.h"

#include <gtest/gtest.h>

#include "foundation/core/Factory.h"
#include "support/ClassRegistration.h"

namespace {

TEST(StatisticsManagerTest, IsMadeByClassNameAndIsTheThreadsOneWhileItLives) {
    TestSupport::ExpectRegistered({"StatisticsManager", "STMN", "Game::Manager"});
    EXPECT_FALSE(StatisticsManager::HasInstance());
    {
        // Held in an inner block, so the pointer's release destroys the manager before the final
        // check.
        Ptr<Game::Manager> manager(static_cast<Game::Manager*>(Core::Factory::Instance()->Create("StatisticsManager")));
        ASSERT_TRUE(manager.IsValid());
        EXPECT_EQ(StatisticsManager::Instance(), manager.Get());
        manager->OnActivate();
        EXPECT_TRUE(manager->IsActive());
        manager->OnLoad();
        manager->OnFrame();
        manager->OnDeactivate();
    }
    EXPECT_FALSE(StatisticsManager::HasInstance());
}

} // namespace
