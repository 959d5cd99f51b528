/*
 * Pins down the exact bytes that the XML writer and the document printer produce, and checks that
 * saved text reads back unchanged. Most tests drive a writer over a memory stream with nested
 * BeginNode and EndNode calls, then compare the text returned by Close with a literal. Others load
 * text into an XmlDocument and save it to a second stream, which covers input the writer calls do
 * not create. The failing save is set up with a stream that refuses to be reopened.
 */
#include "io/XmlWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "io/StreamBytes.h"
#include "io/XmlDocument.h"
#include "io/XmlReader.h"

namespace {

using IO::XmlWriter;
using IoTest::BytesOf;
using Util::String;

// The space before the closing mark and the newline are part of the compared bytes. Documents that
// declared a legacy encoding are expected to come back with this same line.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

// Closing must also have saved the document.
struct WriterOnMemory : IoTest::WriterOnMemory<XmlWriter> {
    // Hides the base's Close, so the inner call must be qualified or it would call itself. Saved
    // is asked only after the base has closed the writer, because closing is what saves.
    std::string Close() {
        const std::string bytes = IoTest::WriterOnMemory<XmlWriter>::Close();
        EXPECT_TRUE(writer->Saved());
        return bytes;
    }
};

TEST(XmlWriterTest, PrintsTheFixedLayout) {
    WriterOnMemory w;
    w.writer->BeginNode("Root");
    w.writer->BeginNode("Child");
    w.writer->EndNode();
    w.writer->EndNode();
    // A node with neither children nor content collapses into one self-closing tag. Each level of
    // depth adds four spaces.
    EXPECT_EQ(w.Close(), std::string(kDeclaration) + "<Root>\n    <Child />\n</Root>\n");

    WriterOnMemory rich;
    rich.writer->BeginNode("Profile");
    rich.writer->SetString("name", "a<b");
    rich.writer->SetInt("n", -3);
    rich.writer->SetString("name", "a&b");   // replaces the earlier value in place
    // The spaces inside the printed comment come from this text. The printer adds none, as the
    // parsed <!--c--> further down shows.
    rich.writer->WriteComment(" note ");
    rich.writer->BeginNode("attrName");
    // Text content keeps the node on one line, where a child node would put the end tag on a line
    // of its own.
    rich.writer->WriteContent("x > y");
    rich.writer->EndNode();
    rich.writer->BeginNode("Deep");
    rich.writer->BeginNode("Deeper");
    rich.writer->SetBool("on", false);
    rich.writer->EndNode();
    rich.writer->EndNode();
    rich.writer->EndNode();
    EXPECT_EQ(rich.Close(), std::string(kDeclaration) +
                                "<Profile name=\"a&amp;b\" n=\"-3\">\n"
                                "    <!-- note -->\n"
                                "    <attrName>x &gt; y</attrName>\n"
                                "    <Deep>\n"
                                "        <Deeper on=\"false\" />\n"
                                "    </Deep>\n"
                                "</Profile>\n");
}

TEST(XmlWriterTest, WritesNumbersWithSixDecimals) {
    WriterOnMemory w;
    w.writer->BeginNode("V");
    w.writer->SetBool("t", true);
    w.writer->SetFloat("half", 0.5f);
    // The four components are joined by bare commas, while the matrix below uses a comma and a
    // space. The values are exact in binary, so six decimals involve no rounding.
    w.writer->SetFloat4("f4", Math::float4(1, -2, 0.25f, 4));
    // A default-constructed matrix is expected to print as the identity. Rows print in order, so
    // row 3 supplies the last four numbers: 5, 6, 7, 1.
    Math::matrix44 m;
    m.row(3) = Math::float4(5, 6, 7, 1);
    w.writer->SetMatrix44("m", m);
    w.writer->EndNode();
    EXPECT_EQ(w.Close(), std::string(kDeclaration) +
                             "<V t=\"true\" half=\"0.500000\" f4=\"1.000000,-2.000000,0.250000,4.000000\" "
                             "m=\"1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, "
                             "0.000000, 0.000000, 1.000000, 0.000000, 5.000000, 6.000000, 7.000000, 1.000000\" />\n");
}

TEST(XmlWriterTest, QuotesValuesHoldingDoubleQuotesWithSingleQuotes) {
    WriterOnMemory w;
    w.writer->BeginNode("Q");
    // The double quotes in the value switch the delimiter to single quotes, yet they are still
    // escaped as &quot;.
    w.writer->SetString("say", "he said \"hi\"");
    // A raw tab in an attribute would be normalized to a space by an XML parser, so it is printed
    // as a character reference.
    w.writer->SetString("ctl", "a\tb");
    w.writer->EndNode();
    EXPECT_EQ(w.Close(), std::string(kDeclaration) + "<Q say='he said &quot;hi&quot;' ctl=\"a&#x09;b\" />\n");
}

// A profile value of more than 4095 characters used to be cut by the
// formatting, leaving a file that no longer parsed.
TEST(XmlWriterTest, LongValuesSurviveARoundTrip) {
    std::string longText(9000, 'v');
    // The tail makes a cut visible at the very end, and its ampersand checks that escaping still
    // works after 9000 characters.
    longText += "&end";
    const std::string longName(5000, 'N');
    // Declared outside the block so that the written bytes outlive the writer and the reader can
    // open them.
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    {
        Ptr<XmlWriter> writer = XmlWriter::Create();
        writer->SetStream(stream);
        ASSERT_TRUE(writer->Open());
        writer->BeginNode(longName.c_str());
        writer->SetString("value", longText.c_str());
        writer->WriteContent(longText.c_str());
        writer->EndNode();
        // Released while open: the document is written.
    }
    Ptr<IO::XmlReader> reader = IO::XmlReader::Create();
    reader->SetStream(stream);
    ASSERT_TRUE(reader->Open());
    // After Open the reader already stands on the root node, so nothing has to be navigated first.
    EXPECT_EQ(std::string(reader->GetCurrentNodeName().AsCharPtr()), longName);
    EXPECT_EQ(std::string(reader->GetString("value").AsCharPtr()), longText);
    EXPECT_EQ(std::string(reader->GetContent().AsCharPtr()), longText);
}

TEST(XmlWriterTest, PrintsParsedNodesOfEveryKind) {
    // Comments, unknown nodes, CDATA and a byte-order mark come only from a
    // parsed document; the printer still lays them out.
    Ptr<IO::MemoryStream> in = IoTest::StreamOf(
        "\xEF\xBB\xBF<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE x><a><!--c--><b><![CDATA[1<2]]></b></a>");
    in->SetAccessMode(IO::Stream::ReadAccess);
    ASSERT_TRUE(in->Open());
    IO::XmlDocument document;
    ASSERT_TRUE(document.LoadFromStream(in));
    in->Close();
    EXPECT_TRUE(document.HasByteOrderMark());
    Ptr<IO::MemoryStream> out = IO::MemoryStream::Create();
    out->SetAccessMode(IO::Stream::WriteAccess);
    ASSERT_TRUE(out->Open());
    EXPECT_TRUE(document.SaveToStream(out));
    out->Close();
    // The declaration keeps its standalone attribute and gains no encoding. CDATA is printed raw,
    // with its bare <, and the end tag after it is expected at the start of the line.
    EXPECT_EQ(BytesOf(out), "\xEF\xBB\xBF<?xml version=\"1.0\" standalone=\"yes\" ?>\n"
                            "<!DOCTYPE x>\n"
                            "<a>\n"
                            "    <!--c-->\n"
                            "    <b>\n"
                            "        <![CDATA[1<2]]>\n"
                            "</b>\n"
                            "</a>\n");
}

// A stream that opens once; a second Open fails.
class OneShotStream : public IO::MemoryStream {
public:
    // The first call sees 0 and goes to the base class. Later calls see a higher count and return
    // false without reaching it.
    bool Open() override { return _opens++ == 0 && MemoryStream::Open(); }

private:
    int _opens = 0;
};

TEST(XmlWriterTest, ASaveThatCannotWriteIsReportedAsFailed) {
    Ptr<OneShotStream> stream = new OneShotStream();
    // The bytes stay in memory; the URI gives the warning a name to report.
    stream->SetURI(IO::URI("file:///profiles/p.xml"));
    Ptr<XmlWriter> writer = XmlWriter::Create();
    writer->SetStream(stream);
    ASSERT_TRUE(writer->Open());
    writer->BeginNode("Profile");
    writer->EndNode();
    // Closing the stream under the open writer uses up its only opening, so the save in Close has
    // no way to succeed.
    stream->Close();
    testing::internal::CaptureStderr();
    writer->Close();
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(writer->Saved());
    EXPECT_NE(warning.find("XmlWriter::Close(): failed to write 'file:///profiles/p.xml'!"), std::string::npos);
}

} // namespace

namespace {

// Loads the text into a document and prints it again.
std::string Resave(const std::string& text) {
    // The checks here are EXPECT and not ASSERT because a fatal assertion cannot be used in a
    // function that returns a value.
    Ptr<IO::MemoryStream> in = IoTest::StreamOf(text);
    in->SetAccessMode(IO::Stream::ReadAccess);
    EXPECT_TRUE(in->Open());
    IO::XmlDocument document;
    EXPECT_TRUE(document.LoadFromStream(in)) << document.GetErrorText().AsCharPtr();
    in->Close();
    Ptr<IO::MemoryStream> out = IO::MemoryStream::Create();
    out->SetAccessMode(IO::Stream::WriteAccess);
    EXPECT_TRUE(out->Open());
    EXPECT_TRUE(document.SaveToStream(out));
    out->Close();
    return BytesOf(out);
}

} // namespace

// Engine text is UTF-8: character references and declared legacy encodings
// are read as UTF-8 and printed as UTF-8, so a saved file reads back the same.
TEST(XmlWriterTest, CharacterReferencesAndLegacyEncodingsRoundTripAsUtf8) {
    struct Case { const char* name; std::string text; std::string printed; };
    // The same byte means different characters by encoding: \x80 is U+0080 in ISO-8859-1 and
    // prints as C2 80, but is the euro sign U+20AC in windows-1252 and prints as E2 82 AC.
    const Case cases[] = {
        {"references, no declaration", "<a t=\"&#x2014;\">&#128273;&#233;</a>",
         "<a t=\"\xE2\x80\x94\">\xF0\x9F\x94\x91\xC3\xA9</a>\n"},
        {"references under UTF-8", std::string(kDeclaration) + "<a t=\"&#8364;\" />",
         std::string(kDeclaration) + "<a t=\"\xE2\x82\xAC\" />\n"},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a t=\"caf\xE9\">\xA9\x80</a>",
         std::string(kDeclaration) + "<a t=\"caf\xC3\xA9\">\xC2\xA9\xC2\x80</a>\n"},
        {"windows-1252", "<?xml version='1.0' encoding='windows-1252'?><a>\x80 \x97 \xE9</a>",
         std::string(kDeclaration) + "<a>\xE2\x82\xAC \xE2\x80\x94 \xC3\xA9</a>\n"},
        {"UTF-8 as it was", std::string(kDeclaration) + "<a>caf\xC3\xA9</a>",
         std::string(kDeclaration) + "<a>caf\xC3\xA9</a>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string printed = Resave(c.text);
        EXPECT_EQ(printed, c.printed);
        // Printed text must be a fixed point. For the legacy cases this catches a second
        // conversion of bytes that are already UTF-8.
        EXPECT_EQ(Resave(printed), printed);
    }
}

TEST(XmlWriterTest, NeverPrintsInvalidUtf8) {
    WriterOnMemory w;
    w.writer->BeginNode("Root");
    // E9 opens a three-byte UTF-8 sequence that never continues, so it is replaced by U+FFFD, the
    // bytes EF BF BD.
    w.writer->SetString("name", "caf\xE9");
    // These are the first two bytes of a four-byte sequence. The pair gives one replacement
    // character, not one per byte.
    w.writer->WriteContent("\xF0\x9F");
    w.writer->EndNode();
    EXPECT_EQ(w.Close(),
              std::string(kDeclaration) + "<Root name=\"caf\xEF\xBF\xBD\">\xEF\xBF\xBD</Root>\n");
}
