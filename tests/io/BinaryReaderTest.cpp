/*
 * Checks BinaryReader by laying out known bytes in memory, opening a reader over them and
 * comparing the values it returns. Bytes assembles the input, OpenReader turns it into an open
 * reader, and the tests read in the order in which the bytes were added, because the data carries
 * no type marks. Tests with a bool parameter run twice, once over a plain stream and once over a
 * mapped one, with the same expectations. The rest cover scaled values, length prefixes, byte
 * order, the failure flag and which side closes the stream.
 */
#include "io/BinaryReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "io/StreamBytes.h"

namespace {

using IO::BinaryReader;
using IoTest::StreamOf;

// Appends values in the machine's (little-endian) layout.
class Bytes {
public:
    // The template argument decides how many bytes go in: Add<int8_t>(-5) appends one byte,
    // Add(1.0f) four. Spell the type out wherever a literal would deduce a wider one.
    template <class TYPE>
    Bytes& Add(TYPE value) {
        char raw[sizeof(TYPE)];
        std::memcpy(raw, &value, sizeof(TYPE));
        _bytes.append(raw, sizeof(TYPE));
        return *this;
    }
    Bytes& Raw(const std::string& bytes) {
        _bytes += bytes;
        return *this;
    }
    const std::string& Get() const { return _bytes; }

private:
    std::string _bytes;
};

// Mapping has to be chosen before Open. The checks are EXPECT and not ASSERT because ASSERT macros
// return without a value and so cannot stand in a function that returns a Ptr.
Ptr<BinaryReader> OpenReader(const std::string& bytes, bool mapped = false) {
    Ptr<BinaryReader> reader = BinaryReader::Create();
    reader->SetMemoryMappingEnabled(mapped);
    reader->SetStream(StreamOf(bytes));
    EXPECT_TRUE(reader->Open());
    // Without this check a reader that quietly fell back to stream reads would let the mapped runs
    // pass without testing mapping.
    EXPECT_EQ(reader->IsMapped(), mapped);
    return reader;
}

// Gives the bytes 0xA0 to 0xAF. They all differ, so a shifted or swapped byte shows up in the
// comparison.
std::string GuidBytes() {
    std::string bytes;
    for (int i = 0; i < 16; i++) {
        bytes.push_back(static_cast<char>(0xA0 + i));
    }
    return bytes;
}

// The parameter says whether the reader maps the stream.
class BinaryReaderTest : public ::testing::TestWithParam<bool> {};

TEST_P(BinaryReaderTest, ReadsEveryTypeInOrder) {
    const std::string guid = GuidBytes();
    // The order here must match the reads below exactly. A string is preceded by a 16-bit length,
    // a blob and a guid by a 32-bit size. Points and vectors are stored as three floats, without a
    // fourth component.
    const Bytes bytes = Bytes()
                            .Add<int8_t>(-5)
                            .Add<uint8_t>(250)
                            .Add<uint8_t>(2)
                            .Add<int16_t>(-12345)
                            .Add<uint16_t>(54321)
                            .Add<int32_t>(-123456789)
                            .Add<uint32_t>(4000000000u)
                            .Add<float>(1.5f)
                            .Add<double>(-2.25)
                            .Add<uint16_t>(3)
                            .Raw("abc")
                            .Add<uint32_t>(2)
                            .Raw("\x01\x02")
                            .Add<uint32_t>(16)
                            .Raw(guid)
                            .Add(1.0f).Add(2.0f)
                            .Add(1.0f).Add(2.0f).Add(3.0f).Add(4.0f)
                            .Add(1.0f).Add(2.0f).Add(3.0f)
                            .Add(1.0f).Add(2.0f).Add(3.0f)
                            .Raw("xyz");
    // Row r, column c holds 4 * r + c, so row 3 is 12, 13, 14, 15 and a transposed matrix would
    // fail the check.
    Bytes matrix;
    for (int i = 0; i < 16; i++) {
        matrix.Add(static_cast<float>(i));
    }
    Ptr<BinaryReader> reader = OpenReader(bytes.Get() + matrix.Get(), GetParam());

    EXPECT_EQ(reader->ReadChar(), -5);
    EXPECT_EQ(reader->ReadUChar(), 250);
    EXPECT_TRUE(reader->ReadBool());
    EXPECT_EQ(reader->ReadShort(), -12345);
    EXPECT_EQ(reader->ReadUShort(), 54321);
    EXPECT_EQ(reader->ReadInt(), -123456789);
    EXPECT_EQ(reader->ReadUInt(), 4000000000u);
    EXPECT_EQ(reader->ReadFloat(), 1.5f);
    EXPECT_EQ(reader->ReadDouble(), -2.25);
    EXPECT_EQ(reader->ReadString(), Util::String("abc"));
    const Util::Blob blob = reader->ReadBlob();
    // Has to be an ASSERT: the memcmp below reads two bytes from the blob whatever its size.
    ASSERT_EQ(blob.Size(), 2);
    EXPECT_EQ(std::memcmp(blob.GetPtr(), "\x01\x02", 2), 0);
    const Util::Guid expectedGuid(reinterpret_cast<const unsigned char*>(guid.data()), 16);
    EXPECT_EQ(reader->ReadGuid(), expectedGuid);
    const Math::float2 f2 = reader->ReadFloat2();
    EXPECT_EQ(f2.x(), 1.0f);
    EXPECT_EQ(f2.y(), 2.0f);
    EXPECT_EQ(reader->ReadFloat4(), Math::float4(1, 2, 3, 4));
    // Point and vector have the same three stored floats; the reader supplies the fourth, 1 for a
    // point and 0 for a vector.
    EXPECT_EQ(static_cast<Math::float4>(reader->ReadPoint()), Math::float4(1, 2, 3, 1));
    EXPECT_EQ(reader->ReadVector(), Math::float4(1, 2, 3, 0));
    // These three bytes make the matrix start at offset 109, so its floats are not aligned to four
    // bytes. A mapped reader must cope with that.
    char raw[3];
    reader->ReadRawData(raw, 3);
    EXPECT_EQ(std::string(raw, 3), "xyz");
    const Math::matrix44 m = reader->ReadMatrix44();
    EXPECT_EQ(m.row(0), Math::float4(0, 1, 2, 3));
    EXPECT_EQ(m.row(3), Math::float4(12, 13, 14, 15));
    EXPECT_FALSE(reader->Failed());
    // The input is 173 bytes long: 109 before the matrix and 64 for it. Being at the end here
    // proves that the reads together took neither too few nor too many.
    EXPECT_TRUE(reader->Eof());
    reader->Close();
}

// Covers the TEST_P further down as well, since instances are made when the program runs. The
// prefix gives them a suite name of their own, apart from the plain TEST cases that also use
// BinaryReaderTest.
INSTANTIATE_TEST_SUITE_P(StreamAndMapped, BinaryReaderTest, ::testing::Bool());

TEST(BinaryReaderTest, ScaledAndUnitUShorts) {
    struct Case { uint16_t stored; float scaled; float unit; };
    // The scaled form is stored / 32767.5 + 1, which spans 1 to 3; the unit form is stored /
    // 65535, which spans 0 to 1. For 65535 that gives 2 + 1 = 3 and 1.
    const Case cases[] = {
        {0, 1.0f, 0.0f},
        {65535, 3.0f, 1.0f},
        {32768, static_cast<float>(32768 / 32767.5 + 1.0), static_cast<float>(32768 / 65535.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The value is stored twice because each of the two reads consumes its own two bytes.
        Ptr<BinaryReader> reader = OpenReader(Bytes().Add(c.stored).Add(c.stored).Get());
        EXPECT_FLOAT_EQ(reader->ReadFloatFromScaledUShort(), c.scaled);
        EXPECT_FLOAT_EQ(reader->ReadFloatFromUnitUShort(), c.unit);
    }
}

TEST(BinaryReaderTest, StringsAndBlobsConsumeTheirLengths) {
    // The inputs contain zero bytes, so each string is built with an explicit length. The literals
    // are split after the prefix because "\x00abc" would be read as one long hex escape. The
    // trailing '!' is a byte the reader must leave alone: consumed is 2 for the prefix plus the
    // stored length.
    struct Case { std::string bytes; const char* expected; int32_t consumed; };
    const Case cases[] = {
        {std::string("\x03\x00" "abc!", 6), "abc", 5},
        {std::string("\x00\x00!", 3), "", 2},
        // The result ends at a stored zero byte, but all bytes are consumed.
        {std::string("\x03\x00" "a\0b!", 6), "a", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Ptr<BinaryReader> reader = OpenReader(c.bytes);
        EXPECT_EQ(reader->ReadString(), Util::String(c.expected));
        EXPECT_EQ(reader->GetStream()->GetPosition(), c.consumed);
    }
    Ptr<BinaryReader> reader = OpenReader(Bytes().Add<uint32_t>(0).Raw("!").Get());
    EXPECT_EQ(reader->ReadBlob().Size(), 0);
    // An empty blob still consumes its four size bytes and is not a failure.
    EXPECT_EQ(reader->GetStream()->GetPosition(), 4);
    EXPECT_FALSE(reader->Failed());
}

TEST(BinaryReaderTest, BigEndianStreamsAreConverted) {
    Ptr<BinaryReader> reader = BinaryReader::Create();
    // Stored lengths are converted too, not just values: read without conversion, the bytes 00 02
    // before "hi" would mean 512 and the string would run past the end.
    reader->SetStreamByteOrder(Util::ByteOrder::BigEndian);
    Bytes bytes;
    bytes.Raw(std::string("\x12\x34", 2)).Raw(std::string("\x01\x02\x03\x04", 4)).Raw(std::string("\x3F\x80\x00\x00", 4));
    bytes.Raw(std::string("\x00\x02", 2)).Raw("hi");
    for (int i = 0; i < 4; i++) {
        bytes.Raw(std::string("\x40\x00\x00\x00", 4));
    }
    reader->SetStream(StreamOf(bytes.Get()));
    ASSERT_TRUE(reader->Open());
    EXPECT_EQ(reader->ReadUShort(), 0x1234);
    EXPECT_EQ(reader->ReadUInt(), 0x01020304u);
    EXPECT_EQ(reader->ReadFloat(), 1.0f);
    EXPECT_EQ(reader->ReadString(), Util::String("hi"));
    EXPECT_EQ(reader->ReadFloat4(), Math::float4(2, 2, 2, 2));
    EXPECT_FALSE(reader->Failed());
}

// Every read past the end gives zeros and a failure that stays, whether the
// stream is read or mapped; stored lengths beyond the end are not trusted.
TEST_P(BinaryReaderTest, ShortReadsGiveZerosAndStayFailed) {
    using Read = std::function<bool(BinaryReader&)>;
    // The read returns whether its value came back as zero or empty. The fixed-size cases are one
    // byte short, such as 3 of 4 for the int and 63 of 64 for the matrix. The 2 GiB blob size is
    // 0x80000000, just past the largest int32_t, so it turns negative if taken as signed. The
    // first guid case has 16 bytes waiting but a stored size of 4, so there it is the size that is
    // refused.
    struct Case { const char* name; std::string bytes; Read read; };
    const Case cases[] = {
        {"int", "\x01\x02\x03", [](BinaryReader& r) { return r.ReadInt() == 0; }},
        {"double", "1234567", [](BinaryReader& r) { return r.ReadDouble() == 0.0; }},
        {"float4", std::string(15, '\x40'), [](BinaryReader& r) { return r.ReadFloat4() == Math::float4(0, 0, 0, 0); }},
        {"matrix", std::string(63, '\x40'), [](BinaryReader& r) { return r.ReadMatrix44().row(0) == Math::float4(0, 0, 0, 0); }},
        {"string length beyond end", std::string("\xFF\xFF" "abc", 5), [](BinaryReader& r) { return r.ReadString().IsEmpty(); }},
        {"blob size beyond end", std::string("\xFF\xFF\xFF\xFF" "abc", 7), [](BinaryReader& r) { return r.ReadBlob().Size() == 0; }},
        {"blob size of 2 GiB", std::string("\x00\x00\x00\x80" "abc", 7), [](BinaryReader& r) { return r.ReadBlob().Size() == 0; }},
        {"guid from a short blob", std::string("\x04\x00\x00\x00" "abcdefghijklmnop", 20),
         [](BinaryReader& r) { return r.ReadGuid() == Util::Guid(); }},
        {"guid cut short", std::string("\x10\x00\x00\x00" "abc", 7), [](BinaryReader& r) { return r.ReadGuid() == Util::Guid(); }},
        {"raw data", "ab", [](BinaryReader& r) {
             // Filled with 'x' so that the zeros can only come from ReadRawData. The two bytes
             // that do exist must not show up in the result either.
             char out[4] = {'x', 'x', 'x', 'x'};
             r.ReadRawData(out, 4);
             return std::string(out, 4) == std::string(4, '\0');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr<BinaryReader> reader = OpenReader(c.bytes, GetParam());
        EXPECT_TRUE(c.read(*reader));
        EXPECT_TRUE(reader->Failed());
        // Sticky: even a read that would fit now gives zero.
        EXPECT_EQ(reader->ReadUChar(), 0);
        EXPECT_TRUE(reader->Failed());
    }
}

// One byte is stored, so reading an int fails. After Close and Open the same byte reads as 7,
// which shows that the position starts over along with the flag.
TEST(BinaryReaderTest, ReopeningClearsTheFailure) {
    Ptr<BinaryReader> reader = OpenReader("\x07");
    EXPECT_EQ(reader->ReadInt(), 0);
    EXPECT_TRUE(reader->Failed());
    reader->Close();
    ASSERT_TRUE(reader->Open());
    EXPECT_FALSE(reader->Failed());
    EXPECT_EQ(reader->ReadUChar(), 7);
}

TEST(BinaryReaderTest, LeavesAStreamItDidNotOpenOpen) {
    Ptr<IO::MemoryStream> stream = StreamOf("abcd");
    Ptr<BinaryReader> reader = BinaryReader::Create();
    reader->SetStream(stream);
    ASSERT_TRUE(reader->Open());
    // The stream was closed when the reader opened, so the reader opened it and has to close it
    // again.
    EXPECT_TRUE(stream->IsOpen());
    reader->Close();
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_FALSE(reader->IsOpen());

    // This time the test opens the stream before the reader does, so it must still be open after
    // the reader closes.
    stream->SetAccessMode(IO::Stream::ReadAccess);
    ASSERT_TRUE(stream->Open());
    ASSERT_TRUE(reader->Open());
    EXPECT_EQ(reader->ReadUChar(), 'a');
    reader->Close();
    EXPECT_TRUE(stream->IsOpen());
    stream->Close();
}

TEST(BinaryReaderTest, ReleasingAnOpenReaderClosesTheStream) {
    Ptr<IO::MemoryStream> stream = StreamOf("abcd");
    {
        // The inner scope drops the reader without a Close, while the outer Ptr keeps the stream
        // alive to be examined.
        Ptr<BinaryReader> reader = BinaryReader::Create();
        reader->SetStream(stream);
        ASSERT_TRUE(reader->Open());
    }
    EXPECT_FALSE(stream->IsOpen());
}

} // namespace
