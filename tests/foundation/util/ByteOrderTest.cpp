/*
 * Checks that ByteOrder reverses bytes when its two orders differ and leaves values alone when
 * they match.
 */
#include "foundation/util/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Util::ByteOrder;

TEST(ByteOrderTest, ConvertsOnlyBetweenDifferentOrders) {
    const ByteOrder same(ByteOrder::LittleEndian, ByteOrder::LittleEndian);
    const ByteOrder swap(ByteOrder::BigEndian, ByteOrder::LittleEndian);
    EXPECT_EQ(same.Convert<uint32_t>(0x01020304u), 0x01020304u);
    EXPECT_EQ(swap.Convert<uint16_t>(0x1234), 0x3412);
    EXPECT_EQ(swap.Convert<int32_t>(0x01020304), 0x04030201);
    EXPECT_EQ(swap.Convert<uint64_t>(0x0102030405060708ull), 0x0807060504030201ull);
    // Reversing twice restores the exact bits, so plain equality is enough for a double.
    EXPECT_EQ(swap.Convert(swap.Convert(-2.5)), -2.5);
    EXPECT_EQ(swap.Convert(ByteOrder::Swapped(1.0f)), 1.0f);

    Math::float4 v(ByteOrder::Swapped(1.0f), ByteOrder::Swapped(2.0f), ByteOrder::Swapped(3.0f),
                   ByteOrder::Swapped(4.0f));
    // The components start out reversed, so one conversion yields 1, 2, 3, 4.
    swap.ConvertInPlace(v);
    EXPECT_EQ(v, Math::float4(1, 2, 3, 4));
    Math::matrix44 m;
    swap.ConvertInPlace(m);
    // The second conversion undoes the first, which brings back the identity matrix and its row 0,
    // 0, 1, 0.
    swap.ConvertInPlace(m);
    EXPECT_EQ(m.row(2), Math::float4(0, 0, 1, 0));
    EXPECT_EQ(ByteOrder().GetFromByteOrder(), ByteOrder().GetToByteOrder());
}

} // namespace
