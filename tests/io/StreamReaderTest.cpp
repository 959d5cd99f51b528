#include "io/StreamReader.h"

#include <gtest/gtest.h>

#include "foundation/core/Factory.h"
#include "io/BinaryReader.h"
#include "io/StreamBytes.h"
#include "io/StreamWriter.h"
#include "io/TextReader.h"
#include "support/ClassRegistration.h"

namespace {

using Util::String;

TEST(StreamReaderTest, ReadersAndWritersAreCreatedByName) {
    const TestSupport::RegisteredClass cases[] = {
        {"IO::StreamReader", "STRR", "Core::RefCounted"},
        {"IO::BinaryReader", "BINR", "IO::StreamReader"},
        {"IO::TextReader", "TXTR", "IO::StreamReader"},
        {"IO::StreamWriter", "STWR", "Core::RefCounted"},
        {"IO::TextWriter", "TXTW", "IO::StreamWriter"},
        {"IO::XmlReader", "XMLR", "IO::StreamReader"},
        {"IO::XmlWriter", "XMLW", "IO::StreamWriter"},
        {"IO::ExcelXmlReader", "EXRD", "IO::StreamReader"},
        {"IO::LogFileConsoleHandler", "LFCH", "IO::ConsoleHandler"},
    };
    for (const TestSupport::RegisteredClass& c : cases) {
        const Core::Rtti* rtti = TestSupport::ExpectRegistered(c);
        if (rtti == nullptr) {
            continue;
        }
        Ptr<Core::RefCounted> object = Core::Factory::Instance()->Create(String(c.name));
        EXPECT_TRUE(object->IsInstanceOf(*rtti)) << c.name;
    }
}

TEST(StreamReaderTest, OpensForReadingAndWritersForWriting) {
    Ptr<IO::MemoryStream> stream = IoTest::StreamOf("abc");
    Ptr<IO::StreamReader> reader = IO::StreamReader::Create();
    EXPECT_FALSE(reader->HasStream());
    reader->SetStream(stream);
    stream->SetAccessMode(IO::Stream::ReadWriteAccess);
    ASSERT_TRUE(reader->Open());
    EXPECT_EQ(stream->GetAccessMode(), IO::Stream::ReadAccess);
    EXPECT_FALSE(reader->Eof());
    reader->Close();
    EXPECT_FALSE(stream->IsOpen());

    Ptr<IO::StreamWriter> writer = IO::StreamWriter::Create();
    writer->SetStream(stream);
    ASSERT_TRUE(writer->Open());
    EXPECT_EQ(stream->GetAccessMode(), IO::Stream::WriteAccess);
    writer->Close();
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_FALSE(writer->IsOpen());
}

// A reader that runs ahead of its stream (the text reader's block, the binary
// reader's mapped view) knows its end better than the stream does. A caller
// that holds it as a StreamReader got the stream's answer: a text reader with
// a line still unread was at its end, a mapped binary reader read to its end
// was not.
TEST(StreamReaderTest, EofThroughTheBaseIsTheReadersOwn) {
    Ptr<IO::TextReader> text = IO::TextReader::Create();
    text->SetStream(IoTest::StreamOf("a\nb\n"));
    ASSERT_TRUE(text->Open());
    Ptr<IO::BinaryReader> binary = IO::BinaryReader::Create();
    binary->SetMemoryMappingEnabled(true);
    binary->SetStream(IoTest::StreamOf("xy"));
    ASSERT_TRUE(binary->Open());
    ASSERT_TRUE(binary->IsMapped());

    const IO::StreamReader& textBase = *text;
    const IO::StreamReader& binaryBase = *binary;
    EXPECT_EQ(text->ReadLine(), String("a"));
    EXPECT_FALSE(textBase.Eof());
    EXPECT_EQ(text->ReadLine(), String("b"));
    EXPECT_TRUE(textBase.Eof());

    EXPECT_EQ(binary->ReadChar(), 'x');
    EXPECT_FALSE(binaryBase.Eof());
    EXPECT_EQ(binary->ReadChar(), 'y');
    EXPECT_TRUE(binaryBase.Eof());
    text->Close();
    binary->Close();
}

} // namespace
