#include "platform/NamedLock.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/EnvScope.h"
#include "platform/TempFolder.h"

namespace {

using Platform::NamedLock;

TEST(NamedLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    PlatformTest::TempFolder temp;
    PlatformTest::EnvScope runtime("XDG_RUNTIME_DIR", temp.Path().c_str());
    NamedLock first("Corvane_Brisklow");
    NamedLock second("Corvane_Brisklow");
    EXPECT_FALSE(second.IsHeldElsewhere());
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(first.IsHeld());
    EXPECT_FALSE(first.IsHeldElsewhere());  // its own hold does not count
    EXPECT_TRUE(second.IsHeldElsewhere());
    EXPECT_FALSE(second.Acquire());
    first.Release();
    EXPECT_FALSE(second.IsHeldElsewhere());
    EXPECT_TRUE(second.Acquire());
    EXPECT_EQ(second.Path(), temp / "Corvane_Brisklow.lock");
}

TEST(NamedLockTest, NamesCannotLeaveTheLockFolder) {
    PlatformTest::TempFolder temp;
    PlatformTest::EnvScope runtime("XDG_RUNTIME_DIR", temp.Path().c_str());
    struct Case { const char* name; const char* file; };
    const Case cases[] = {
        {"../../etc/passwd", "_._.._etc_passwd.lock"},
        {"Global\\Game", "Global_Game.lock"},
        {".hidden", "_hidden.lock"},
        {"", "_.lock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NamedLock::PathFor(c.name), temp / c.file);
    }
}

TEST(NamedLockTest, WithoutARuntimeFolderTheTempFolderIsPerUser) {
    PlatformTest::EnvScope runtime("XDG_RUNTIME_DIR", nullptr);
    const std::string path = NamedLock::PathFor("Game");
    EXPECT_EQ(path.rfind(Platform::SystemFolders::TempFolder() + "/Game-", 0), 0u);
    EXPECT_EQ(path.substr(path.size() - 5), ".lock");
}

} // namespace
