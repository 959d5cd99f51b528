/*
 * Feeds generated input to the XML, spreadsheet and binary readers through the helpers in
 * ReaderExercise.h. One test mutates seed documents for ExerciseXml, the other fills byte vectors
 * for ExerciseBinary. The helpers trap when a reader breaks a rule, such as a failed binary reader
 * recovering, so the tests themselves only count successes.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "io/ReaderExercise.h"
#include "support/FuzzMutation.h"

namespace {

const char* const kSeeds[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Window name=\"main\" pos=\"1,2,3\" on=\"true\">\n"
    "    <Button id=\"7\" rect=\"0, 0, 1, 1\" text='a \"b\"'>Label &amp; more</Button>\n"
    "    <!-- note --><Data><![CDATA[x<y]]></Data>\n</Window>\n",
    "<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"Texts\"><Table>"
    "<Row><Cell><Data>id</Data></Cell><Cell><Data>text</Data></Cell></Row>"
    "<Row><Cell ss:Index=\"2\"><Data>x</Data></Cell></Row><Row><Cell><Data>1</Data></Cell></Row>"
    "</Table></Worksheet><Worksheet ss:Name=\"B\"/></Workbook>",
    "\xEF\xBB\xBF<a b=\"1\"\r\n c='2'><b/><b><c d=\"yes\"/></b>text</a>",
};

const char* const kTokens[] = {"<", ">", "/>", "</", "<!--", "-->", "<![CDATA[", "]]>", "\"", "'", "=", "&",
                               "&#x41;", "&lt;", "<?xml version=\"1.0\"?>", "<a>", "</a>", "<Row>", "<Cell>",
                               "<Data>", "ss:Index=\"0\"", "ss:Index=\"-3\"", "ss:Index=\"99\"", "\r", "\n", "\0",
                               "\xff", "\xef\xbb\xbf", "..", "/", "true", "1e40", "nan"};

// Bounded random-input runs over mutated documents and random binary data:
// every input loads or is refused with a fatal report, never a crash (the
// sanitizer build checks). The long coverage-guided runs are the libFuzzer
// harnesses in fuzz/.
TEST(ReaderFuzzTest, MutatedDocumentsLoadOrAreRefused) {
    // A fixed seed gives the same inputs on every run, so a failing round can be repeated.
    std::mt19937 random(20240611u);
    int loaded = 0;
    const int kRounds = 5000;
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = TestSupport::Mutate(kSeeds[random() % std::size(kSeeds)], random, kTokens);
        SCOPED_TRACE(text);
        loaded += IoTest::ExerciseXml(reinterpret_cast<const uint8_t*>(text.data()), text.size()) ? 1 : 0;
    }
    // Both bounds matter: a reader that refuses everything or accepts everything would otherwise
    // pass unnoticed.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, kRounds);
}

TEST(ReaderFuzzTest, RandomBinaryDataReadsOrFails) {
    std::mt19937 random(7u);
    int complete = 0;
    const int kRounds = 20000;
    for (int round = 0; round < kRounds; ++round) {
        // Lengths run from 0 to 199. ExerciseBinary takes up to 24 leading bytes as its choices,
        // so 100 bytes leave 76 to read, and 24 or fewer leave an empty stream.
        std::vector<uint8_t> bytes(random() % 200);
        for (uint8_t& b : bytes) {
            // Zero comes up in at least a quarter of the draws; as a choice byte it selects
            // ReadChar.
            b = static_cast<uint8_t>(random() % 4 == 0 ? 0 : random());
        }
        complete += IoTest::ExerciseBinary(bytes.data(), bytes.size()) ? 1 : 0;
    }
    EXPECT_GT(complete, 0);
    EXPECT_LT(complete, kRounds);
}

} // namespace
