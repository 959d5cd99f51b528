/*
 * Calls the file callbacks that minizip reads archives through directly, with no archive involved.
 * The fixture fills the table, writes a ten-byte file and opens it, and the tests share that
 * stream and its position until TearDown closes it. Successful calls are checked by count, content
 * and position, failing ones by their return values, and writing by the exit of the process.
 */
#include "io/ZipFileFunc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "io/IoSandbox.h"
#include "io/IoTestFiles.h"
#include "support/FileContents.h"

namespace {

// The table minizip reads archives through, called as minizip calls it.
class ZipFileFuncTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: until the table is filled, its function pointers are null.
        IO::fill_tirrel3_filefunc(&_table);
        ASSERT_TRUE(TestSupport::WriteFile(_sandbox / "file.bin", "0123456789"));
        // The mode asks for writing and creation as well as reading. The last test depends on this
        // when it checks that the ten bytes are still there.
        _stream = _table.zopen_file(_table.opaque, (_sandbox / "file.bin").c_str(),
                                    ZLIB_FILEFUNC_MODE_READWRITEFILTER | ZLIB_FILEFUNC_MODE_CREATE);
        ASSERT_NE(_stream, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp has failed, and then there may be no
        // stream to close.
        if (_stream != nullptr) {
            EXPECT_EQ(_table.zclose_file(_table.opaque, _stream), 0);
        }
    }
    long Tell() const { return _table.ztell_file(_table.opaque, _stream); }
    // The callback takes an unsigned offset, so -1 travels as the largest uLong and has to be
    // understood as a step back.
    long Seek(long offset, int origin) const {
        return _table.zseek_file(_table.opaque, _stream, static_cast<uLong>(offset), origin);
    }

    IoTest::Sandbox _sandbox;
    zlib_filefunc_def _table = {};
    voidpf _stream = nullptr;
};

TEST_F(ZipFileFuncTest, ReadTellAndSeek) {
    EXPECT_EQ(_table.opaque, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(_table.zread_file(_table.opaque, _stream, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(Tell(), 4);
    EXPECT_EQ(_table.zerror_file(_table.opaque, _stream), 0);

    struct Case {
        long offset;
        int origin;
        long result;
        long position;  // after the call, from 4
    };
    // The file has 10 bytes and each case starts at 4: 3 from the current position gives 7, and -4
    // from the end gives 6. Position 10, the end itself, is allowed.
    const Case cases[] = {
        {2, ZLIB_FILEFUNC_SEEK_SET, 0, 2},
        {3, ZLIB_FILEFUNC_SEEK_CUR, 0, 7},
        {-1, ZLIB_FILEFUNC_SEEK_CUR, 0, 3},   // a backward move arrives as a huge uLong
        {-4, ZLIB_FILEFUNC_SEEK_END, 0, 6},
        {0, ZLIB_FILEFUNC_SEEK_END, 0, 10},
        {1, 3, -1, 4},                         // unknown origin: the stream stays
        {-1, ZLIB_FILEFUNC_SEEK_SET, -1, 4},   // before the start
        {0x100000000L, ZLIB_FILEFUNC_SEEK_SET, -1, 4},  // beyond any stream
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " from " << c.origin);
        // Without this reset a case would start where the previous one stopped; the third would
        // end at 6 instead of 3.
        ASSERT_EQ(Seek(4, ZLIB_FILEFUNC_SEEK_SET), 0);
        EXPECT_EQ(Seek(c.offset, c.origin), c.result);
        EXPECT_EQ(Tell(), c.position);
    }
    ASSERT_EQ(Seek(8, ZLIB_FILEFUNC_SEEK_SET), 0);
    // Only two bytes remain after position 8, so a request for 16 returns a short count.
    EXPECT_EQ(_table.zread_file(_table.opaque, _stream, buffer, 16), 2u);
}

TEST_F(ZipFileFuncTest, ReadsAnyRangeWhateverWasReadAhead) {
    // Reads are served from a read-ahead block: ranges across its edges, from
    // inside it after a seek, and larger than it must all give the file's bytes.
    const std::string bytes = IoTest::PatternBytes(20000);
    ASSERT_TRUE(TestSupport::WriteFile(_sandbox / "big.bin", bytes));
    voidpf big = _table.zopen_file(_table.opaque, (_sandbox / "big.bin").c_str(), ZLIB_FILEFUNC_MODE_READ);
    ASSERT_NE(big, nullptr);
    struct Case {
        long position;
        uLong size;
    };
    // Many ranges touch offset 4096: 12 bytes from 4090 end at 4101. The order matters too, since
    // all cases share one stream and each seek meets whatever the previous read left behind.
    const Case cases[] = {
        {0, 1}, {1, 1}, {2, 4}, {4090, 12}, {4095, 1}, {4096, 1}, {100, 5000}, {30, 2},
        {8000, 9000}, {19990, 100}, {19999, 1}, {20000, 1}, {0, 20000}, {3, 4094},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " + " << c.size);
        ASSERT_EQ(_table.zseek_file(_table.opaque, big, static_cast<uLong>(c.position), ZLIB_FILEFUNC_SEEK_SET), 0);
        std::string read(c.size, '\0');
        const uLong count = _table.zread_file(_table.opaque, big, read.data(), c.size);
        // Near the end the count shrinks: 100 bytes from 19990 give 10, and one byte from 20000
        // gives 0.
        const size_t expected = std::min<size_t>(c.size, bytes.size() - static_cast<size_t>(c.position));
        ASSERT_EQ(count, expected);
        EXPECT_EQ(read.substr(0, count), bytes.substr(static_cast<size_t>(c.position), count));
        // The reported position must follow the bytes handed out, not how far the file was read
        // ahead.
        EXPECT_EQ(_table.ztell_file(_table.opaque, big), c.position + static_cast<long>(count));
    }
    EXPECT_EQ(_table.zclose_file(_table.opaque, big), 0);
}

TEST_F(ZipFileFuncTest, NullStreamsAndMissingFiles) {
    char buffer[4];
    EXPECT_EQ(_table.zopen_file(nullptr, (_sandbox / "missing.zip").c_str(), ZLIB_FILEFUNC_MODE_READ), nullptr);
    EXPECT_EQ(_table.zopen_file(nullptr, nullptr, ZLIB_FILEFUNC_MODE_READ), nullptr);
    // A read returns an unsigned count, so a null stream shows up as 0 here and as -1 in the calls
    // below.
    EXPECT_EQ(_table.zread_file(nullptr, nullptr, buffer, 4), 0u);
    EXPECT_EQ(_table.ztell_file(nullptr, nullptr), -1);
    EXPECT_EQ(_table.zseek_file(nullptr, nullptr, 0, ZLIB_FILEFUNC_SEEK_SET), -1);
    EXPECT_EQ(_table.zclose_file(nullptr, nullptr), -1);
}

TEST_F(ZipFileFuncTest, OpensForReadingOnlyAndRefusesToWrite) {
    // The statement runs in a child process, so its exit with code 3 leaves this test running and
    // its stream open for TearDown.
    EXPECT_EXIT(
        {
            _sandbox.RemoveNow();  // the dying child never runs its destructors
            _table.zwrite_file(_table.opaque, _stream, "x", 1);
        },
        ::testing::ExitedWithCode(3),
                "tirrel3_write_file_func\\(\\): Writing to ZIP archives not supported!");
    // The mode minizip asked for did not empty the file.
    EXPECT_EQ(TestSupport::ReadFile(_sandbox / "file.bin"), "0123456789");
}

} // namespace
