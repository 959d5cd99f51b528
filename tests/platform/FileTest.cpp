/*
 * Tests descriptor-based file access: how each open mode creates, empties and positions a file,
 * which opens may coexist, and how seeking, truncating and time stamps behave. A test opens a
 * descriptor, works through File's static calls and closes it by hand, then often rereads the path
 * to see what reached the disk. File::kInvalid is the result expected of a refused open. Closing
 * matters to the sharing test in particular, because an open descriptor decides whether later
 * opens succeed.
 */
#include "platform/File.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystem.h"
#include "platform/FileTime.h"
#include "platform/TempFolder.h"
#include "support/FileContents.h"

namespace {

using Platform::File;

using TestSupport::ReadFile;
using TestSupport::WriteFile;

TEST(FileTest, OpenModesCreateTruncateAndPosition) {
    PlatformTest::TempFolder temp;
    const std::string path = temp / "a.txt";

    EXPECT_EQ(File::Open(path.c_str(), File::Access::Read, File::Pattern::Random), File::kInvalid);
    EXPECT_FALSE(Platform::FileSystem::FileExists(path.c_str()));  // reading never creates

    ASSERT_TRUE(WriteFile(path, "hello"));
    EXPECT_EQ(ReadFile(path), "hello");

    int fd = File::Open(path.c_str(), File::Access::Append, File::Pattern::Random);
    ASSERT_NE(fd, File::kInvalid);
    EXPECT_EQ(File::Tell(fd), 5);  // append starts at the end
    // Four bytes go in at offset 5, after "hello", which gives the nine of "hello you".
    ASSERT_TRUE(File::Write(fd, " you", 4));
    File::Close(fd);
    EXPECT_EQ(ReadFile(path), "hello you");

    fd = File::Open(path.c_str(), File::Access::ReadWrite, File::Pattern::Random);
    ASSERT_NE(fd, File::kInvalid);
    EXPECT_EQ(File::Tell(fd), 0);
    File::Close(fd);
    EXPECT_EQ(ReadFile(path), "hello you");  // read-write keeps the contents

    ASSERT_TRUE(WriteFile(path, ""));
    EXPECT_EQ(ReadFile(path), "");  // write empties

    const std::string fresh = temp / "fresh.txt";
    fd = File::Open(fresh.c_str(), File::Access::Append, File::Pattern::Random);
    ASSERT_NE(fd, File::kInvalid);  // append creates when missing
    File::Close(fd);
    EXPECT_TRUE(Platform::FileSystem::FileExists(fresh.c_str()));
}

TEST(FileTest, DirectoriesAndOtherNonFilesNeverOpen) {
    PlatformTest::TempFolder temp;
    const File::Access modes[] = {File::Access::Read, File::Access::Write, File::Access::Append,
                                  File::Access::ReadWrite};
    // Write and append can create a missing file, so each mode is tried to show that none of them
    // accepts an existing directory.
    for (File::Access mode : modes) {
        EXPECT_EQ(File::Open(temp.Path().c_str(), mode, File::Pattern::Random), File::kInvalid);
    }
    EXPECT_EQ(File::Open("", File::Access::Read, File::Pattern::Random), File::kInvalid);
    EXPECT_EQ(File::Open(nullptr, File::Access::Read, File::Pattern::Random), File::kInvalid);
    // The value 9 is cast past the enum's named modes; Open must refuse it and not fall back to
    // one of them.
    EXPECT_EQ(File::Open((temp / "x").c_str(), static_cast<File::Access>(9), File::Pattern::Random),
              File::kInvalid);
}

TEST(FileTest, SharingLetsReadersInAndKeepsWritersApart) {
    PlatformTest::TempFolder temp;
    const std::string path = temp / "shared.bin";
    ASSERT_TRUE(WriteFile(path, "original"));

    // Opening for writing empties the file, so "original" is gone before the three bytes of "new"
    // are written.
    int writer = File::Open(path.c_str(), File::Access::Write, File::Pattern::Random);
    ASSERT_NE(writer, File::kInvalid);
    ASSERT_TRUE(File::Write(writer, "new", 3));

    int reader = File::Open(path.c_str(), File::Access::Read, File::Pattern::Random);
    EXPECT_NE(reader, File::kInvalid);  // share read
    File::Close(reader);

    // A refused second writer must not have emptied the file on its way.
    EXPECT_EQ(File::Open(path.c_str(), File::Access::Write, File::Pattern::Random), File::kInvalid);
    EXPECT_EQ(File::Open(path.c_str(), File::Access::ReadWrite, File::Pattern::Random), File::kInvalid);
    EXPECT_EQ(File::Open(path.c_str(), File::Access::Append, File::Pattern::Random), File::kInvalid);
    // Had one of the refused opens truncated the file before finding it taken, this would read
    // back as empty.
    EXPECT_EQ(ReadFile(path), "new");
    File::Close(writer);

    // Read-write opens share with each other but keep a plain writer out.
    int rw1 = File::Open(path.c_str(), File::Access::ReadWrite, File::Pattern::Random);
    // Both descriptors stay open together on purpose: the plain writer below must be refused while
    // they are, and let in after both closes.
    int rw2 = File::Open(path.c_str(), File::Access::ReadWrite, File::Pattern::Random);
    EXPECT_NE(rw1, File::kInvalid);
    EXPECT_NE(rw2, File::kInvalid);
    EXPECT_EQ(File::Open(path.c_str(), File::Access::Write, File::Pattern::Random), File::kInvalid);
    File::Close(rw1);
    File::Close(rw2);
    writer = File::Open(path.c_str(), File::Access::Write, File::Pattern::Random);
    EXPECT_NE(writer, File::kInvalid);  // free again once they closed
    File::Close(writer);
}

TEST(FileTest, SeekTellSizeAndTruncate) {
    PlatformTest::TempFolder temp;
    const std::string path = temp / "s.bin";
    ASSERT_TRUE(WriteFile(path, "0123456789"));
    int fd = File::Open(path.c_str(), File::Access::ReadWrite, File::Pattern::Random);
    ASSERT_NE(fd, File::kInvalid);
    EXPECT_EQ(File::Size(fd), 10);
    // Offsets in the ten-byte file: 4 from the start, then 4 + 2 = 6, then 10 - 3 = 7, which
    // leaves "789" to read.
    EXPECT_EQ(File::Seek(fd, 4, File::Origin::Begin), 4);
    EXPECT_EQ(File::Seek(fd, 2, File::Origin::Current), 6);
    EXPECT_EQ(File::Seek(fd, -3, File::Origin::End), 7);
    char buf[8] = {};
    EXPECT_EQ(File::Read(fd, buf, sizeof(buf)), 3);  // short only at the end
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_EQ(File::Read(fd, buf, sizeof(buf)), 0);
    EXPECT_EQ(File::Seek(fd, -1, File::Origin::Begin), -1);
    // The position is still 10, where the reads ended, and not -1 or 0.
    EXPECT_EQ(File::Tell(fd), 10);  // a failed seek does not move

    // Cutting to 4 and growing to 6 must not bring back the old "45": the two new bytes have to
    // read as zeros.
    EXPECT_TRUE(File::Truncate(fd, 4));
    EXPECT_EQ(File::Size(fd), 4);
    EXPECT_TRUE(File::Truncate(fd, 6));  // growing fills with zeros
    EXPECT_FALSE(File::Truncate(fd, -1));
    EXPECT_TRUE(File::Flush(fd));
    File::Close(fd);
    // The length 6 is passed because a string built from the literal alone would stop at the first
    // zero byte.
    EXPECT_EQ(ReadFile(path), std::string("0123\0\0", 6));
}

TEST(FileTest, ModificationTimeOfAnOpenFileIsRecent) {
    PlatformTest::TempFolder temp;
    const std::string path = temp / "t.bin";
    // Taken before the open, so the file's stamp should fall between this reading and the one
    // after the close.
    const uint64_t before = Platform::FileTime::Now();
    int fd = File::Open(path.c_str(), File::Access::Write, File::Pattern::Random);
    ASSERT_NE(fd, File::kInvalid);
    ASSERT_TRUE(File::Write(fd, "x", 1));
    uint64_t t = 0;
    ASSERT_TRUE(File::ModificationTime(fd, t));
    File::Close(fd);
    // File systems keep coarse times: allow a second of slack.
    EXPECT_GE(t + Platform::FileTime::kTicksPerSecond, before);
    // No slack is given on this side: a coarse time may lag behind the clock but must not run
    // ahead of it.
    EXPECT_LE(t, Platform::FileTime::Now());
}

} // namespace
