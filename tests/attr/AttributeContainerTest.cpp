/*
 * Checks that an attribute container holds one value per id, hands its entries out in ascending id
 * order, and ends the process when an absent attribute is read. Each test fills containers of its
 * own, so only the static attribute definitions are shared between them.
 */
#include "attr/AttributeContainer.h"

#include "AttrPrinters.h"
#include "TestAttributes.h"
#include "attr/DbAttributes.h"

#include <gtest/gtest.h>

using Attr::Attribute;
using Attr::AttributeContainer;
using Attr::AttrId;

TEST(AttributeContainerTest, SettingAnIdAgainReplacesTheValue) {
    AttributeContainer container;
    EXPECT_FALSE(container.HasAttr(AttrTest::StringAttr));
    container.SetAttr(Attribute(AttrTest::StringAttr, "first"));
    container.SetAttr(Attribute(AttrTest::IntAttr, 1));
    // IntAttr was set in between, so replacing has to work for an id that is not the latest one.
    // Three calls with two ids leave two entries.
    container.SetAttr(Attribute(AttrTest::StringAttr, "second"));

    EXPECT_EQ(container.GetAttributes().Size(), 2);
    EXPECT_TRUE(container.HasAttr(AttrTest::StringAttr));
    EXPECT_EQ(container.GetAttr(AttrTest::StringAttr).GetString(), Util::String("second"));
    EXPECT_EQ(container.GetAttr(AttrTest::IntAttr).GetInt(), 1);
    EXPECT_FALSE(container.HasAttr(AttrTest::FloatAttr));
}

TEST(AttributeContainerTest, IteratesInIdOrderWhateverTheOrderOfSetting) {
    const AttrId ids[] = {AttrTest::IntAttr, Attr::Version, AttrTest::FloatAttr, Attr::cid, AttrTest::BoolAttr};
    AttributeContainer forwards;
    AttributeContainer backwards;
    // The two containers get the same five ids from opposite ends: at i = 1 one takes Version and
    // the other cid.
    for (int i = 0; i < 5; ++i) {
        forwards.SetAttr(Attribute(ids[i], Util::Variant(ids[i].GetDefaultValue())));
        backwards.SetAttr(Attribute(ids[4 - i], Util::Variant(ids[4 - i].GetDefaultValue())));
    }
    const auto& a = forwards.GetAttributes();
    const auto& b = backwards.GetAttributes();
    ASSERT_EQ(a.Size(), 5);
    ASSERT_EQ(b.Size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a.KeyAtIndex(i), b.KeyAtIndex(i));
        // Each key is the id inside its attribute.
        EXPECT_EQ(a.ValueAtIndex(i).GetAttrId(), a.KeyAtIndex(i));
        // The first key has no predecessor. Strictly less also rules out a repeated key.
        if (i > 0) {
            EXPECT_TRUE(a.KeyAtIndex(i - 1) < a.KeyAtIndex(i));
        }
    }
}

TEST(AttributeContainerDeathTest, AbsentAttributeIsFatal) {
    // The block runs in a child process, so the fatal exit does not end the test run. Setting the
    // attribute before Clear shows that clearing really removes it.
    EXPECT_EXIT(
        {
            AttributeContainer container;
            container.SetAttr(Attribute(AttrTest::IntAttr, 5));
            container.Clear();
            container.GetAttr(AttrTest::IntAttr);
        },
        ::testing::ExitedWithCode(3), "Attr::AttributeContainer::GetAttr\\(\\): attr 'TestInt' not found!");
}
