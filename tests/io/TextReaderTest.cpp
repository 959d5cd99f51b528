#include "io/TextReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/StreamBytes.h"

namespace {

using IO::TextReader;
using IoTest::StreamOf;

Ptr<TextReader> OpenTextReader(const std::string& bytes) {
    Ptr<TextReader> reader = TextReader::Create();
    reader->SetStream(StreamOf(bytes));
    EXPECT_TRUE(reader->Open());
    return reader;
}

std::vector<std::string> AllLines(TextReader& reader) {
    std::vector<std::string> lines;
    for (const Util::String& line : reader.ReadAllLines()) {
        lines.emplace_back(line.AsCharPtr());
    }
    return lines;
}

TEST(TextReaderTest, SplitsLinesAtLineFeeds) {
    struct Case { const char* bytes; std::vector<std::string> lines; };
    const Case cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb", {"a\r", "b"}},     // a carriage return stays in the line
        {"\n\nc", {"", "", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Ptr<TextReader> reader = OpenTextReader(c.bytes);
        EXPECT_EQ(AllLines(*reader), c.lines);
        EXPECT_TRUE(reader->Eof());
        EXPECT_EQ(reader->ReadLine(), Util::String(""));
    }
}

TEST(TextReaderTest, AssemblesLongLinesAcrossBlocksAndStopsAfterTheLineFeed) {
    // Lengths around the 63-byte block: the line feed at a block's last byte,
    // just after it, and a line of four blocks.
    for (const size_t length : {62u, 63u, 64u, 126u, 200u}) {
        SCOPED_TRACE(length);
        std::string line;
        for (size_t i = 0; i < length; i++) {
            line.push_back(static_cast<char>('a' + i % 26));
        }
        Ptr<TextReader> reader = OpenTextReader(line + "\nnext\n");
        EXPECT_EQ(std::string(reader->ReadLine().AsCharPtr()), line);
        EXPECT_EQ(reader->GetStream()->GetPosition(), static_cast<int32_t>(length + 1));
        EXPECT_EQ(reader->ReadLine(), Util::String("next"));
    }
}

TEST(TextReaderTest, ReadsCharactersAndEverything) {
    Ptr<TextReader> reader = OpenTextReader("xy\nz");
    EXPECT_EQ(reader->ReadChar(), 'x');
    // ReadAll starts from the beginning whatever has been read.
    EXPECT_EQ(reader->ReadAll(), Util::String("xy\nz"));
    EXPECT_EQ(OpenTextReader("")->ReadAll(), Util::String(""));
    EXPECT_EQ(OpenTextReader(std::string("ab\0cd", 5))->ReadAll(), Util::String("ab"));
}

} // namespace
