/*
 * Checks Guid's text form, stored bytes, generation, ordering and hash. One fixed guid, given both
 * as text and as bytes, ties the two forms together. The distinction that matters throughout is
 * that the first three fields are numbers stored low byte first, while the text shows them high
 * byte first, so comparing the stored bytes in sequence would give a different order.
 */
#include "foundation/util/Guid.h"

#include <gtest/gtest.h>

#include <cstring>

using Util::Guid;

namespace {

// The stored bytes of 00112233-4455-6677-8899-aabbccddeeff: the three numbers
// little-endian, then the eight bytes in text order.
const unsigned char kLayoutBytes[16] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                        0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
const char* const kLayoutText = "00112233-4455-6677-8899-aabbccddeeff";

std::string Text(const Guid& guid) {
    return guid.AsString().AsCharPtr();
}

} // namespace

TEST(GuidTest, TextAndStoredBytesRoundTrip) {
    const Guid fromBytes(kLayoutBytes, 16);
    EXPECT_EQ(Text(fromBytes), kLayoutText);

    const Guid fromText = Guid::FromStringStatic(kLayoutText);
    const unsigned char* bytes = nullptr;
    // AsBinary sets the pointer and returns the byte count. The assertion stops the test before
    // memcmp reads through a pointer that was not set.
    ASSERT_EQ(fromText.AsBinary(bytes), 16);
    EXPECT_EQ(std::memcmp(bytes, kLayoutBytes, 16), 0);
    EXPECT_EQ(fromText, fromBytes);

    // Upper-case digits parse; the text comes back lower case.
    EXPECT_EQ(Text(Guid::FromStringStatic("00112233-4455-6677-8899-AABBCCDDEEFF")), kLayoutText);
}

TEST(GuidTest, NilIsInvalidAndGeneratedGuidsAreValidVersion4) {
    const Guid nil;
    EXPECT_FALSE(nil.IsValid());
    EXPECT_EQ(Text(nil), "00000000-0000-0000-0000-000000000000");

    Guid a;
    Guid b;
    a.Generate();
    b.Generate();
    EXPECT_TRUE(a.IsValid());
    EXPECT_NE(a, b);
    const std::string text = Text(a);
    // The length has to hold before positions 14 and 19 are read.
    ASSERT_EQ(text.size(), 36u);
    // Position 14 starts the third group and holds the version digit. Position 19 starts the
    // fourth, where the variant's top bits 10 leave 8, 9, a or b.
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
    EXPECT_EQ(Guid::FromStringStatic(a.AsString()), a);
}

TEST(GuidTest, UnparsableTextGivesNilInBothForms) {
    const char* const texts[] = {
        "",
        "not a guid",
        "00112233-4455-6677-8899-aabbccddeef",     // one digit short
        "00112233-4455-6677-8899-aabbccddeeff0",   // one digit over
        "00112233-4455-6677-8899-aabbccddeefg",    // not a hex digit
        "0011223-34455-6677-8899-aabbccddeeff",    // hyphen out of place
        "{00112233-4455-6677-8899-aabbccddeeff}",  // braces are not part of the form
        "00112233-+455-6677-8899-aabbccddeeff",    // a sign is not a digit
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Guid::FromStringStatic(text).IsValid());
        // The guid starts out valid, so a failed parse has to reset it to nil and not keep the old
        // value.
        Guid member(kLayoutBytes, 16);
        member.FromString(text);
        EXPECT_FALSE(member.IsValid());
    }
}

TEST(GuidTest, OrdersByFieldsAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // 00000001 is stored as 01 00 00 00 and 00000100 as 00 01 00 00, so a bytewise comparison
    // would order the first row the wrong way round. The second row would fail if the field were
    // compared as a signed number.
    const Case cases[] = {
        // The first field is a number: its low byte, stored first, does not decide.
        {"00000001-0000-0000-0000-000000000000", "00000100-0000-0000-0000-000000000000", -1},
        {"7fffffff-0000-0000-0000-000000000000", "80000000-0000-0000-0000-000000000000", -1},
        {"00000000-00ff-0000-0000-000000000000", "00000000-0100-0000-0000-000000000000", -1},
        {"00000000-0000-00ff-0000-000000000000", "00000000-0000-0100-0000-000000000000", -1},
        {"00000000-0000-0000-0000-0000000000fe", "00000000-0000-0000-0000-0000000000ff", -1},
        // Earlier fields decide before the bytes.
        {"ffffffff-ffff-ffff-7f00-000000000000", "00000000-0000-0000-8000-000000000000", 1},
        {kLayoutText, kLayoutText, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        const Guid a = Guid::FromStringStatic(c.a);
        const Guid b = Guid::FromStringStatic(c.b);
        EXPECT_EQ(a.Compare(b), c.expected);
        EXPECT_EQ(b.Compare(a), -c.expected);
        EXPECT_EQ(a < b, c.expected < 0);
        EXPECT_EQ(a > b, c.expected > 0);
        EXPECT_EQ(a <= b, c.expected <= 0);
        EXPECT_EQ(a >= b, c.expected >= 0);
        EXPECT_EQ(a == b, c.expected == 0);
        EXPECT_EQ(a != b, c.expected != 0);
        // The sort key has to order guids just as Compare does. Comparing the expected number with
        // 0 turns -1, 0 or 1 into the matching ordering value.
        EXPECT_EQ(a.GetSortKey() <=> b.GetSortKey(), c.expected <=> 0);
    }
}

TEST(GuidTest, HashCodeIsSixteenBitsAndFollowsEquality) {
    EXPECT_EQ(Guid().HashCode(), 0);
    Guid a;
    a.Generate();
    const Guid copy = a;
    // Equal guids need equal hashes, or a hash lookup would search the wrong bucket.
    EXPECT_EQ(a.HashCode(), copy.HashCode());
    const unsigned char allOnes[16] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                       0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    const int h = Guid(allOnes, 16).HashCode();
    // With the high bit set in each byte, a sign-extended or uncut sum would leave the range 0 to
    // 65535.
    EXPECT_GE(h, 0);
    EXPECT_LT(h, 65536);
}
