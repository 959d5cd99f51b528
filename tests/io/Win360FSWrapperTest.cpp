/*
 * Runs the file system wrapper against real files in temporary folders: opening, seeking,
 * truncating, attributes, times, listings and the system folders. The wrapper's functions are
 * static and work either on a path or on a handle from OpenFile, which CloseFile has to release.
 * Failures come in two kinds, and the tests keep them apart. A path that cannot be opened, created
 * or deleted gives a null handle or false, whereas a failed read, write or time query ends the
 * process with exit code 3.
 */
#include "io/Win360FSWrapper.h"

#include <gtest/gtest.h>

#include <string>

#include "io/IoSandbox.h"
#include "platform/SystemFolders.h"
#include "platform/TempFolder.h"
#include "support/FileContents.h"

namespace {

using IO::Stream;
using Util::String;
using Win360::Win360FSWrapper;
using Handle = Win360FSWrapper::Handle;

String S(const std::string& text) {
    return String(text.c_str());
}

// The tests vary path and mode only; the access pattern and the last argument stay fixed.
Handle Open(const std::string& path, Stream::AccessMode mode) {
    return Win360FSWrapper::OpenFile(S(path), mode, Stream::Sequential, 0);
}

// Reads the whole file from any position, since it seeks to the start first, and leaves the handle
// behind the last byte read. The string is cut to the count that Read returns, so a short read
// shows up as a shorter string.
std::string ReadAll(Handle handle) {
    std::string bytes(Win360FSWrapper::GetFileSize(handle), '\0');
    Win360FSWrapper::Seek(handle, 0, 0);
    bytes.resize(Win360FSWrapper::Read(handle, bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
}

TEST(Win360FSWrapperTest, OpenModes) {
    PlatformTest::TempFolder temp;
    const std::string path = temp / "f.txt";

    // Reading a missing file fails without creating it; a directory fails too.
    EXPECT_EQ(Open(path, Stream::ReadAccess), Win360FSWrapper::kNullHandle);
    EXPECT_FALSE(Win360FSWrapper::FileExists(S(path)));
    EXPECT_EQ(Open(temp.Path(), Stream::ReadAccess), Win360FSWrapper::kNullHandle);
    // A mode value that OpenFile does not know gives the null handle instead of falling back to
    // some default mode.
    EXPECT_EQ(Win360FSWrapper::OpenFile(S(path), static_cast<Stream::AccessMode>(7), Stream::Random, 0),
              Win360FSWrapper::kNullHandle);

    // Write creates the file empty.
    Handle h = Open(path, Stream::WriteAccess);
    ASSERT_NE(h, Win360FSWrapper::kNullHandle);
    EXPECT_EQ(Win360FSWrapper::GetFileSize(h), 0u);
    Win360FSWrapper::Write(h, "hello", 5);
    Win360FSWrapper::CloseFile(h);

    // Append starts at the end.
    h = Open(path, Stream::AppendAccess);
    ASSERT_NE(h, Win360FSWrapper::kNullHandle);
    // The five bytes of "hello" are already there, so writing begins at offset 5, which is also
    // the end of the file.
    EXPECT_EQ(Win360FSWrapper::Tell(h), 5u);
    EXPECT_TRUE(Win360FSWrapper::Eof(h));
    Win360FSWrapper::Write(h, " world", 6);
    Win360FSWrapper::CloseFile(h);

    h = Open(path, Stream::ReadAccess);
    ASSERT_NE(h, Win360FSWrapper::kNullHandle);
    EXPECT_EQ(ReadAll(h), "hello world");
    // Origin 2 counts from the end and origin 1 from the current position: in the 11 bytes of
    // "hello world", -5 from the end is 6, and 2 further on is 8.
    Win360FSWrapper::Seek(h, -5, 2);
    EXPECT_EQ(Win360FSWrapper::Tell(h), 6u);
    Win360FSWrapper::Seek(h, 2, 1);
    EXPECT_EQ(Win360FSWrapper::Tell(h), 8u);
    Win360FSWrapper::Seek(h, 3, 9);  // an unknown origin counts as the beginning
    EXPECT_EQ(Win360FSWrapper::Tell(h), 3u);
    EXPECT_FALSE(Win360FSWrapper::Eof(h));
    Win360FSWrapper::CloseFile(h);

    // Append and ReadWrite create a missing file.
    EXPECT_NE(Open(temp / "new1", Stream::AppendAccess), Win360FSWrapper::kNullHandle);
    EXPECT_NE(Open(temp / "new2", Stream::ReadWriteAccess), Win360FSWrapper::kNullHandle);
    EXPECT_TRUE(Win360FSWrapper::FileExists(S(temp / "new1")));
    EXPECT_TRUE(Win360FSWrapper::FileExists(S(temp / "new2")));

    // Write empties an existing file.
    h = Open(path, Stream::WriteAccess);
    Win360FSWrapper::CloseFile(h);
    // Opening and closing without a write is enough to lose the old eleven bytes.
    EXPECT_EQ(TestSupport::ReadFile(path), "");
}

TEST(Win360FSWrapperTest, AWriterExcludesOtherWritersButNotReaders) {
    PlatformTest::TempFolder temp;
    const std::string path = temp / "shared";
    const Handle writer = Open(path, Stream::WriteAccess);
    ASSERT_NE(writer, Win360FSWrapper::kNullHandle);
    // Opened while the writer is still open, so this shows that writing does not shut readers out.
    const Handle reader = Open(path, Stream::ReadAccess);
    EXPECT_NE(reader, Win360FSWrapper::kNullHandle);
    // The second writer is refused at opening, so it cannot empty the file under the first one.
    EXPECT_EQ(Open(path, Stream::WriteAccess), Win360FSWrapper::kNullHandle);
    Win360FSWrapper::CloseFile(reader);
    Win360FSWrapper::CloseFile(writer);
    // Works again because the exclusion ends when the writer's handle is closed.
    const Handle again = Open(path, Stream::WriteAccess);
    EXPECT_NE(again, Win360FSWrapper::kNullHandle);
    Win360FSWrapper::CloseFile(again);
}

TEST(Win360FSWrapperTest, BackslashesAreSeparators) {
    PlatformTest::TempFolder temp;
    ASSERT_TRUE(Win360FSWrapper::CreateDirectory(S(temp / "sub")));
    ASSERT_TRUE(TestSupport::WriteFile(temp / "sub/f", "x"));
    // The folder's own path keeps its forward slashes, so both separators occur in one path.
    EXPECT_TRUE(Win360FSWrapper::FileExists(S(temp.Path() + "\\sub\\f")));
    EXPECT_TRUE(Win360FSWrapper::DirectoryExists(S(temp.Path() + "\\sub")));
}

TEST(Win360FSWrapperTest, TruncateCutsAndExtends) {
    PlatformTest::TempFolder temp;
    const Handle h = Open(temp / "t", Stream::ReadWriteAccess);
    ASSERT_NE(h, Win360FSWrapper::kNullHandle);
    Win360FSWrapper::Write(h, "abcdef", 6);
    // Truncate sets the size in either direction. ReadAll seeks to the start itself, so the
    // position left by the write or by Truncate does not matter here.
    EXPECT_TRUE(Win360FSWrapper::Truncate(h, 3));
    EXPECT_EQ(ReadAll(h), "abc");
    EXPECT_TRUE(Win360FSWrapper::Truncate(h, 5));
    // Growing from 3 to 5 bytes fills the gap with zero bytes; the explicit length keeps them in
    // the expected string.
    EXPECT_EQ(ReadAll(h), std::string("abc\0\0", 5));
    Win360FSWrapper::CloseFile(h);
}

TEST(Win360FSWrapperTest, PathTests) {
    PlatformTest::TempFolder temp;
    const std::string file = temp / "f";
    const std::string dir = temp / "d";
    const std::string missing = temp / "missing";
    ASSERT_TRUE(TestSupport::WriteFile(file, "x"));
    ASSERT_TRUE(Win360FSWrapper::CreateDirectory(S(dir)));

    EXPECT_TRUE(Win360FSWrapper::FileExists(S(file)));
    EXPECT_FALSE(Win360FSWrapper::FileExists(S(dir)));
    EXPECT_FALSE(Win360FSWrapper::FileExists(S(missing)));
    EXPECT_TRUE(Win360FSWrapper::DirectoryExists(S(dir)));
    EXPECT_FALSE(Win360FSWrapper::DirectoryExists(S(file)));
    EXPECT_FALSE(Win360FSWrapper::DirectoryExists(S(missing)));

    // A path that does not exist counts as read-only, so a false result also tells that the file
    // is there.
    EXPECT_TRUE(Win360FSWrapper::IsReadOnly(S(missing)));
    EXPECT_FALSE(Win360FSWrapper::IsReadOnly(S(file)));
    Win360FSWrapper::SetReadOnly(S(file), true);
    EXPECT_TRUE(Win360FSWrapper::IsReadOnly(S(file)));
    // The flag has to be cleared again to show that SetReadOnly works both ways.
    Win360FSWrapper::SetReadOnly(S(file), false);
    EXPECT_FALSE(Win360FSWrapper::IsReadOnly(S(file)));

    // Only the last folder of a path is created; a missing parent makes the call fail.
    EXPECT_FALSE(Win360FSWrapper::CreateDirectory(S(temp / "no/parent")));
    EXPECT_FALSE(Win360FSWrapper::CreateDirectory(S(dir)));  // exists
    ASSERT_TRUE(TestSupport::WriteFile(dir + "/inside", "x"));
    EXPECT_FALSE(Win360FSWrapper::DeleteDirectory(S(dir)));  // not empty
    EXPECT_FALSE(Win360FSWrapper::DeleteFile(S(dir)));
    // The order matters from here on: the folder can be deleted only once the file in it is gone.
    EXPECT_TRUE(Win360FSWrapper::DeleteFile(S(dir + "/inside")));
    EXPECT_TRUE(Win360FSWrapper::DeleteDirectory(S(dir)));
    EXPECT_FALSE(Win360FSWrapper::DirectoryExists(S(dir)));
    EXPECT_FALSE(Win360FSWrapper::DeleteFile(S(missing)));
}

TEST(Win360FSWrapperTest, WriteTimeRoundTripsAndCreationTimeCoversDirectories) {
    PlatformTest::TempFolder temp;
    const std::string file = temp / "f";
    ASSERT_TRUE(TestSupport::WriteFile(file, "x"));
    // 2001-09-09 01:46:40 UTC, a whole second.
    const IO::FileTime when(126444736000000000ULL);
    Win360FSWrapper::SetFileWriteTime(S(file), when);
    EXPECT_EQ(Win360FSWrapper::GetFileWriteTime(S(file)), when);
    // The real time differs from run to run, so the test asks only for a non-zero time, and that a
    // directory can be queried at all.
    EXPECT_GT(Win360FSWrapper::GetFileCreationTime(S(temp.Path())), IO::FileTime(0));
}

TEST(Win360FSWrapperTest, TimeOfAMissingFileIsFatal) {
    const String missing(CORVANE_TEST_DATA "/io/missing");
    // EXPECT_EXIT runs the call in a child process and matches the message as a regular
    // expression, hence the escaped parentheses and the ".*" for the folder.
    EXPECT_EXIT(Win360FSWrapper::GetFileWriteTime(missing), ::testing::ExitedWithCode(3),
                "Win360FSWrapper::GetFileWriteTime\\(\\): failed to open file '.*missing'!");
    EXPECT_EXIT(Win360FSWrapper::GetFileCreationTime(missing), ::testing::ExitedWithCode(3),
                "Win360FSWrapper::GetFileCreationTime\\(\\): failed to open file '.*missing'!");
    // A directory cannot be opened for writing.
    EXPECT_EXIT(Win360FSWrapper::SetFileWriteTime(CORVANE_TEST_DATA "/io", IO::FileTime(1)),
                ::testing::ExitedWithCode(3), "Win360FSWrapper::SetFileWriteTime\\(\\): failed to open file");
}

TEST(Win360FSWrapperTest, ReadAndWriteFailuresAreFatal) {
    char buffer[4];
    // The file is opened inside the statement, so the handle exists only in the child process that
    // ends.
    EXPECT_EXIT(
        {
            const Handle h = Open(CORVANE_TEST_DATA "/io/small.txt", Stream::ReadAccess);
            Win360FSWrapper::Write(h, "x", 1);  // a read-only descriptor
        },
        ::testing::ExitedWithCode(3), "Win360FSWrapper: WriteFile\\(\\) failed!");
    // The sandbox is removed by hand before the read, because the read ends the process and a
    // process exit does not run the destructors of local objects.
    EXPECT_EXIT(
        {
            IoTest::Sandbox sandbox;
            const Handle h = Open(sandbox / "w", Stream::WriteAccess);
            sandbox.RemoveNow();
            Win360FSWrapper::Read(h, buffer, sizeof(buffer));  // a write-only descriptor
        },
        ::testing::ExitedWithCode(3), "Win360FSWrapper: ReadFile\\(\\) failed!");
}

TEST(Win360FSWrapperTest, ListingsWithPatterns) {
    PlatformTest::TempFolder temp;
    // Created out of alphabetical order, with one upper-case extension and one name without a dot,
    // so that sorting, case and "*.*" can be told apart.
    for (const char* name : {"b.xml", "a.XML", "c.txt", "noext"}) {
        ASSERT_TRUE(TestSupport::WriteFile(temp / name, "x"));
    }
    for (const char* name : {"dir1", "dir2.d"}) {
        ASSERT_TRUE(Win360FSWrapper::CreateDirectory(S(temp / name)));
    }
    using Names = Util::Array<String>;
    const String dir = S(temp.Path());
    EXPECT_EQ(Win360FSWrapper::ListFiles(dir, "*"), (Names{"a.XML", "b.xml", "c.txt", "noext"}));
    // "*.*" takes in "noext" too, as on Windows, although that name has no dot.
    EXPECT_EQ(Win360FSWrapper::ListFiles(dir, "*.*"), (Names{"a.XML", "b.xml", "c.txt", "noext"}));
    // Patterns ignore case, so "*.xml" finds "a.XML" as well.
    EXPECT_EQ(Win360FSWrapper::ListFiles(dir, "*.xml"), (Names{"a.XML", "b.xml"}));
    EXPECT_EQ(Win360FSWrapper::ListFiles(dir, "?.txt"), (Names{"c.txt"}));
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(Win360FSWrapper::ListFiles(S(temp / "missing"), "*").IsEmpty());

    const Names dirs = Win360FSWrapper::ListDirectories(dir, "*", 1);
    ASSERT_EQ(dirs.Size(), 2);  // never "." or ".."; both, whatever their times
    // Looked up by name because the order of the directories is not part of what is tested.
    EXPECT_NE(dirs.FindIndex("dir1"), -1);
    EXPECT_NE(dirs.FindIndex("dir2.d"), -1);
    EXPECT_EQ(Win360FSWrapper::ListDirectories(dir, "*.d", 1), (Names{"dir2.d"}));
    EXPECT_TRUE(Win360FSWrapper::ListDirectories(S(temp / "missing"), "*", 1).IsEmpty());
}

TEST(Win360FSWrapperTest, IsDeviceName) {
    struct Case {
        const char* text;
        bool expected;
    };
    // Exactly one letter, in either case, is a device name; ":" shows that length one alone is not
    // enough.
    const Case cases[] = {{"C", true}, {"z", true}, {"1", false}, {"CD", false}, {"", false}, {":", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Win360FSWrapper::IsDeviceName(c.text), c.expected);
    }
}

TEST(Win360FSWrapperTest, SystemFoldersAreFileLocators) {
    // Has to exist before the queries below, as the home and application data folders are expected
    // inside it.
    IoTest::Sandbox sandbox;
    EXPECT_EQ(Win360FSWrapper::GetHomeDirectory(), S("file://" + sandbox.Path()));
    EXPECT_EQ(Win360FSWrapper::GetAppDataDirectory(), S("file://" + sandbox.Path() + "/appdata"));
    EXPECT_TRUE(Win360FSWrapper::DirectoryExists(S(sandbox / "appdata")));  // created if missing
    EXPECT_EQ(Win360FSWrapper::GetTempDirectory(), String("file:///"));
    EXPECT_EQ(Win360FSWrapper::GetBinDirectory(), S("file://" + Platform::SystemFolders::BinFolder()));
    EXPECT_EQ(Win360FSWrapper::GetProgramsDirectory(), S("file://" + Platform::SystemFolders::ProgramsFolder()));
    const std::string documents = Platform::SystemFolders::DocumentsFolder();
    EXPECT_EQ(Win360FSWrapper::GetUserDirectory(), S(documents.empty() ? "file:///" : "file://" + documents));
}

} // namespace
