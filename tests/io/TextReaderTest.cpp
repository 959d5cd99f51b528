/*
 * Feeds byte strings to a text reader through memory streams and compares the lines or characters
 * that come back. The helpers open a reader over given bytes and turn its lines into standard
 * strings, which the tests then compare with literals. Beyond the text itself, the tests pin down
 * what the reader does to its stream: where it leaves the position, whether it closes it, and how
 * many reads and seeks it makes.
 */
#include "io/TextReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/StreamBytes.h"

namespace {

using IO::TextReader;
using IoTest::StreamOf;

// A failed Open is recorded but does not end the test, because GoogleTest's ASSERT macros cannot
// be used in a function that returns a value.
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
        // Empty input is at its end straight away, and ReadLine past the end gives an empty string
        // instead of failing.
        EXPECT_TRUE(reader->Eof());
        EXPECT_EQ(reader->ReadLine(), Util::String(""));
    }
}

TEST(TextReaderTest, AssemblesLongLinesAcrossBlocksAndStopsAfterTheLineFeed) {
    // Lengths around the 4 KB read-ahead: the line feed as a block's last
    // byte, just after it, and a line of several blocks. A stream the caller
    // opened stands just after the line feed once the reader is closed.
    const size_t block = 4096;
    // With length 4095 the line feed sits at offset 4095, the last byte of the first block; with
    // 4096 it is the first byte of the second.
    const size_t lengths[] = {62, 63, 64, 200, block - 2, block - 1, block, 3 * block + 5};
    for (const size_t length : lengths) {
        SCOPED_TRACE(length);
        std::string line;
        for (size_t i = 0; i < length; i++) {
            // 4096 is no multiple of 26, so neighbouring blocks start on different letters and a
            // lost, doubled or swapped block changes the line.
            line.push_back(static_cast<char>('a' + i % 26));
        }
        Ptr<TextReader> reader = OpenTextReader(line + "\nnext\n");
        EXPECT_EQ(std::string(reader->ReadLine().AsCharPtr()), line);
        EXPECT_EQ(reader->ReadLine(), Util::String("next"));
        EXPECT_TRUE(reader->Eof());

        Ptr<IO::MemoryStream> stream = StreamOf(line + "\nnext\n");
        ASSERT_TRUE(stream->Open());
        Ptr<TextReader> onOpen = TextReader::Create();
        onOpen->SetStream(stream);
        ASSERT_TRUE(onOpen->Open());
        EXPECT_EQ(std::string(onOpen->ReadLine().AsCharPtr()), line);
        onOpen->Close();
        EXPECT_TRUE(stream->IsOpen());
        // The read-ahead has to be given back: for length 62 the stream holds 68 bytes, yet
        // closing must leave it at 63, the "n" of "next".
        EXPECT_EQ(stream->GetPosition(), static_cast<int32_t>(length + 1));
        EXPECT_EQ(onOpen->Open() ? onOpen->ReadLine() : Util::String("not open"), Util::String("next"));
    }
}

// A memory stream that counts the reads and seeks made of it.
class CountingStream : public IO::MemoryStream {
public:
    int32_t Read(void* buffer, int32_t count) override {
        reads++;
        return IO::MemoryStream::Read(buffer, count);
    }
    void Seek(int32_t offset, SeekOrigin origin) override {
        seeks++;
        IO::MemoryStream::Seek(offset, origin);
    }
    int reads = 0;
    int seeks = 0;
};

// A font description is some 150 lines in 5 KB: its reads follow its size
// (blocks of 4 KB), not its lines.
TEST(TextReaderTest, ReadsAFileOfManyLinesInAFewReads) {
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; text.size() < 5000; i++) {
        expected.push_back("Char \"" + std::to_string(i) + "\"; Width " + std::to_string(i % 17));
        text += expected.back() + "\r\n";
        // The reader splits at the line feed alone, so each expected line keeps its carriage
        // return.
        expected.back() += "\r";
    }
    for (const bool allAtOnce : {true, false}) {
        SCOPED_TRACE(allAtOnce ? "ReadAllLines" : "ReadLine until Eof");
        Ptr<CountingStream> stream(new CountingStream());
        stream->SetAccessMode(IO::Stream::WriteAccess);
        stream->Open();
        stream->Write(text.data(), static_cast<int32_t>(text.size()));
        stream->Close();
        Ptr<TextReader> reader = TextReader::Create();
        reader->SetStream(stream.Cast<IO::Stream>());
        ASSERT_TRUE(reader->Open());
        // Counting starts after Open, so only the reading and the closing are measured.
        stream->reads = 0;
        stream->seeks = 0;
        std::vector<std::string> lines;
        if (allAtOnce) {
            lines = AllLines(*reader);
        } else {
            while (!reader->Eof()) {
                lines.emplace_back(reader->ReadLine().AsCharPtr());
            }
        }
        reader->Close();
        EXPECT_EQ(lines, expected);
        // Just over 5000 bytes fill two blocks, which leaves one read to spare for finding the
        // end.
        EXPECT_LE(stream->reads, 3);
        EXPECT_EQ(stream->seeks, 0);
    }
}

TEST(TextReaderTest, ReadsCharactersAndEverything) {
    Ptr<TextReader> reader = OpenTextReader("xy\nz");
    EXPECT_EQ(reader->ReadChar(), 'x');
    // ReadAll starts from the beginning whatever has been read.
    EXPECT_EQ(reader->ReadAll(), Util::String("xy\nz"));
    EXPECT_EQ(OpenTextReader("")->ReadAll(), Util::String(""));
    // The explicit length 5 carries the zero byte into the stream; the text read back ends before
    // it.
    EXPECT_EQ(OpenTextReader(std::string("ab\0cd", 5))->ReadAll(), Util::String("ab"));
}

} // namespace
