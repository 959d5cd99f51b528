/*
 * Checks that a FourCC built from text, from four characters or from a number is the same code,
 * and that codes compare by their number.
 */
#include "foundation/util/FourCC.h"

#include "foundation/util/String.h"

#include <gtest/gtest.h>

namespace {

using Util::FourCC;

TEST(FourCCTest, TextAndValueAgree) {
    // The first character is the highest byte: R, E, F, C are 0x52, 0x45, 0x46, 0x43, giving
    // 0x52454643.
    struct Case { const char* text; uint32_t value; };
    const Case cases[] = {
        {"REFC", 0x52454643u},
        {"CORS", 0x434f5253u},
        {"wmdl", 0x776d646cu},
        {"\xff\x80\x01 ", 0xff800120u},  // high bytes are not sign-extended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FourCC fromText = FourCC::FromString(Util::String(c.text));
        EXPECT_EQ(fromText.AsUInt(), c.value);
        EXPECT_EQ(FourCC(c.text[0], c.text[1], c.text[2], c.text[3]), fromText);
        EXPECT_EQ(FourCC(c.value).AsString(), Util::String(c.text));
    }
    static_assert(FourCC("REFC") == FourCC(0x52454643u));
    static_assert(FourCC('R', 'E', 'F', 'C').AsUInt() == 0x52454643u);
}

TEST(FourCCTest, OnlyFourCharactersMakeACode) {
    // A wrong length gives an invalid code; the text is neither padded nor cut.
    EXPECT_FALSE(FourCC::FromString(Util::String("REF")).IsValid());
    EXPECT_FALSE(FourCC::FromString(Util::String("REFCX")).IsValid());
    EXPECT_FALSE(FourCC().IsValid());
}

TEST(FourCCTest, OrdersByValue) {
    EXPECT_LT(FourCC("AAAA"), FourCC("AAAB"));
    // 'Z' is 0x5a and 'a' is 0x61, so upper case sorts first.
    EXPECT_LT(FourCC("ZZZZ"), FourCC("a___"));
    EXPECT_NE(FourCC("abcd"), FourCC("ABCD"));
}

} // namespace
