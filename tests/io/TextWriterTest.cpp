#include "io/TextWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "io/StreamBytes.h"

namespace {

using WriterOnMemory = IoTest::WriterOnMemory<IO::TextWriter>;

TEST(TextWriterTest, WritesLinesWithBareLineFeeds) {
    WriterOnMemory w;
    w.writer->WriteLine("x");
    EXPECT_EQ(w.Close(), "x\n");

    WriterOnMemory empty;
    empty.writer->WriteLines(Util::Array<Util::String>());
    EXPECT_EQ(empty.Close(), "");

    WriterOnMemory many;
    many.writer->WriteLines({"a", "", "b"});
    many.writer->WriteChar('c');
    many.writer->WriteFormatted("%d-%s", 42, "z");
    EXPECT_EQ(many.Close(), "a\n\nb\nc42-z");
}

TEST(TextWriterTest, WritesLongStringsWhole) {
    const std::string text(10000, 'q');
    WriterOnMemory w;
    w.writer->WriteString(text.c_str());
    EXPECT_EQ(w.Close(), text);
    EXPECT_FALSE(w.stream->IsOpen());
}

} // namespace
