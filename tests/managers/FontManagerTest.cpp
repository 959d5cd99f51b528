/*
 * Checks text measuring through the font manager: its extents must equal those of the font itself,
 * repeated calls must share one loaded font, and a string that is no font name must give a zero
 * extent. The fixture points the "fnt" assign at the test data before it activates the manager,
 * and deactivates the manager after each test.
 */
#include "managers/FontManager.h"

#include "coreui/Font.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The three-glyph font of the font tests under "fnt:".
class FontManagerTest : public ::testing::Test {
protected:
    FontManagerTest() {
        IO::AssignRegistry::Instance()->SetAssign(
            IO::Assign("fnt", ("file:///" + std::string(CORVANE_TEST_DATA) + "/coreui").c_str()));
        _fonts->OnActivate();
    }
    ~FontManagerTest() override { _fonts->OnDeactivate(); }

    Ptr<IO::IoServer> _io = IO::IoServer::Create();
    Ptr<FontManager> _fonts = FontManager::Create();
};

TEST_F(FontManagerTest, MeasuresAsTheFontItselfAndLoadsEachFontOnce) {
    const Ptr<Font> own = Font::LoadNamed("three");
    struct Case {
        const char* text;
        uint32_t alignment;
    };
    for (const Case c : {Case{"a?a", 0u}, Case{"aa aa", 2u | 8u}, Case{"", 1u}}) {
        SCOPED_TRACE(c.text);
        const Math::float4 managed = _fonts->GetTextExtent(10.0f, 20.0f, 200.0f, 100.0f, c.alignment, c.text, "three");
        const Math::float4 direct = own->MeasureText(10.0f, 20.0f, 200.0f, 100.0f, c.alignment, c.text);
        EXPECT_EQ(managed, direct);
        EXPECT_EQ(_fonts->GetTextExtent(10.0f, 20.0f, 200.0f, 100.0f, c.alignment, c.text, "three"), managed);
    }
    // Three cases with two managed calls each still leave one font, and the one loaded directly as
    // "own" is not counted.
    EXPECT_EQ(_fonts->GetNumFonts(), 1);
}

// A missing font file stops the game (the font's own rule); a name that is no
// font name at all gives an empty font.
TEST_F(FontManagerTest, ANameThatNamesNoFontMeasuresNothingWithOneWarning) {
    for (const char* name : {"../three", "fnt:three", ""}) {
        SCOPED_TRACE(name);
        TestSupport::ReportRecorder reports;
        EXPECT_EQ(_fonts->GetTextExtent(0.0f, 0.0f, 100.0f, 100.0f, 0, "aa", name), Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(_fonts->GetTextExtent(5.0f, 5.0f, 100.0f, 100.0f, 0, "a", name), Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
        // The recorder is new for each name, so the count covers two calls with different texts
        // and places: the second one must stay quiet.
        EXPECT_EQ(reports.GetReports().size(), 1u);
    }
}

} // namespace
