#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/IoSandbox.h"
#include "io/IoTestFiles.h"
#include "io/ZipArchiveExercise.h"
#include "io/ZipTestFiles.h"
#include "support/FileContents.h"

namespace {

// A bounded random run over damaged archives: byte changes in headers and
// data, truncations and absurd sizes. Every mount and read must fail cleanly
// or succeed; the sanitizers catch the rest. The libFuzzer harness in fuzz/
// runs the same exercise for longer.
TEST(ZipArchiveMutationTest, DamagedArchivesNeverCrash) {
    IoTest::Sandbox sandbox;
    const std::string pristinePath = sandbox / "pristine.zip";
    ASSERT_TRUE(IoTest::WriteZip(pristinePath, {
                                                   {"m/a.txt", "deflated deflated deflated deflated"},
                                                   {"m/b.bin", IoTest::PatternBytes(3000), false},
                                                   {"m/dir/", ""},
                                                   {"m/dir/c.txt", IoTest::PatternBytes(5000)},
                                                   {"m\\d\\e.txt", "e"},
                                               }));
    const std::string pristine = TestSupport::ReadFile(pristinePath);
    Ptr<IO::ArchiveFileSystem> fileSystem = IO::ArchiveFileSystem::Create();
    fileSystem->Setup();
    ASSERT_EQ(IoTest::MountAndReadEverything(*fileSystem, sandbox / "pristine"), 5 - 1);  // "m/dir/" is no file

    uint32_t seed = 0x2545f491u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    int skipped = 0;
    testing::internal::CaptureStderr();  // damaged entries are reported with warnings
    for (int round = 0; round < 400; round++) {
        std::string bytes = pristine;
        const uint32_t kind = next() % 4;
        if (kind == 3) {
            bytes.resize(next() % bytes.size());
        } else {
            // Changes cluster where headers are: the end, the start, anywhere.
            const int changes = 1 + static_cast<int>(next() % 4);
            for (int i = 0; i < changes; i++) {
                size_t at = next() % bytes.size();
                if (kind == 0) {
                    at = bytes.size() - 1 - (next() % std::min<size_t>(bytes.size(), 200));
                } else if (kind == 1) {
                    at = next() % std::min<size_t>(bytes.size(), 100);
                }
                bytes[at] = static_cast<char>(next() & 1 ? next() : 0xff);
            }
        }
        ASSERT_TRUE(TestSupport::WriteFile(sandbox / "mutant.zip", bytes));
        if (IoTest::MountAndReadEverything(*fileSystem, sandbox / "mutant") < 0) {
            skipped++;
        }
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileSystem->GetNumArchives(), 0);
    // Most inputs reach the mount; the rest would end the process by design.
    EXPECT_LT(skipped, 200);
}

} // namespace
