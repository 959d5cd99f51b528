#include "foundation/util/Guid.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "managers/FontManager.h"
#include "managers/TextsManager.h"
#include "support/ReportRecorder.h"
#include "ui/UISeams.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Util::Guid Id(int n) {
    return Util::Guid::FromStringStatic(("00000000-0000-0000-0000-00000000000" + std::to_string(n)).c_str());
}

// The managers on the test fixtures: "export:" holds texts.xml, "fnt:" the
// three-glyph font ("a" advance 12 and 20 high).
class TextAndFontManagersTest : public ::testing::Test {
protected:
    TextAndFontManagersTest() {
        IO::AssignRegistry::Instance()->SetAssign(
            IO::Assign("export", ("file:///" + std::string(CORVANE_TEST_DATA) + "/managers/texts").c_str()));
        IO::AssignRegistry::Instance()->SetAssign(
            IO::Assign("fnt", ("file:///" + std::string(CORVANE_TEST_DATA) + "/coreui").c_str()));
    }

    TestSupport::ReportRecorder _reports;
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
};

TEST_F(TextAndFontManagersTest, TextsComeByIdFromEveryWorksheetAndReachTheUI) {
    Ptr<TextsManager> texts = TextsManager::Create();
    texts->OnActivate();
    EXPECT_EQ(texts->GetText(Id(1)), "Caf\xC3\xA9 ready");
    EXPECT_EQ(texts->GetWindowType(Id(1)), "hint");
    EXPECT_EQ(texts->GetFont(Id(1)), "Aniron16");
    // An empty text is not found, though its other cells are kept.
    EXPECT_EQ(texts->GetText(Id(2)), "!TEXT ID NOT FOUND!");
    EXPECT_EQ(texts->GetWindowType(Id(2)), "tutorial");
    // The second worksheet has its columns in another order and no font.
    EXPECT_EQ(texts->GetText(Id(3)), "The hall");
    EXPECT_TRUE(texts->GetFont(Id(3)).IsEmpty());
    EXPECT_EQ(texts->GetText(Id(4)), "!TEXT ID NOT FOUND!");

    ASSERT_TRUE(UI::Seams().getText);
    EXPECT_EQ(UI::Seams().getText(Id(3)), "The hall");
    EXPECT_EQ(UI::Seams().getFont(Id(1)), "Aniron16");
    texts->OnDeactivate();
    EXPECT_FALSE(UI::Seams().getText);
    EXPECT_EQ(texts->GetText(Id(1)), "!TEXT ID NOT FOUND!");
    EXPECT_EQ(texts->GetFont(Id(1)), "Aniron16");
}

TEST_F(TextAndFontManagersTest, FontsLoadOnceByNameAndMeasureForTheUI) {
    Ptr<FontManager> fonts = FontManager::Create();
    fonts->OnActivate();
    EXPECT_EQ(fonts->GetTextExtent(10, 20, 200, 100, 0, "aa", "three"), Math::float4(10, 20, 24, 20));
    EXPECT_EQ(fonts->GetTextExtent(10, 20, 200, 100, 0, "", "three"), Math::float4(10, 20, 0, 20));
    EXPECT_EQ(fonts->GetNumFonts(), 1);
    ASSERT_TRUE(UI::Seams().measureText);
    EXPECT_EQ(UI::Seams().measureText(10, 20, 200, 100, 0, "a", "three"), Math::float4(10, 20, 12, 20));

    // A name that is no plain file name is refused with a warning, once.
    _reports.Clear();
    EXPECT_EQ(fonts->GetTextExtent(10, 20, 200, 100, 0, "aa", "../three"), Math::float4(10, 20, 0, 0));
    fonts->GetTextExtent(10, 20, 200, 100, 0, "aa", "../three");
    EXPECT_EQ(_reports.GetReports().size(), 1u);
    EXPECT_NE(_reports.Printed().find("../three"), std::string::npos);

    fonts->OnDeactivate();
    EXPECT_EQ(fonts->GetNumFonts(), 0);
    EXPECT_FALSE(UI::Seams().measureText);
}

} // namespace
