#include "io/ZipArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/Ptr.h"
#include "io/Archive.h"
#include "io/IoSandbox.h"
#include "io/IoTestFiles.h"
#include "io/ZipTestFiles.h"
#include "support/FileContents.h"

namespace {

using IO::Archive;
using IO::URI;
using Util::String;

std::vector<String> AsVector(const Util::Array<String>& names) {
    return std::vector<String>(names.begin(), names.end());
}

// "pack.zip" in the sandbox, mounted under the sandbox path of "pack".
class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<IoTest::ZipEntry> entries = {
            {"pack/a.txt", "deflated text, deflated text, deflated text"},
            {"pack/stored.bin", "stored bytes", false},
            {"pack/tex/b.dds", "b"},
            {"pack/tex/sub/c.dds", "c"},  // "sub" has no entry of its own
            {"pack/tex/z.dds", "z"},
            {"pack/tex/a.dds", "a"},
            {"pack\\win\\d.txt", "d"},
            {"pack/empty/", ""},
            {"pack/late/c.txt", "late"},
            {"pack/late/", ""},  // listed after its file: still one directory
            {"pack/tex/sub2/", ""},
            {"/", ""},  // only separators: nothing to add
        };
        ASSERT_TRUE(IoTest::WriteZip(_sandbox / "pack.zip", entries));
        ASSERT_TRUE(_archive->Setup(URI((_sandbox / "pack").c_str())));
    }

    String Root() const { return String((_sandbox.Path() + "/").c_str()); }

    IoTest::Sandbox _sandbox;
    Ptr<Archive> _archive = Archive::Create();
};

TEST_F(ZipArchiveTest, SetupTakesTheFolderHoldingTheArchiveAsRoot) {
    EXPECT_TRUE(_archive->IsValid());
    EXPECT_EQ(_archive->GetRootPath(), Root());
    EXPECT_EQ(_archive->GetURI().LocalPath(), String((_sandbox / "pack").c_str()));
    _archive->Discard();
    EXPECT_FALSE(_archive->IsValid());
}

TEST_F(ZipArchiveTest, FindsFilesByExactCaseSensitiveNames) {
    struct Case {
        const char* path;
        bool found;
        const char* name;
    };
    const Case cases[] = {
        {"pack/a.txt", true, "a.txt"},
        {"pack/stored.bin", true, "stored.bin"},
        {"pack//tex\\b.dds", true, "b.dds"},  // both separators, runs of them
        {"/pack/tex/sub/c.dds/", true, "c.dds"},
        {"pack/win/d.txt", true, "d.txt"},    // stored with '\' in the archive
        {"pack/late/c.txt", true, "c.txt"},
        {"Pack/a.txt", false, nullptr},
        {"pack/A.txt", false, nullptr},
        {"pack/tex", false, nullptr},         // a directory is not a file
        {"pack/a.tx", false, nullptr},
        {"a.txt", false, nullptr},
        {"pack/missing/a.txt", false, nullptr},
        {"", false, nullptr},
        {"//\\", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const IO::ZipFileEntry* entry = _archive->FindFileEntry(c.path);
        ASSERT_EQ(entry != nullptr, c.found);
        if (entry != nullptr) {
            EXPECT_STREQ(entry->GetName().AsCharPtr(), c.name);
        }
    }
}

TEST_F(ZipArchiveTest, FindsDirectoriesWithOrWithoutEntriesOfTheirOwn) {
    struct Case {
        const char* path;
        bool found;
    };
    const Case cases[] = {
        {"pack", true},
        {"pack/tex/sub", true},  // only implied by a file below it
        {"pack\\tex\\sub\\", true},
        {"pack/empty", true},
        {"pack/tex/sub2", true},
        {"pack/win", true},
        {"pack/a.txt", false},   // a file is not a directory
        {"pack/Tex", false},
        {"", false},             // the archive's root is never a directory
        {"/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(_archive->FindDirEntry(c.path) != nullptr, c.found);
    }
    // The directory entry listed after its file joins the directory the file made.
    EXPECT_EQ(AsVector(_archive->ListDirectories("pack", "l*")), std::vector<String>{"late"});
    EXPECT_EQ(AsVector(_archive->ListFiles("pack/late", "*")), std::vector<String>{"c.txt"});
}

TEST_F(ZipArchiveTest, ListsNamesInCentralDirectoryOrderFilteredByPattern) {
    EXPECT_EQ(AsVector(_archive->ListFiles("pack/tex", "*")), (std::vector<String>{"b.dds", "z.dds", "a.dds"}));
    EXPECT_EQ(AsVector(_archive->ListFiles("pack/tex", "?.dds")), (std::vector<String>{"b.dds", "z.dds", "a.dds"}));
    EXPECT_EQ(AsVector(_archive->ListFiles("pack/tex", "a*")), std::vector<String>{"a.dds"});
    EXPECT_EQ(AsVector(_archive->ListDirectories("pack/tex", "*")), (std::vector<String>{"sub", "sub2"}));
    EXPECT_EQ(AsVector(_archive->ListFiles("pack", "*")), (std::vector<String>{"a.txt", "stored.bin"}));
    EXPECT_EQ(AsVector(_archive->ListDirectories("pack", "*")),
              (std::vector<String>{"tex", "win", "empty", "late"}));
    EXPECT_TRUE(_archive->ListFiles("pack/empty", "*").IsEmpty());
    EXPECT_TRUE(_archive->ListFiles("pack/nothing", "*").IsEmpty());
    EXPECT_TRUE(_archive->ListDirectories("", "*").IsEmpty());
}

TEST_F(ZipArchiveTest, PathsInsideTheArchiveMustBeginWithTheRootExactly) {
    const String root = Root();
    EXPECT_EQ(_archive->ConvertToPathInArchive(root + "pack/a.txt"), String("pack/a.txt"));
    EXPECT_EQ(_archive->ConvertToPathInArchive(root), String(""));
    String otherSeparator = root + "pack/a.txt";
    otherSeparator[0] = '\\';
    EXPECT_EQ(_archive->ConvertToPathInArchive(otherSeparator), String(""));
    String otherCase = root + "pack/a.txt";
    otherCase[1] = static_cast<char>(otherCase[1] ^ 0x20);
    EXPECT_EQ(_archive->ConvertToPathInArchive(otherCase), String(""));
    EXPECT_EQ(_archive->ConvertToPathInArchive("pack/a.txt"), String(""));
}

TEST_F(ZipArchiveTest, ZipUriNamesTheArchiveAndTheEntry) {
    const URI zipUri = _archive->ConvertToZipURI(URI((_sandbox / "pack/tex/b.dds").c_str()));
    EXPECT_EQ(zipUri.Scheme(), String("zip"));
    EXPECT_EQ(zipUri.LocalPath(), _archive->GetURI().LocalPath());
    EXPECT_EQ(zipUri.Query(), String("file=pack/tex/b.dds"));
    const String outside = (_sandbox.Path() + "-other/pack/a.txt").c_str();
    EXPECT_EXIT(
        {
            _sandbox.RemoveNow();  // the dying child never runs its destructors
            _archive->ConvertToZipURI(URI(outside));
        },
        ::testing::ExitedWithCode(3),
                "ZipArchive::ConvertToZipURI\\(\\): file '.*-other/pack/a.txt' doesn't point into this zip archive");
}

TEST_F(ZipArchiveTest, EntriesRecordTheirSizes) {
    const IO::ZipFileEntry* stored = _archive->FindFileEntry("pack/stored.bin");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetUncompressedSize(), 12u);
    EXPECT_EQ(stored->GetCompressedSize(), 12u);
    char buffer[13];
    ASSERT_TRUE(stored->Read(buffer, 12, ""));
    EXPECT_EQ(std::string(buffer, 12), "stored bytes");
    // More asked for than the entry holds: a short read is a failed read.
    EXPECT_FALSE(stored->Read(buffer, 13, ""));
}

TEST(ZipArchiveSetupTest, MissingEmptyGarbageAndLongNames) {
    IoTest::Sandbox sandbox;
    Ptr<Archive> missing = Archive::Create();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(missing->Setup(URI((sandbox / "missing").c_str())));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // an optional archive: no message

    ASSERT_TRUE(TestSupport::WriteFile(sandbox / "garbage.zip", IoTest::PatternBytes(3000)));
    Ptr<Archive> garbage = Archive::Create();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(garbage->Setup(URI((sandbox / "garbage").c_str())));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("garbage.zip' is not a readable zip archive"),
              std::string::npos);

    // An archive without entries. minizip cannot find an end record that
    // starts the file, so this one has bytes before it, as an archive behind a
    // program would.
    ASSERT_TRUE(IoTest::WriteZip(sandbox / "empty.zip", {}));
    ASSERT_TRUE(TestSupport::WriteFile(sandbox / "empty.zip", std::string(30, '\0') + TestSupport::ReadFile(sandbox / "empty.zip")));
    Ptr<Archive> empty = Archive::Create();
    EXPECT_TRUE(empty->Setup(URI((sandbox / "empty").c_str())));
    EXPECT_EQ(empty->FindDirEntry("empty"), nullptr);

    const std::string longest = "long/" + std::string(IO::ZipArchive::kMaxNameLength - 5, 'n');
    const std::string tooLong = "long/" + std::string(IO::ZipArchive::kMaxNameLength - 4, 't');
    ASSERT_TRUE(IoTest::WriteZip(sandbox / "long.zip", {{longest, "fits"}, {tooLong, "refused"}, {"long/x", "x"}}));
    Ptr<Archive> names = Archive::Create();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(names->Setup(URI((sandbox / "long").c_str())));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("entry name of 512 bytes"), std::string::npos);
    EXPECT_NE(names->FindFileEntry(String(longest.c_str())), nullptr);
    EXPECT_EQ(names->FindFileEntry(String(tooLong.c_str())), nullptr);
    EXPECT_NE(names->FindFileEntry("long/x"), nullptr);  // the walk goes on after a refused name
}

// Found by fuzzing: the last central-directory record claims an extra field
// of 64 KB that runs past the end of the file. minizip reads it a byte at a
// time, which once asked the file system four times per byte.
TEST(ZipArchiveSetupTest, ExtraFieldRunningPastTheEndOfTheFile) {
    IoTest::Sandbox sandbox;
    ASSERT_TRUE(IoTest::WriteZip(sandbox / "long-extra.zip", {{"x/a.txt", "first"}, {"x/b.txt", "second"}}));
    std::string bytes = TestSupport::ReadFile(sandbox / "long-extra.zip");
    const size_t last = bytes.rfind(std::string("PK\x01\x02", 4));
    ASSERT_NE(last, std::string::npos);
    bytes[last + 30] = '\xff';  // extra field length, two bytes little-endian
    bytes[last + 31] = '\xff';
    ASSERT_TRUE(TestSupport::WriteFile(sandbox / "long-extra.zip", bytes));

    Ptr<Archive> archive = Archive::Create();
    testing::internal::CaptureStderr();
    const bool mounted = archive->Setup(URI((sandbox / "long-extra").c_str()));
    const std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(mounted) << messages;
    EXPECT_NE(archive->FindFileEntry("x/a.txt"), nullptr);
}

TEST(ZipArchiveSetupTest, DamagedCentralDirectoryIsFatal) {
    // Two entries; the signature of the second central-directory record is spoilt.
    const URI uri(CORVANE_TEST_DATA "/io/zip/broken");
    Ptr<Archive> archive = Archive::Create();
    EXPECT_EXIT(archive->Setup(uri), ::testing::ExitedWithCode(3), "ZipArchive: error in parsing zip file '.*broken'!");
}

} // namespace
