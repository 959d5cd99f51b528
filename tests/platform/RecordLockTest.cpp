#include "platform/RecordLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/TempFolder.h"

namespace {

using Platform::RecordLock;

// Whether a child process finds the range locked: a process never sees its
// own locks as held elsewhere when the kernel has only the process's.
bool IsHeldForAnotherProcess(const std::string& path, int64_t start, int64_t length) {
    const pid_t child = fork();
    if (child == 0) {
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        _exit(fd >= 0 && RecordLock::IsHeldElsewhere(fd, start, length) ? 1 : 0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// The locks belong to the descriptor's open file: a second descriptor of the
// process is one more holder, and closing it, even past CloseDescriptor, keeps
// the first one's locks. With the process's own locks the second took the
// range too, and its close dropped both.
TEST(RecordLockTest, ALockIsHeldByItsDescriptorNotByTheProcess) {
    PlatformTest::TempFolder temp;
    const std::string path = temp / "world.db4";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    const int lockFd = RecordLock::Open(path.c_str());
    ASSERT_NE(lockFd, RecordLock::kInvalid);
    ASSERT_TRUE(RecordLock::Set(lockFd, 100, 1, RecordLock::Kind::Write));
    EXPECT_FALSE(RecordLock::IsHeldElsewhere(lockFd, 100, 1));  // its own

    const int other = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_TRUE(RecordLock::IsHeldElsewhere(other, 100, 1));
    EXPECT_FALSE(RecordLock::Set(other, 100, 1, RecordLock::Kind::Read));
    EXPECT_TRUE(RecordLock::Set(other, 200, 1, RecordLock::Kind::Write));  // a range nobody holds
    close(other);

    EXPECT_TRUE(IsHeldForAnotherProcess(path, 100, 1));
    EXPECT_FALSE(IsHeldForAnotherProcess(path, 200, 1));  // went with its descriptor
    RecordLock::Close(lockFd);
    EXPECT_FALSE(IsHeldForAnotherProcess(path, 100, 1));
}

} // namespace
