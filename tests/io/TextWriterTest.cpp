/*
 * Writes text through a writer on a memory stream and compares the bytes left after closing.
 */
#include "io/TextWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "io/StreamBytes.h"

namespace {

using TextWriterOnMemory = IoTest::WriterOnMemory<IO::TextWriter>;

TEST(TextWriterTest, WritesLinesWithBareLineFeeds) {
    TextWriterOnMemory w;
    w.writer->WriteLine("x");
    EXPECT_EQ(w.Close(), "x\n");

    TextWriterOnMemory empty;
    empty.writer->WriteLines(Util::Array<Util::String>());
    EXPECT_EQ(empty.Close(), "");

    TextWriterOnMemory many;
    many.writer->WriteLines({"a", "", "b"});
    many.writer->WriteChar('c');
    many.writer->WriteFormatted("%d-%s", 42, "z");
    // The empty string in the list still gets its line feed, while WriteChar and WriteFormatted
    // add none, so "c" and "42-z" share the last line.
    EXPECT_EQ(many.Close(), "a\n\nb\nc42-z");
}

TEST(TextWriterTest, WritesLongStringsWhole) {
    const std::string text(10000, 'q');
    TextWriterOnMemory w;
    w.writer->WriteString(text.c_str());
    EXPECT_EQ(w.Close(), text);
    EXPECT_FALSE(w.stream->IsOpen());
}

} // namespace
