/*
 * Runs FileStream against real files in a temporary folder: opening in the different access modes,
 * reading, writing, mapping, truncating and sharing a file between streams. MakeStream prepares a
 * closed stream, so that a test can decide when Open happens and what it should answer. Results
 * are checked from outside the stream too, by reading the file back separately. The last test lets
 * a write fail in a child process and looks at what is left on disk.
 */
#include "io/FileStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/core/Ptr.h"
#include "io/IoTestFiles.h"
#include "platform/FileSystem.h"
#include "platform/TempFolder.h"
#include "support/FailingDisks.h"
#include "support/FileContents.h"

namespace {

using IO::FileStream;
using IO::Stream;

// Returns the stream still closed. URI and access mode are set first because Open depends on both.
Ptr<FileStream> MakeStream(const std::string& path, Stream::AccessMode mode) {
    Ptr<FileStream> stream = FileStream::Create();
    stream->SetURI(IO::URI(path.c_str()));
    stream->SetAccessMode(mode);
    return stream;
}

TEST(FileStreamTest, MissingFileDoesNotOpenForReading) {
    PlatformTest::TempFolder temp;
    Ptr<FileStream> stream = MakeStream(temp / "missing", Stream::ReadAccess);
    EXPECT_FALSE(stream->Open());
    EXPECT_FALSE(stream->IsOpen());
    // A failed open for reading must not leave an empty file behind.
    EXPECT_FALSE(Platform::FileSystem::FileExists((temp / "missing").c_str()));
}

TEST(FileStreamTest, WriteThenReadAndAppend) {
    PlatformTest::TempFolder temp;
    const std::string path = temp / "f.bin";
    {
        Ptr<FileStream> stream = MakeStream(path, Stream::WriteAccess);
        ASSERT_TRUE(stream->Open());
        stream->Write("hello", 5);
        // A write of zero bytes leaves the position at 5 and adds nothing to the file.
        stream->Write("ignored", 0);
        EXPECT_EQ(stream->GetPosition(), 5);
        stream->Close();
    }
    {
        Ptr<FileStream> stream = MakeStream(path, Stream::AppendAccess);
        ASSERT_TRUE(stream->Open());
        stream->Write(", world", 7);
        // The destructor closes an open stream.
    }
    EXPECT_EQ(TestSupport::ReadFile(path), "hello, world");

    Ptr<FileStream> stream = MakeStream(path, Stream::ReadAccess);
    ASSERT_TRUE(stream->Open());
    EXPECT_EQ(stream->GetSize(), 12);
    char buffer[32] = {};
    EXPECT_EQ(stream->Read(buffer, 5), 5);
    EXPECT_FALSE(stream->Eof());
    // The file has 12 bytes, so this moves to position 7. The next read asks for 32 bytes and gets
    // the 5 that are left.
    stream->Seek(-5, Stream::End);
    EXPECT_EQ(stream->Read(buffer, sizeof(buffer)), 5);  // short only at the end
    EXPECT_EQ(std::string(buffer, 5), "world");
    EXPECT_TRUE(stream->Eof());
    // Reading again at the end gives 0 and no error.
    EXPECT_EQ(stream->Read(buffer, sizeof(buffer)), 0);
}

TEST(FileStreamTest, MapReadsTheWholeFile) {
    PlatformTest::TempFolder temp;
    const std::string path = temp / "m";
    const std::string bytes = IoTest::PatternBytes(100000);
    ASSERT_TRUE(TestSupport::WriteFile(path, bytes));
    Ptr<FileStream> stream = MakeStream(path, Stream::ReadAccess);
    ASSERT_TRUE(stream->Open());
    // Moves off the start on purpose: Map must deliver the file from its first byte whatever the
    // position was, and it leaves the position at the end.
    stream->Seek(10, Stream::Begin);
    const void* content = stream->Map();
    EXPECT_TRUE(stream->IsMapped());
    EXPECT_EQ(std::memcmp(content, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(stream->GetPosition(), 100000);
    stream->Unmap();
    EXPECT_FALSE(stream->IsMapped());
    // This mapping is left in place so that Close has something to unmap.
    stream->Map();
    stream->Close();  // unmaps
    EXPECT_FALSE(stream->IsMapped());
}

TEST(FileStreamTest, ReopenByModeAndTruncate) {
    PlatformTest::TempFolder temp;
    const std::string path = temp / "r";
    ASSERT_TRUE(TestSupport::WriteFile(path, "abcdef"));
    Ptr<FileStream> stream = MakeStream(path, Stream::ReadWriteAccess);
    ASSERT_TRUE(stream->Open());
    EXPECT_EQ(stream->GetPosition(), 0);
    // "abcdef" becomes "abXYef" and then, cut to five bytes, "abXYe". ReadWriteAccess keeps what
    // the file held, unlike WriteAccess further down.
    stream->Seek(2, Stream::Begin);
    stream->Write("XY", 2);
    EXPECT_TRUE(stream->Truncate(5));
    EXPECT_EQ(stream->GetSize(), 5);
    // A second Open without Close reopens cleanly: the earlier handle and its
    // lock are gone, so a writer can get in afterwards.
    ASSERT_TRUE(stream->Open());
    stream->Close();
    EXPECT_EQ(TestSupport::ReadFile(path), "abXYe");

    stream->SetAccessMode(Stream::WriteAccess);
    ASSERT_TRUE(stream->Open());  // WriteAccess empties the file
    EXPECT_EQ(stream->GetSize(), 0);
    Ptr<FileStream> second = MakeStream(path, Stream::WriteAccess);
    // The first stream is still open for writing here, and that is what makes this Open fail.
    EXPECT_FALSE(second->Open());  // one writer at a time
}

TEST(FileStreamTest, EofFollowsChangesByOtherWriters) {
    PlatformTest::TempFolder temp;
    const std::string path = temp / "shared";
    ASSERT_TRUE(TestSupport::WriteFile(path, "0123456789"));
    Ptr<FileStream> reader = MakeStream(path, Stream::ReadAccess);
    ASSERT_TRUE(reader->Open());
    char buffer[16];
    // Reads exactly the ten bytes present. Eof is already true then, without a further read that
    // comes back empty.
    EXPECT_EQ(reader->Read(buffer, 10), 10);
    EXPECT_TRUE(reader->Eof());

    {
        // An open reader does not keep an appender out. The scope closes the appender, so its
        // bytes are in the file before the reader looks again.
        Ptr<FileStream> appender = MakeStream(path, Stream::AppendAccess);
        ASSERT_TRUE(appender->Open());
        appender->Write("abc", 3);
    }
    // Eof has to go by the file's present size; a size remembered from Open would still say 10 and
    // hide the three new bytes.
    EXPECT_FALSE(reader->Eof());  // the file grew
    EXPECT_EQ(reader->Read(buffer, 16), 3);
    EXPECT_TRUE(reader->Eof());

    // Emptied behind the reader's back: one short read, then the end shows.
    reader->Seek(0, Stream::Begin);
    ASSERT_TRUE(TestSupport::WriteFile(path, ""));
    EXPECT_EQ(reader->Read(buffer, 16), 0);
    EXPECT_TRUE(reader->Eof());
}

// A full disk or the file-size limit: the process ends naming the file and
// the system's reason. A file written under a name of its own goes, so that
// no torn file stays; any other stays as it is.
TEST(FileStreamTest, WriteTheSystemRefusesIsFatalNamingFileAndReason) {
    TestSupport::ForkingDeathTests forking;
    // kept says whether the file should exist after the failed write. Only the first case asks for
    // removal. The others check that a file opened without that request stays, in either mode.
    struct Case {
        Stream::AccessMode mode;
        bool removeWhenWriteFails;
        bool kept;
    };
    for (const Case c : {Case{Stream::WriteAccess, true, false}, Case{Stream::WriteAccess, false, true},
                         Case{Stream::ReadWriteAccess, false, true}}) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.removeWhenWriteFails);
        PlatformTest::TempFolder temp;
        const std::string path = temp / "save.tmp";
        // The file exists beforehand in each case, and each case has a folder of its own, so one
        // outcome cannot affect the next.
        ASSERT_TRUE(TestSupport::WriteFile(path, "old"));
        // The size limit is set inside the child process and does not touch the test program. One
        // block of 8192 bytes is certain to pass the limit of 4096.
        EXPECT_EXIT(
            {
                TestSupport::LimitFileSize(4096);
                Ptr<FileStream> stream = MakeStream(path, c.mode);
                stream->SetRemoveWhenWriteFails(c.removeWhenWriteFails);
                if (!stream->Open()) {
                    // Exit codes 1 and 2 stand for an Open that failed and a Write that returned.
                    // Both differ from the expected 3, so neither can pass for the fatal error.
                    _exit(1);
                }
                const std::string block(8192, 'x');
                stream->Write(block.data(), static_cast<int32_t>(block.size()));
                _exit(2);
            },
            ::testing::ExitedWithCode(3), "IO::FileStream::Write\\(\\): WriteFile\\(\\) failed on '.*/save.tmp': File too large");
        // Runs in the parent after the child has ended, so it sees what the failing write left
        // behind.
        EXPECT_EQ(Platform::FileSystem::FileExists(path.c_str()), c.kept);
    }
}

} // namespace
