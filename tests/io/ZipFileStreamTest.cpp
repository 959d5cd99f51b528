/*
 * Checks how a zip entry is read as a stream: a URI names the archive by its path and the entry by
 * its query, and an opened stream holds the inflated bytes to be read, sought or mapped. The
 * fixture writes one archive of good, damaged and encrypted entries and mounts it first, because a
 * stream finds its entry among the mounted archives. The tests then open entries by query string.
 * Failures are told apart by stderr: silence for what no archive holds, a warning for an entry
 * that is there but cannot be read.
 */
#include "io/ZipFileStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/Ptr.h"
#include "io/Archive.h"
#include "io/ArchiveFileSystem.h"
#include "io/IoSandbox.h"
#include "io/IoTestFiles.h"
#include "io/ZipTestFiles.h"

namespace {

using IO::Stream;
using IO::URI;
using IO::ZipFileStream;
using Util::String;

// Twenty bytes; the seek cases and the expected warnings further down count on that length.
const std::string kText = "0123456789abcdefghij";

// "pack.zip" mounted on a file system of its own.
class ZipFileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        _fileSystem->Setup();
        std::vector<IoTest::ZipEntry> entries = {
            {"pack/text.txt", kText},
            {"pack/stored.txt", kText, false},
            {"pack/empty.txt", ""},
            {"pack/big.bin", IoTest::PatternBytes(300000)},
            IoTest::BadCrcEntry("pack/badcrc.txt", kText),
            IoTest::StatedSizeEntry("pack/short.txt", kText, kText.size() + 4),
            IoTest::StatedSizeEntry("pack/huge.txt", kText, 0x80000010ull),       // beyond 32-bit signed
            IoTest::StatedSizeEntry("pack/absurd.txt", kText, 0x7ffffff0ull),     // 2 GiB from 20 bytes
        };
        // The password is set by name because it comes after the deflate flag in ZipEntry, which
        // keeps its default here.
        IoTest::ZipEntry secret{"pack/secret.txt", kText};
        secret.password = "opensesame";
        entries.push_back(secret);
        ASSERT_TRUE(IoTest::WriteZip(_sandbox / "pack.zip", entries));
        ASSERT_TRUE(_fileSystem->Mount(URI((_sandbox / "pack").c_str())).IsValid());
    }

    // The path leaves out ".zip", just as the Mount in SetUp does, so that both name the same
    // archive. The query is passed on as it stands, for example "file=pack/text.txt&pwd=wrong".
    URI ZipUri(const std::string& query) const {
        URI uri((_sandbox / "pack").c_str());
        uri.SetScheme("zip");
        uri.SetQuery(query.c_str());
        return uri;
    }
    // Hands the stream back even when opening failed, with the result in opened, so that a test
    // can also check the state a failed Open leaves behind.
    Ptr<ZipFileStream> Open(const std::string& query, bool* opened) const {
        Ptr<ZipFileStream> stream = ZipFileStream::Create();
        stream->SetURI(ZipUri(query));
        *opened = stream->Open();
        return stream;
    }
    // Expects the stream at position 0: the read asks for the full size, so from anywhere later it
    // would come up short and fail the check. For an empty entry both sides are 0.
    std::string ReadAll(const Ptr<ZipFileStream>& stream) const {
        std::string bytes(static_cast<size_t>(stream->GetSize()), '\0');
        EXPECT_EQ(stream->Read(bytes.data(), stream->GetSize()), stream->GetSize());
        return bytes;
    }

    IoTest::Sandbox _sandbox;
    // Declared after the sandbox and so destroyed before it: the file system goes first, then the
    // folder its archive lies in.
    Ptr<IO::ArchiveFileSystem> _fileSystem = IO::ArchiveFileSystem::Create();
};

TEST_F(ZipFileStreamTest, OpenInflatesTheWholeEntry) {
    struct Case {
        const char* query;
        std::string expected;
    };
    // Deflated and stored entries must look alike to the reader, and a backslash in the query must
    // find the entry named with a slash. The 300000 bytes make an entry far larger than the text
    // ones.
    const Case cases[] = {
        {"file=pack/text.txt", kText},
        {"file=pack/stored.txt", kText},
        {"file=pack\\text.txt", kText},
        {"file=pack/big.bin", IoTest::PatternBytes(300000)},
        {"file=pack/empty.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        bool opened = false;
        Ptr<ZipFileStream> stream = Open(c.query, &opened);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(stream->IsOpen());
        EXPECT_EQ(stream->GetSize(), static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(stream->GetPosition(), 0);
        // An empty entry is at its end from the start, since position 0 is already its size; the
        // others get there after ReadAll.
        EXPECT_EQ(stream->Eof(), c.expected.empty());
        EXPECT_EQ(ReadAll(stream), c.expected);
        EXPECT_TRUE(stream->Eof());
    }
}

TEST_F(ZipFileStreamTest, CapabilitiesAndWriteAccess) {
    Ptr<ZipFileStream> stream = ZipFileStream::Create();
    EXPECT_TRUE(stream->CanRead());
    EXPECT_FALSE(stream->CanWrite());
    EXPECT_TRUE(stream->CanSeek());
    EXPECT_TRUE(stream->CanBeMapped());
    stream->SetURI(ZipUri("file=pack/text.txt"));
    // The URI names a readable entry, so the access mode alone is what makes each Open fail.
    for (Stream::AccessMode mode : {Stream::WriteAccess, Stream::AppendAccess, Stream::ReadWriteAccess}) {
        stream->SetAccessMode(mode);
        EXPECT_FALSE(stream->Open());
        EXPECT_FALSE(stream->IsOpen());
    }
}

TEST_F(ZipFileStreamTest, ReadsAndSeeksStayInsideTheEntry) {
    bool opened = false;
    Ptr<ZipFileStream> stream = Open("file=pack/text.txt", &opened);
    ASSERT_TRUE(opened);
    const int32_t size = stream->GetSize();
    char buffer[64];

    // From position 18 of 20 a read of 10 gets the last 2 bytes. At the end, reads give 0, and a
    // negative count gives 0 as well instead of being taken as a huge size.
    stream->Seek(size - 2, Stream::Begin);
    EXPECT_EQ(stream->Read(buffer, 10), 2);
    EXPECT_EQ(std::string(buffer, 2), "ij");
    EXPECT_TRUE(stream->Eof());
    EXPECT_EQ(stream->Read(buffer, 10), 0);
    EXPECT_EQ(stream->Read(buffer, -5), 0);

    struct Case {
        int32_t start;
        int32_t offset;
        Stream::SeekOrigin origin;
        int32_t expected;
    };
    // Targets outside the entry are clamped to 0 or the size: 10 - 100 gives 0, and 20 + 5 gives
    // 20. In the last two cases 5 + INT32_MAX does not fit 32 bits, and 20 + INT32_MIN is far
    // below zero.
    const Case cases[] = {
        {10, -100, Stream::Current, 0},
        {0, 5, Stream::End, size},
        {0, -3, Stream::End, size - 3},
        {4, 3, Stream::Current, 7},
        {0, size + 1, Stream::Begin, size},
        {0, -1, Stream::Begin, 0},
        {5, INT32_MAX, Stream::Current, size},  // no overflow before the clamp
        {5, INT32_MIN, Stream::End, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.offset << " " << c.origin);
        // Puts the stream at a known position first, because the cases relative to Current depend
        // on it.
        stream->Seek(c.start, Stream::Begin);
        stream->Seek(c.offset, c.origin);
        EXPECT_EQ(stream->GetPosition(), c.expected);
    }
}

TEST_F(ZipFileStreamTest, MapGivesTheBufferUntilClose) {
    bool opened = false;
    Ptr<ZipFileStream> stream = Open("file=pack/text.txt", &opened);
    ASSERT_TRUE(opened);
    const char* mapped = static_cast<const char*>(stream->Map());
    EXPECT_TRUE(stream->IsMapped());
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::string(mapped, kText.size()), kText);
    stream->Unmap();
    EXPECT_FALSE(stream->IsMapped());
    // Mapped again and left so, to show that Close ends a mapping by itself and also resets size
    // and position.
    stream->Map();
    stream->Close();
    EXPECT_FALSE(stream->IsMapped());
    EXPECT_EQ(stream->GetSize(), 0);
    EXPECT_EQ(stream->GetPosition(), 0);
    // Opened again, and twice without a Close in between.
    ASSERT_TRUE(stream->Open());
    ASSERT_TRUE(stream->Open());
    EXPECT_EQ(ReadAll(stream), kText);
}

TEST_F(ZipFileStreamTest, FailsSilentlyForWhatNoMountedArchiveHolds) {
    // The first two name no file at all, "file=pack" names a folder, and "Pack" differs from the
    // entry in case alone, so names are matched with regard to case.
    const char* queries[] = {"", "pwd=x", "file=pack/missing.txt", "file=pack", "file=Pack/text.txt"};
    for (const char* query : queries) {
        SCOPED_TRACE(query);
        testing::internal::CaptureStderr();
        // Starts as true, so that the false expected below must come from Open itself.
        bool opened = true;
        Ptr<ZipFileStream> stream = Open(query, &opened);
        EXPECT_FALSE(opened);
        EXPECT_FALSE(stream->IsOpen());
        EXPECT_EQ(stream->GetSize(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    Ptr<ZipFileStream> notMounted = ZipFileStream::Create();
    URI uri((_sandbox / "other").c_str());
    uri.SetScheme("zip");
    uri.SetQuery("file=other/text.txt");
    notMounted->SetURI(uri);
    EXPECT_FALSE(notMounted->Open());
}

TEST_F(ZipFileStreamTest, DamagedEntriesFailWithAWarningNamingArchiveAndEntry) {
    struct Case {
        const char* query;
        const char* message;
    };
    // The messages are regular expressions, hence the escaped parentheses and the ".*" for the
    // sandbox path. short.txt states 24 bytes but holds 20. huge.txt states 2147483664, 17 above
    // the largest int32_t. absurd.txt states 2147483632, which does fit an int32_t, so it has to
    // be refused for being out of proportion to its 20 bytes.
    const Case cases[] = {
        {"file=pack/badcrc.txt", "cannot read entry 'pack/badcrc.txt' of zip archive 'file://.*/pack': "
                                 "entry data is damaged \\(CRC mismatch"},
        {"file=pack/short.txt", "cannot read entry 'pack/short.txt'"},
        {"file=pack/huge.txt", "entry 'pack/huge.txt' of zip archive '.*/pack' states an impossible size "
                               "\\(2147483664 bytes from 20 compressed\\)"},
        {"file=pack/absurd.txt", "entry 'pack/absurd.txt' .* states an impossible size \\(2147483632 bytes"},
        {"file=pack/secret.txt", "cannot read entry 'pack/secret.txt'"},  // no password
        {"file=pack/secret.txt&pwd=wrong", "cannot read entry 'pack/secret.txt'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        testing::internal::CaptureStderr();
        bool opened = true;
        Ptr<ZipFileStream> stream = Open(c.query, &opened);
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(opened);
        EXPECT_FALSE(stream->IsOpen());
        EXPECT_EQ(stream->GetSize(), 0);
        EXPECT_TRUE(testing::internal::RE::PartialMatch(output, c.message)) << output;
        // The last case passes "wrong" as its password, and no warning may repeat it.
        EXPECT_EQ(output.find("wrong"), std::string::npos);
    }
}

TEST_F(ZipFileStreamTest, PasswordFromTheQueryReachesTheEntryRead) {
    testing::internal::CaptureStderr();
    bool opened = false;
    Ptr<ZipFileStream> stream = Open("file=pack/secret.txt&pwd=opensesame", &opened);
    const std::string output = testing::internal::GetCapturedStderr();
    if (opened) {
        EXPECT_EQ(ReadAll(stream), kText);
    } else {
        // Debian's minizip is built without decryption and refuses any
        // password as a bad parameter; without one the entry would open and
        // fail its CRC instead.
        EXPECT_NE(output.find("cannot open the entry (bad parameter"), std::string::npos) << output;
    }
    // Holds on both branches: whether or not the entry opened, the password must not reach the
    // output.
    EXPECT_EQ(output.find("opensesame"), std::string::npos);
}

TEST(ZipFileStreamTextTest, PasswordsAreBlankedInMessages) {
    struct Case {
        const char* query;
        const char* expected;
    };
    // The value is blanked wherever the parameter stands and even when it is empty. In the third
    // case "pwd" inside the file name "a/pwd.txt" stays, because it is not a parameter.
    const Case cases[] = {
        {"file=a/b.txt", "zip:///data/pack?file=a/b.txt"},
        {"file=a/b.txt&pwd=secret", "zip:///data/pack?file=a/b.txt&pwd=***"},
        {"pwd=secret&file=a/pwd.txt", "zip:///data/pack?pwd=***&file=a/pwd.txt"},
        {"pwd=", "zip:///data/pack?pwd=***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        URI uri;
        uri.SetScheme("zip");
        uri.SetLocalPath("data/pack");
        uri.SetQuery(c.query);
        EXPECT_EQ(ZipFileStream::AsRedactedString(uri), String(c.expected));
    }
}

} // namespace
