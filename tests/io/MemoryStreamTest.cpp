/*
 * Checks how an in-memory stream grows its buffer, clamps its position, cuts its content and
 * reports what it can do. Most tests take a fresh read-write stream from OpenStream, write known
 * bytes and compare size, capacity and position after each step. ReadRest reads from wherever the
 * position stands, so a test rewinds first, by Seek or by closing and reopening. The last test
 * sets the base class's defaults against the memory stream's answers.
 */
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/core/Ptr.h"

namespace {

using IO::MemoryStream;
using IO::Stream;

Ptr<MemoryStream> OpenStream() {
    Ptr<MemoryStream> stream = MemoryStream::Create();
    stream->SetAccessMode(Stream::ReadWriteAccess);
    EXPECT_TRUE(stream->Open());
    return stream;
}

// GetSize is only the upper bound for the buffer; the count Read returns trims it. With the
// position at 6 of 11 bytes, 11 are asked for and 5 are kept.
std::string ReadRest(MemoryStream* stream) {
    std::string bytes(static_cast<size_t>(stream->GetSize()), '\0');
    bytes.resize(static_cast<size_t>(stream->Read(bytes.data(), static_cast<int32_t>(bytes.size()))));
    return bytes;
}

TEST(MemoryStreamTest, GrowsByHalfItsCapacityAtLeastTo16) {
    Ptr<MemoryStream> stream = OpenStream();
    EXPECT_EQ(stream->GetSize(), 0);
    EXPECT_EQ(stream->GetCapacity(), 0);
    // No buffer exists until the first write needs one.
    EXPECT_EQ(stream->GetRawPointer(), nullptr);

    struct Step {
        int32_t count;
        int32_t capacity;
        int32_t size;
    };
    // The steps share one stream, so each row depends on those above it. The sizes are running
    // sums: 1, 17, 24, 124, and the empty write changes nothing.
    const Step steps[] = {
        {1, 16, 1},    // at least 16
        {16, 24, 17},  // 16 + 8 beats 1 + 16
        {7, 24, 24},   // fits exactly
        {100, 124, 124},  // size + count beats 24 + 12
        {0, 124, 124},
    };
    const std::string bytes = std::string(200, 'x');
    for (const Step& s : steps) {
        SCOPED_TRACE(s.count);
        stream->Write(bytes.data(), s.count);
        EXPECT_EQ(stream->GetCapacity(), s.capacity);
        EXPECT_EQ(stream->GetSize(), s.size);
        EXPECT_EQ(stream->GetPosition(), s.size);
    }
}

TEST(MemoryStreamTest, WritesReadBackAfterReopen) {
    Ptr<MemoryStream> stream = OpenStream();
    stream->Write("hello world", 11);
    // Five bytes from 6 end exactly at 11, so the size must not change.
    stream->Seek(6, Stream::Begin);
    stream->Write("there", 5);  // overwrites in place
    EXPECT_EQ(stream->GetSize(), 11);
    stream->Close();
    EXPECT_FALSE(stream->IsOpen());

    EXPECT_TRUE(stream->Open());  // content kept, position rewound
    EXPECT_EQ(stream->GetPosition(), 0);
    EXPECT_EQ(ReadRest(stream.Get()), "hello there");
    EXPECT_TRUE(stream->Eof());
    char c = 0;
    EXPECT_EQ(stream->Read(&c, 1), 0);

    void* mapped = stream->Map();
    EXPECT_TRUE(stream->IsMapped());
    EXPECT_EQ(mapped, stream->GetRawPointer());
    EXPECT_EQ(std::memcmp(mapped, "hello there", 11), 0);
    // Closed without an Unmap call: Close has to end the mapping itself.
    stream->Close();
    EXPECT_FALSE(stream->IsMapped());
}

TEST(MemoryStreamTest, SeeksAreClampedToTheContent) {
    Ptr<MemoryStream> stream = OpenStream();
    stream->Write("0123456789", 10);
    struct Case {
        int32_t from;
        int32_t offset;
        Stream::SeekOrigin origin;
        int32_t expected;
    };
    const Case cases[] = {
        {5, -5, Stream::Begin, 0},   {5, 100, Stream::End, 10}, {5, -2, Stream::End, 8},
        {5, 3, Stream::Current, 8},  {5, -9, Stream::Current, 0}, {5, 11, Stream::Begin, 10},
    };
    for (const Case& c : cases) {
        // Gives the Current cases a known base: 5 + 3 lands on 8, while 5 - 9 would be -4 and
        // stops at 0.
        stream->Seek(c.from, Stream::Begin);
        stream->Seek(c.offset, c.origin);
        EXPECT_EQ(stream->GetPosition(), c.expected) << c.offset << " from origin " << c.origin;
    }
    stream->Seek(7, Stream::Begin);
    // Zero-filled, so the three bytes read are followed by a terminator for the string comparison
    // below.
    char buffer[8] = {};
    EXPECT_EQ(stream->Read(buffer, 8), 3);  // the bytes left
    EXPECT_STREQ(buffer, "789");
    EXPECT_TRUE(stream->Eof());
}

TEST(MemoryStreamTest, SetSizeCutsOrGrowsWithoutMovingThePosition) {
    Ptr<MemoryStream> stream = OpenStream();
    stream->Write("0123456789", 10);
    const int32_t capacity = stream->GetCapacity();
    stream->SetSize(4);
    EXPECT_EQ(stream->GetSize(), 4);
    EXPECT_EQ(stream->GetCapacity(), capacity);  // never shrinks
    EXPECT_EQ(stream->GetPosition(), 10);
    // The position lies beyond the content: nothing to read, and the stream
    // says so, so that read-until-end loops stop.
    char c = 0;
    EXPECT_EQ(stream->Read(&c, 1), 0);
    EXPECT_TRUE(stream->Eof());
    // Without this rewind ReadRest would start at 10, past the four bytes left, and return
    // nothing.
    stream->Seek(0, Stream::Begin);
    EXPECT_EQ(ReadRest(stream.Get()), "0123");

    stream->SetSize(1000);
    EXPECT_EQ(stream->GetCapacity(), 1000);
    EXPECT_EQ(stream->GetSize(), 1000);
    // Still where ReadRest stopped. Only the first four bytes are compared below; what the added
    // ones hold is left open.
    EXPECT_EQ(stream->GetPosition(), 4);
    EXPECT_EQ(std::memcmp(stream->GetRawPointer(), "0123", 4), 0);
}

TEST(MemoryStreamTest, CapabilitiesOfTheStreamClasses) {
    Ptr<MemoryStream> memory = MemoryStream::Create();
    EXPECT_TRUE(memory->CanRead() && memory->CanWrite() && memory->CanSeek() && memory->CanBeMapped());
    Ptr<Stream> base = Stream::Create();
    EXPECT_FALSE(base->CanRead() || base->CanWrite() || base->CanSeek() || base->CanBeMapped());
    EXPECT_EQ(base->GetAccessMode(), Stream::ReadAccess);
    EXPECT_EQ(base->GetAccessPattern(), Stream::Sequential);
    EXPECT_TRUE(base->Eof());
    EXPECT_TRUE(base->Open());
    EXPECT_EQ(base->Map(), nullptr);
    // Called although Map returned null, so the base class has to tolerate an Unmap with nothing
    // mapped.
    base->Unmap();
    base->Close();
    EXPECT_FALSE(base->IsOpen());
}

} // namespace
