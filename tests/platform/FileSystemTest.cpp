/*
 * Exercises the path-based file operations on real files, with a fresh temporary folder for each
 * test. Touch lays down the input, the calls under test change or inspect it, and ReadFile or a
 * listing confirms what is on disk. Refusals are checked as closely as successes: missing paths,
 * existing targets and the wrong kind of entry must give false, or an empty listing. The
 * creation-order test also paces itself by the kernel clock, since entries born within one tick
 * could not be told apart.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/FileTime.h"
#include "platform/TempFolder.h"
#include "support/FileContents.h"
#include "support/WaitFor.h"

namespace {

using Platform::File;
using Platform::FileSystem;
using Names = std::vector<std::string>;

using TestSupport::ReadFile;

// The assertion returns from this helper only, so after a failed write the calling test is marked
// as failed but still runs on.
void Touch(const std::string& path, const std::string& text = "x") {
    ASSERT_TRUE(TestSupport::WriteFile(path, text)) << path;
}

TEST(FileSystemTest, ExistenceSeparatesFilesFromDirectories) {
    PlatformTest::TempFolder temp;
    const std::string file = temp / "f";
    const std::string missing = temp / "missing";
    Touch(file);
    EXPECT_TRUE(FileSystem::FileExists(file.c_str()));
    EXPECT_FALSE(FileSystem::DirectoryExists(file.c_str()));
    EXPECT_TRUE(FileSystem::DirectoryExists(temp.Path().c_str()));
    EXPECT_FALSE(FileSystem::FileExists(temp.Path().c_str()));
    EXPECT_FALSE(FileSystem::FileExists(missing.c_str()));
    EXPECT_FALSE(FileSystem::DirectoryExists(missing.c_str()));
    EXPECT_FALSE(FileSystem::FileExists(nullptr));
}

TEST(FileSystemTest, IsSameFileFollowsSpellingsAndLinks) {
    PlatformTest::TempFolder temp;
    const std::string file = temp / "f";
    Touch(file);
    Touch(temp / "g");
    // The spelling "d/../f" below resolves only if d exists, because the kernel looks up d before
    // it steps back out.
    ASSERT_TRUE(FileSystem::CreateDirectory((temp / "d").c_str()));
    std::filesystem::create_hard_link(file, temp / "hard");
    std::filesystem::create_symlink(file, temp / "soft");
    EXPECT_TRUE(FileSystem::IsSameFile(file.c_str(), file.c_str()));
    EXPECT_TRUE(FileSystem::IsSameFile(file.c_str(), (temp / "d/../f").c_str()));
    EXPECT_TRUE(FileSystem::IsSameFile(file.c_str(), (temp / "hard").c_str()));
    EXPECT_TRUE(FileSystem::IsSameFile(file.c_str(), (temp / "soft").c_str()));
    EXPECT_FALSE(FileSystem::IsSameFile(file.c_str(), (temp / "g").c_str()));
    // Equal spelling is not enough: with no file behind the path there is nothing to be the same
    // as, so the answer is false.
    EXPECT_FALSE(FileSystem::IsSameFile((temp / "missing").c_str(), (temp / "missing").c_str()));
    EXPECT_FALSE(FileSystem::IsSameFile(file.c_str(), nullptr));
}

TEST(FileSystemTest, ReadOnlyFlag) {
    PlatformTest::TempFolder temp;
    const std::string file = temp / "ro";
    Touch(file);
    EXPECT_FALSE(FileSystem::IsReadOnly(file.c_str()));
    EXPECT_TRUE(FileSystem::SetReadOnly(file.c_str(), true));
    EXPECT_TRUE(FileSystem::IsReadOnly(file.c_str()));
    // Clearing the flag is tested as well as setting it, so a call that ignored its second
    // argument would fail here.
    EXPECT_TRUE(FileSystem::SetReadOnly(file.c_str(), false));
    EXPECT_FALSE(FileSystem::IsReadOnly(file.c_str()));
    EXPECT_TRUE(FileSystem::IsReadOnly((temp / "missing").c_str()));  // unknown counts as read-only
    EXPECT_FALSE(FileSystem::SetReadOnly((temp / "missing").c_str(), true));
}

TEST(FileSystemTest, DirectoriesAreMadeAndRemovedOneLevelAtATime) {
    PlatformTest::TempFolder temp;
    const std::string a = temp / "a";
    const std::string ab = temp / "a/b";
    EXPECT_FALSE(FileSystem::CreateDirectory(ab.c_str()));  // parent missing
    EXPECT_TRUE(FileSystem::CreateDirectory(a.c_str()));
    EXPECT_FALSE(FileSystem::CreateDirectory(a.c_str()));  // exists
    EXPECT_TRUE(FileSystem::CreateDirectory(ab.c_str()));
    EXPECT_FALSE(FileSystem::DeleteDirectory(a.c_str()));  // not empty
    EXPECT_TRUE(FileSystem::DeleteDirectory(ab.c_str()));
    EXPECT_TRUE(FileSystem::DeleteDirectory(a.c_str()));

    // The trailing slash is deliberate: it must neither fail the call nor add a nameless level
    // below z.
    const std::string deep = temp / "x/y/z/";
    EXPECT_TRUE(FileSystem::CreateDirectories(deep.c_str()));
    EXPECT_TRUE(FileSystem::CreateDirectories(deep.c_str()));  // already there: fine
    EXPECT_TRUE(FileSystem::DirectoryExists((temp / "x/y/z").c_str()));
    Touch(temp / "file");
    // A regular file stands where a parent folder is needed, so this must fail and not pass as
    // "already there".
    EXPECT_FALSE(FileSystem::CreateDirectories((temp / "file/sub").c_str()));
}

TEST(FileSystemTest, DeleteRenameAndCopy) {
    PlatformTest::TempFolder temp;
    const std::string a = temp / "a";
    const std::string b = temp / "b";
    const std::string c = temp / "c";
    Touch(a, "alpha");
    Touch(b, "beta");

    // The last argument of RenameFile permits replacing: false refuses an existing target, true
    // overwrites it. CopyFile below takes the opposite sense, where true means fail if the target
    // exists. Mixing up the two would overwrite files.
    EXPECT_FALSE(FileSystem::RenameFile(a.c_str(), b.c_str(), false));  // target exists
    // The refused rename must leave the target's contents as they were, not just return false.
    EXPECT_EQ(ReadFile(b), "beta");
    EXPECT_TRUE(FileSystem::RenameFile(a.c_str(), c.c_str(), false));
    EXPECT_FALSE(FileSystem::FileExists(a.c_str()));
    EXPECT_TRUE(FileSystem::RenameFile(c.c_str(), b.c_str(), true));
    EXPECT_EQ(ReadFile(b), "alpha");

    EXPECT_TRUE(FileSystem::CopyFile(b.c_str(), a.c_str(), true));
    EXPECT_EQ(ReadFile(a), "alpha");
    Touch(c, "gamma");
    // With true, c exists and must keep "gamma"; the same flag let the copy to a through above
    // only because a had been renamed away.
    EXPECT_FALSE(FileSystem::CopyFile(b.c_str(), c.c_str(), true));
    EXPECT_EQ(ReadFile(c), "gamma");
    EXPECT_TRUE(FileSystem::CopyFile(c.c_str(), a.c_str(), false));
    EXPECT_EQ(ReadFile(a), "gamma");
    EXPECT_FALSE(FileSystem::CopyFile((temp / "missing").c_str(), a.c_str(), false));
    // A directory as the source is refused, and the listing below shows that no file named d was
    // left by the attempt.
    EXPECT_FALSE(FileSystem::CopyFile(temp.Path().c_str(), (temp / "d").c_str(), false));
    // No temporary copies are left behind.
    EXPECT_EQ(FileSystem::ListFiles(temp.Path().c_str(), "*"), (Names{"a", "b", "c"}));

    EXPECT_TRUE(FileSystem::DeleteFile(a.c_str()));
    EXPECT_FALSE(FileSystem::DeleteFile(a.c_str()));
    EXPECT_FALSE(FileSystem::DeleteFile(temp.Path().c_str()));  // not a file
}

TEST(FileSystemTest, CopyOfABigFileIsExact) {
    PlatformTest::TempFolder temp;
    // The 307217 bytes are no multiple of a power of two above 1, so a copy made in such blocks
    // ends with a partial one.
    std::string data(300 * 1024 + 17, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        // i * 31 alone repeats every 256 bytes, which would hide swapped blocks. The i / 977 term
        // breaks that: byte 4096 is 4, where byte 0 is 0.
        data[i] = static_cast<char>(i * 31 + i / 977);
    }
    Touch(temp / "big", data);
    ASSERT_TRUE(FileSystem::CopyFile((temp / "big").c_str(), (temp / "copy").c_str(), true));
    EXPECT_EQ(ReadFile(temp / "copy"), data);
}

TEST(FileSystemTest, ModificationTimeIsSetAndReadBack) {
    PlatformTest::TempFolder temp;
    const std::string file = temp / "t";
    Touch(file);
    uint64_t when = 0;
    Platform::SystemTime st;
    st.year = 2009;
    st.month = 3;
    st.day = 7;
    st.hour = 14;
    st.minute = 5;
    st.second = 9;
    // A fraction of a second is set so that the exact comparison below also catches a time cut to
    // whole seconds.
    st.milliseconds = 250;
    ASSERT_TRUE(Platform::FileTime::FromSystemTime(st, when));
    ASSERT_TRUE(FileSystem::SetModificationTime(file.c_str(), when));
    uint64_t back = 0;
    ASSERT_TRUE(FileSystem::ModificationTime(file.c_str(), back));
    EXPECT_EQ(back, when);
    uint64_t created = 0;
    ASSERT_TRUE(FileSystem::CreationTime(file.c_str(), created));
    // The test sets only the modification time, so for creation it can ask no more than that a
    // time is reported.
    EXPECT_GT(created, 0u);
    EXPECT_FALSE(FileSystem::ModificationTime((temp / "missing").c_str(), back));
    EXPECT_FALSE(FileSystem::CreationTime((temp / "missing").c_str(), back));
    EXPECT_FALSE(FileSystem::SetModificationTime((temp / "missing").c_str(), when));
}

TEST(FileSystemTest, ListingsFilterByKindAndPatternAndSortByName) {
    PlatformTest::TempFolder temp;
    for (const char* f : {"b.txt", "a.TXT", "c.dat", "noext", "Z.txt"}) {
        Touch(temp / f);
    }
    // This directory's name matches "*.txt", so it shows that ListFiles filters by kind and not by
    // name alone.
    FileSystem::CreateDirectory((temp / "dir.txt").c_str());
    FileSystem::CreateDirectory((temp / "sub").c_str());

    // Sorting is by byte value, so "Z.txt" comes before "a.TXT": 'Z' is 0x5A and 'a' is 0x61.
    EXPECT_EQ(FileSystem::ListFiles(temp.Path().c_str(), "*"),
              (Names{"Z.txt", "a.TXT", "b.txt", "c.dat", "noext"}));
    // Matching ignores case although sorting does not, so "a.TXT" is included.
    EXPECT_EQ(FileSystem::ListFiles(temp.Path().c_str(), "*.txt"), (Names{"Z.txt", "a.TXT", "b.txt"}));
    // "*.*" takes in "noext" too: the dot in this pattern does not demand one in the name.
    EXPECT_EQ(FileSystem::ListFiles(temp.Path().c_str(), "*.*"),
              (Names{"Z.txt", "a.TXT", "b.txt", "c.dat", "noext"}));
    EXPECT_EQ(FileSystem::ListDirectories(temp.Path().c_str(), "*"), (Names{"dir.txt", "sub"}));
    EXPECT_EQ(FileSystem::ListDirectories((temp.Path() + "/").c_str(), "*.txt"), (Names{"dir.txt"}));
    EXPECT_TRUE(FileSystem::ListFiles((temp / "missing").c_str(), "*").empty());
    EXPECT_TRUE(FileSystem::ListDirectoriesByCreationTime((temp / "missing").c_str(), "*").empty());
}

// Inode times come from the kernel's coarse clock: wait until it has moved past
// a given time, so that the next entry is born strictly later.
bool WaitForCoarseClockPast(uint64_t fileTime) {
    return TestSupport::WaitFor(
        [fileTime] {
            timespec ts;
            clock_gettime(CLOCK_REALTIME_COARSE, &ts);
            // The clock reading is converted to the units of CreationTime so that the two compare
            // directly. The comparison is strict, as an equal time could still be given to the
            // next directory.
            return Platform::FileTime::FromUnix(ts.tv_sec, ts.tv_nsec) > fileTime;
        },
        std::chrono::seconds(5));
}

TEST(FileSystemTest, DirectoriesByCreationTimeOldestFirst) {
    PlatformTest::TempFolder temp;
    // Creation order differs from name order, which would be alpha, mid, zeta, so a listing sorted
    // by name fails.
    for (const char* name : {"zeta", "alpha", "mid"}) {
        const std::string path = temp / name;
        ASSERT_TRUE(FileSystem::CreateDirectory(path.c_str()));
        uint64_t born = 0;
        ASSERT_TRUE(FileSystem::CreationTime(path.c_str(), born));
        ASSERT_TRUE(WaitForCoarseClockPast(born));
    }
    // A plain file, which the directory listing below must leave out.
    Touch(temp / "file");
    EXPECT_EQ(FileSystem::ListDirectoriesByCreationTime(temp.Path().c_str(), "*"),
              (Names{"zeta", "alpha", "mid"}));
    // The filter drops mid but keeps the order by age; by name, alpha would come first.
    EXPECT_EQ(FileSystem::ListDirectoriesByCreationTime(temp.Path().c_str(), "*a"), (Names{"zeta", "alpha"}));
}

} // namespace
