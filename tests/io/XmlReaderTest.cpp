/*
 * Parses small XML texts from memory streams and walks the result with a reader that keeps one
 * current element. Opening places the reader on the root; path and child calls then move it, and
 * the attribute and content calls read from wherever it stands. Questions such as whether a node
 * exists, and loops over children, answer with a bool. Malformed documents, missing nodes and
 * missing required attributes end the process with exit code 3 and a message naming the file,
 * which the death tests match.
 */
#include "io/XmlReader.h"

#include <gtest/gtest.h>

#include <string>

#include "io/StreamBytes.h"
#include "io/XmlDocument.h"
#include "support/FileContents.h"

namespace {

using IO::XmlReader;
using Util::String;

const char* const kLayout =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
    "<Workbook>\n"
    "    <Table name=\"first\">\n"
    "        <Row i=\"1\" />\n"
    "        <Row i=\"2\" />\n"
    "        <Other />\n"
    "        <Row i=\"3\" />\n"
    "    </Table>\n"
    "    <Values b=\"true\" i=\"-42\" f=\"0.25\" f2=\"1, 2\" three=\"1,2 ,3\" four=\"1\t2 3,4\"\n"
    "            m=\"1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1\">text &amp; more</Values>\n"
    "    <Data><![CDATA[<raw>]]></Data>\n"
    "</Workbook>\n";

// The URI is the name that error messages give the document, so the death tests look for
// "layout.xml" in them.
Ptr<XmlReader> OpenXml(const std::string& text, const char* uri = "file:///data/layout.xml") {
    Ptr<XmlReader> reader = XmlReader::Create();
    reader->SetStream(IoTest::StreamOf(text, uri));
    EXPECT_TRUE(reader->Open());
    return reader;
}

TEST(XmlReaderTest, FollowsNodePaths) {
    Ptr<XmlReader> reader = OpenXml(kLayout);
    EXPECT_EQ(reader->GetCurrentNodeName(), String("Workbook"));
    struct Case { const char* path; bool found; };
    const Case cases[] = {
        {"/Workbook", true},
        {"Table/Row", true},
        {"Table//Row/", true},       // doubled and trailing slashes are ignored
        {"./Table/./Row", true},     // "." changes nothing
        {"Table/Row/..", true},
        {"/Workbook/Table/Other", true},
        {"/Table", false},           // absolute paths start with the root's name
        {"Table/Missing", false},
        {"/", false},                // the document is not an element
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // HasNode must leave the current element alone: the relative paths in the table all start
        // from "Workbook", and one move would break the rows after it.
        EXPECT_EQ(reader->HasNode(c.path), c.found);
    }
    // The path goes down to a "Row" and back up, so the reader ends on "Table", and "Other" below
    // is then found relative to it.
    reader->SetToNode("Table/Row/..");
    EXPECT_EQ(reader->GetCurrentNodeName(), String("Table"));
    reader->SetToNode("Other");
    EXPECT_EQ(reader->GetCurrentNodePath(), String("/Workbook/Table/Other"));
    reader->SetToNode("/Workbook");
    // An absolute path is followed from the document, whatever the current element is.
    reader->SetToNode(String("/Workbook/Table/Other"));
    EXPECT_EQ(reader->GetCurrentNodeName(), String("Other"));
}

TEST(XmlReaderTest, ChildLoopsEndWhereTheyBegan) {
    Ptr<XmlReader> reader = OpenXml(kLayout);
    reader->SetToNode("Table");
    std::string seen;
    // This call moves down to the first match. SetToNextChild moves on from sibling to sibling
    // and, when none is left, returns false and steps back to the parent, so a loop has to run to
    // its end to land on "Table" again.
    ASSERT_TRUE(reader->SetToFirstChild("Row"));
    do {
        seen += reader->GetString("i").AsCharPtr();
    } while (reader->SetToNextChild("Row"));
    // "Other" lies between the second and third "Row" and is skipped by name.
    EXPECT_EQ(seen, "123");
    EXPECT_EQ(reader->GetCurrentNodeName(), String("Table"));

    int children = 0;
    ASSERT_TRUE(reader->SetToFirstChild());
    do {
        children++;
    } while (reader->SetToNextChild());
    EXPECT_EQ(children, 4);
    // A failed search for a first child does not move the reader, unlike the end of a loop.
    EXPECT_FALSE(reader->SetToFirstChild("Missing"));
    EXPECT_EQ(reader->GetCurrentNodeName(), String("Table"));

    // The root stays put: it has no element above it.
    reader->SetToNode("/Workbook");
    EXPECT_FALSE(reader->SetToParent());
    EXPECT_FALSE(reader->SetToNextChild());
    EXPECT_EQ(reader->GetCurrentNodeName(), String("Workbook"));
}

TEST(XmlReaderTest, ReadsTypedAttributes) {
    Ptr<XmlReader> reader = OpenXml(kLayout);
    reader->SetToNode("Values");
    EXPECT_TRUE(reader->GetBool("b"));
    EXPECT_EQ(reader->GetInt("i"), -42);
    EXPECT_EQ(reader->GetFloat("f"), 0.25f);
    EXPECT_EQ(reader->GetFloat2("f2").y(), 2.0f);
    // Three numbers are enough for a float4; the missing fourth becomes 0.
    EXPECT_EQ(reader->GetFloat4("three"), Math::float4(1, 2, 3, 0));
    EXPECT_EQ(reader->GetFloat4("four"), Math::float4(1, 2, 3, 4));
    // The sixteen numbers fill the matrix row by row, so the last four, 5, 6, 7 and 1, are row 3.
    EXPECT_EQ(reader->GetMatrix44("m").row(3), Math::float4(5, 6, 7, 1));

    const Util::Array<String> attrs = reader->GetAttrs();
    ASSERT_EQ(attrs.Size(), 7);
    // Names come in the order of the text, from "b" to "m".
    EXPECT_EQ(attrs[0], String("b"));
    EXPECT_EQ(attrs[6], String("m"));

    EXPECT_EQ(reader->GetOptString("absent", "fallback"), String("fallback"));
    EXPECT_EQ(reader->GetOptInt("absent", 7), 7);
    // The default counts only when the attribute is absent; "i" exists, so its -42 wins over 7.
    EXPECT_EQ(reader->GetOptInt("i", 7), -42);
    EXPECT_FALSE(reader->GetOptBool("absent", false));
    EXPECT_EQ(reader->GetOptFloat("absent", 1.5f), 1.5f);
    EXPECT_EQ(reader->GetOptFloat4("absent", Math::float4(9, 9, 9, 9)), Math::float4(9, 9, 9, 9));

    ASSERT_TRUE(reader->HasContent());
    EXPECT_EQ(reader->GetContent(), String("text & more"));
    reader->SetToNode("../Data");
    ASSERT_TRUE(reader->HasContent());
    // The CDATA text is content as it stands: "<raw>" does not become an element.
    EXPECT_EQ(reader->GetContent(), String("<raw>"));
    reader->SetToNode("/Workbook/Table");
    // "Table" holds nothing but elements and the white space between them, which is not content.
    EXPECT_FALSE(reader->HasContent());
}

TEST(XmlReaderTest, CarriageReturnLineEndsCountLikeLineFeeds) {
    const std::string lf = "<a>\n<b />\n\n<c x=\"1\n2\" />\n</a>\n";
    for (const std::string& ending : {std::string("\n"), std::string("\r\n"), std::string("\r")}) {
        std::string text;
        for (char ch : lf) {
            text += ch == '\n' ? ending : std::string(1, ch);
        }
        SCOPED_TRACE(testing::PrintToString(ending));
        Ptr<XmlReader> reader = OpenXml(text);
        reader->SetToNode("b");
        EXPECT_EQ(reader->GetCurrentNodeLineNumber(), 2);
        reader->SetToNode("../c");
        EXPECT_EQ(reader->GetCurrentNodeLineNumber(), 4);
    }
}

TEST(XmlReaderTest, LeavesAStreamItDidNotOpenOpen) {
    Ptr<IO::MemoryStream> stream = IoTest::StreamOf("<a />");
    stream->SetAccessMode(IO::Stream::ReadAccess);
    ASSERT_TRUE(stream->Open());
    Ptr<XmlReader> reader = XmlReader::Create();
    reader->SetStream(stream);
    ASSERT_TRUE(reader->Open());
    reader->Close();
    // The stream was open before the reader got it, so closing it stays with the caller.
    EXPECT_TRUE(stream->IsOpen());
    stream->Close();
}

TEST(XmlReaderTest, AcceptsNestingUpToTheLimit) {
    std::string text;
    // Exactly the limit must still parse; the death test below goes over it.
    for (int i = 0; i < IO::XmlDocument::kMaxNestingDepth; i++) {
        text += "<a>";
    }
    for (int i = 0; i < IO::XmlDocument::kMaxNestingDepth; i++) {
        text += "</a>";
    }
    Ptr<XmlReader> reader = OpenXml(text);
    EXPECT_TRUE(reader->HasNode("a/a/a"));
}

using XmlReaderDeathTest = ::testing::Test;

// GoogleTest runs suites whose names end in "DeathTest" before the others, which is why these
// tests do not share the suite name above.
TEST(XmlReaderDeathTest, BadDocumentsAreFatalAndNameTheFile) {
    struct Case { const char* name; std::string text; const char* message; };
    std::string deep;
    // Without any line feed the whole text is row 1, which the expected message states along with
    // the limit of 1000 levels.
    for (int i = 0; i <= 100000; i++) {
        deep += "<a>";
    }
    const Case cases[] = {
        {"malformed", "<a>\n<b>\n</a>",
         "XmlReader::Open\\(\\): failed to open stream as XML 'file:///data/layout.xml'\nTinyXML error: .*row 3"},
        {"empty", "", "failed to open stream as XML 'file:///data/layout.xml'\nTinyXML error: Error document empty."},
        {"no element", "<!-- nothing -->", "TinyXML error: Error document empty."},
        {"too deep", deep, "layout.xml'\nTinyXML error: Elements nested deeper than 1000 levels \\(row 1\\)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each document is opened in a child process, so the loop goes on after the fatal error.
        EXPECT_EXIT(OpenXml(c.text), ::testing::ExitedWithCode(3), c.message);
    }
    // Refused encodings name the file and the reason.
    const Case refused[] = {
        {"UTF-16 with a mark", std::string("\xFF\xFE<\0a\0/\0>\0", 10), "layout.xml'\nTinyXML error: UTF-16"},
        {"UTF-16 without", std::string("<\0a\0/\0>\0", 8), "layout.xml'\nTinyXML error: UTF-16"},
        {"other encoding", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a/>",
         "layout.xml'\nTinyXML error: the encoding 'Shift_JIS' is not read"},
        {"undeclared bytes", "<a>\n\xE9t\xE9</a>", "layout.xml'\nTinyXML error: the text is not UTF-8 \\(row 2\\)"},
        {"internal subset", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
         "layout.xml'\nTinyXML error: a document type with an internal subset"},
    };
    // The UTF-16 texts contain zero bytes and are therefore built with explicit lengths, 10 with
    // the mark and 8 without. The stray byte in "undeclared bytes" follows the line feed, hence
    // row 2.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(OpenXml(c.text), ::testing::ExitedWithCode(3), c.message);
    }
    // With no URI the message ends in "XML!" instead of quoting a name.
    EXPECT_EXIT(OpenXml("", nullptr), ::testing::ExitedWithCode(3),
                "failed to open stream as XML!\nTinyXML error: Error document empty.");
    // An entry password in the stream's URI never reaches a message or the log.
    EXPECT_EXIT(OpenXml("<a>", "zip:///data/pack?file=pack/a.xml&pwd=secret"), ::testing::ExitedWithCode(3),
                "failed to open stream as XML 'zip:///data/pack\\?file=pack/a.xml&pwd=\\*\\*\\*'");
}

std::string ReadFixture(const char* name) {
    return TestSupport::ReadFile(std::string(CORVANE_TEST_DATA) + "/io/" + name);
}

// Found by fuzzing: TinyXML steps over a UTF-8 lead byte's whole sequence, so
// a lead byte at the very end of the text took the parser past its buffer.
// Whatever the outcome, nothing may be read beyond it (the sanitizer checks).
TEST(XmlReaderDeathTest, IncompleteCharactersAtTheEndAreReadSafely) {
    EXPECT_EXIT(OpenXml(ReadFixture("utf8-lead-at-end.xml")), ::testing::ExitedWithCode(3),
                "failed to open stream as XML 'file:///data/layout.xml'");
    const std::string lineEnds(40, '\r');
    const char* const heads[] = {"<a>", "<a>x", "<a b=\"", "<a><b", "<a><!--", "<a><![CDATA[", "<a b='1'>\r\n<c d="};
    // Each sequence is cut short: "\xC2" lacks one byte, "\xE0" two, "\xF0" three, and
    // "\xF4\x8F\x8F" has three of its four.
    const char* const leads[] = {"\xC2", "\xE0", "\xEF", "\xEF\xBB", "\xF0", "\xF4\x8F\x8F"};
    for (const char* head : heads) {
        for (const char* lead : leads) {
            // The seven heads stop in different parser states, such as text, tag, attribute value,
            // comment and CDATA, and each meets all six endings: 42 texts.
            const std::string text = std::string(head) + lineEnds + "x" + lead;
            SCOPED_TRACE(testing::PrintToString(text));
            Ptr<IO::MemoryStream> stream = IoTest::StreamOf(text);
            stream->SetAccessMode(IO::Stream::ReadAccess);
            ASSERT_TRUE(stream->Open());
            IO::XmlDocument document;
            // The document is loaded directly because it reports failure by its result, so all the
            // texts can run in this one process, where the reader would end it.
            EXPECT_FALSE(document.LoadFromStream(stream));
            stream->Close();
        }
    }
}

TEST(XmlReaderDeathTest, MissingNodesAndAttributesAreFatal) {
    Ptr<XmlReader> reader = OpenXml(kLayout);
    EXPECT_EXIT(reader->GetString("absent"), ::testing::ExitedWithCode(3),
                "XmlReader: attribute 'absent' doesn't exist on node 'Workbook'!\nFile: "
                "'file:///data/layout.xml', line 2");
    EXPECT_EXIT(reader->SetToNode("Table/Nothing"), ::testing::ExitedWithCode(3),
                "XmlReader::SetToNode\\(Table/Nothing\\): node to found!\nFile: 'file:///data/layout.xml'");
    // A path above the root is an error even for HasNode, which otherwise answers false for a node
    // it cannot find.
    EXPECT_EXIT(reader->HasNode(".."), ::testing::ExitedWithCode(3),
                "XmlStream::FindNode\\(..\\): path points above root node!");
    // The fatal calls above ran in child processes, so the reader here still stands on "Workbook"
    // and finds "Values" below it.
    reader->SetToNode("Values");
    // "-42" is not accepted as a boolean: the read ends the process instead of returning false.
    EXPECT_EXIT(reader->GetBool("i"), ::testing::ExitedWithCode(3), "");
}

} // namespace
