/*
 * Checks that a named lock has one holder at a time, within a process and across processes, and
 * that its file name stays inside the chosen folder. Locks without a folder argument live under
 * XDG_RUNTIME_DIR, so tests point that at a temporary folder; a folder argument overrides it.
 * TryAcquire tells a lock held elsewhere from one that cannot be made.
 */
#include "platform/NamedLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/EnvScope.h"
#include "platform/Pipe.h"
#include "platform/TempFolder.h"

namespace {

using Platform::NamedLock;

TEST(NamedLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    PlatformTest::TempFolder temp;
    PlatformTest::EnvScope runtime("XDG_RUNTIME_DIR", temp.Path().c_str());
    NamedLock first("Corvane_Brisklow");
    NamedLock second("Corvane_Brisklow");
    // Constructing the objects takes nothing; only TryAcquire does, so the order of these calls
    // decides who holds the lock.
    ASSERT_EQ(first.TryAcquire(), NamedLock::Outcome::Taken);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(second.TryAcquire(), NamedLock::Outcome::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_EQ(second.TryAcquire(), NamedLock::Outcome::Taken);
    EXPECT_EQ(second.Path(), temp / "Corvane_Brisklow.lock");
}

// A lock on a folder of files is one holder at a time across processes,
// whatever runtime folder each has, until the holder ends, even by kill -9.
TEST(NamedLockTest, AFolderLockHasOneHolderWhateverTheRuntimeFolder) {
    PlatformTest::TempFolder temp;
    const std::string folder = temp / "data/Quellant/Corvane";
    // Made before the fork so that both processes share it.
    PlatformTest::Pipe ready;
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        setenv("XDG_RUNTIME_DIR", (temp / "elsewhere").c_str(), 1);
        NamedLock lock("Corvane_Brisklow", folder);
        const char taken = lock.TryAcquire() == NamedLock::Outcome::Taken ? 'y' : 'n';
        // The byte is sent only after the attempt to lock, so the parent's read waits until the
        // child's outcome is settled.
        if (write(ready.fds[1], &taken, 1) != 1) {
            _exit(1);
        }
        // Keeps the lock held until the parent's SIGKILL, so no destructor or Release can be what
        // frees it.
        pause();
        _exit(0);
    }
    char taken = 0;
    ASSERT_EQ(read(ready.fds[0], &taken, 1), 1);
    EXPECT_EQ(taken, 'y');
    EXPECT_EQ(NamedLock::PathFor("Corvane_Brisklow", folder), folder + "/Corvane_Brisklow.lock");

    PlatformTest::EnvScope runtime("XDG_RUNTIME_DIR", temp.Path().c_str());
    NamedLock lock("Corvane_Brisklow", folder);
    EXPECT_EQ(lock.TryAcquire(), NamedLock::Outcome::HeldElsewhere);
    EXPECT_FALSE(lock.IsHeld());
    kill(holder, SIGKILL);
    int status = 0;
    // Waiting comes before the retry because kill returns before the child has necessarily ended
    // and let go of the lock.
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_EQ(lock.TryAcquire(), NamedLock::Outcome::Taken);
    // Two holders of one process are two holders too.
    NamedLock second("Corvane_Brisklow", folder);
    EXPECT_EQ(second.TryAcquire(), NamedLock::Outcome::HeldElsewhere);
}

// A lock file that cannot be made is no sign of another holder.
TEST(NamedLockTest, ALockThatCannotBeMadeIsUnavailable) {
    PlatformTest::TempFolder temp;
    ASSERT_TRUE(Platform::FileSystem::CreateDirectories(temp.Path().c_str()));
    // A regular file takes the place of a parent folder, so "file/below" cannot be created.
    FILE* file = std::fopen((temp / "file").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    NamedLock lock("Corvane_Brisklow", temp / "file/below");
    EXPECT_EQ(lock.TryAcquire(), NamedLock::Outcome::Unavailable);
    EXPECT_FALSE(lock.IsHeld());
}

TEST(NamedLockTest, NamesCannotLeaveTheLockFolder) {
    PlatformTest::TempFolder temp;
    PlatformTest::EnvScope runtime("XDG_RUNTIME_DIR", temp.Path().c_str());
    struct Case { const char* name; const char* file; };
    // Slashes and backslashes turn into '_', as does a leading dot, while later dots stay:
    // "../../etc" becomes "_._.._etc". An empty name becomes "_".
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
    // rfind with position 0 can match only at the start, so this is a prefix test; what follows
    // "Game-" is left open.
    EXPECT_EQ(path.rfind(Platform::SystemFolders::TempFolder() + "/Game-", 0), 0u);
    EXPECT_EQ(path.substr(path.size() - 5), ".lock");
}

} // namespace
