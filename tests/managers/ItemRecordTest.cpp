#include "managers/ItemRecord.h"

#include <gtest/gtest.h>

#include "foundation/util/Array.h"

namespace {

// Long enough to live in a heap buffer, so a lost or doubly freed string shows.
Util::String LongText(const char* tag) {
    Util::String text("a text well beyond the local buffer: ");
    text.Append(tag);
    return text;
}

ItemRecord FilledRecord(int index) {
    ItemRecord record;
    record.guid.Generate();
    Util::String* strings[] = {&record.graphics, &record.bigGraphics, &record.glowGraphics,
                               &record.pictoGraphics, &record.name, &record.displayText,
                               &record.clickMask, &record.kind, &record.hintMessage};
    for (Util::String* s : strings) {
        *s = LongText(Util::String::FromInt(index).AsCharPtr());
    }
    record.position.set(1.0f, 2.0f, 3.0f, 1.0f);
    record.counter = index;
    return record;
}

TEST(ItemRecordTest, Defaults) {
    ItemRecord record;
    EXPECT_FALSE(record.guid.IsValid());
    EXPECT_TRUE(record.graphics.IsEmpty());
    EXPECT_TRUE(record.clickMask.IsEmpty());
    EXPECT_EQ(record.kind, Util::String("Item"));
    EXPECT_EQ(record.restored, 0);
    EXPECT_EQ(record.counter, 0);
    EXPECT_EQ(record.flag, 1);
    EXPECT_TRUE(record.hintMessage.IsEmpty());
}

TEST(ItemRecordTest, CopiesAreDeepAndArraysDestroyTheirRecords) {
    Util::Array<ItemRecord> records;
    for (int i = 0; i < 40; ++i) {  // past the first growth steps
        records.Append(FilledRecord(i));
    }
    ItemRecord copy = records[7];
    records.Clear();
    EXPECT_EQ(copy.counter, 7);
    EXPECT_EQ(copy.hintMessage, LongText("7"));
    EXPECT_EQ(copy.kind, LongText("7"));
    EXPECT_TRUE(copy.guid.IsValid());
    // Nothing else to check here: the sanitizer build reports any string the
    // records lost or freed twice.
}

} // namespace
