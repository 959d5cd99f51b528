#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

#if defined(__SANITIZE_ADDRESS__)

// Blocks nothing points to once it returns; one pointer may linger in a
// register or on the stack, the rest cannot.
__attribute__((noinline)) void LeakBlocksOnPurpose() {
    for (int i = 0; i < 64; ++i) {
        void* volatile block = std::malloc(1032);
        std::memset(block, i, 1032);
    }
}

// The leak check leaves out what the system's libraries keep; a leak of ours
// must still fail the process at its exit, named where it was made.
TEST(SanitizerOptionsTest, OurLeaksAreStillReportedAtExit) {
    EXPECT_EXIT(
        {
            LeakBlocksOnPurpose();
            std::exit(0);
        },
        [](int waitStatus) { return waitStatus != 0; }, "LeakSanitizer: detected memory leaks.*LeakBlocksOnPurpose");
}

#endif

} // namespace
