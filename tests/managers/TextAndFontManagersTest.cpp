/*
 * Checks that activating the texts and font managers fills the UI's seams for text, font and text
 * measuring, and that deactivating them empties the same seams again.
 */
#include "foundation/util/Guid.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "managers/FontManager.h"
#include "managers/TextsManager.h"
#include "ui/UISeams.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The UI reaches the texts and font managers through its seams only while
// they are active: "export:" holds a texts file, "fnt:" the three-glyph font.
TEST(TextAndFontManagersTest, TheUIsSeamsAreFilledWhileTheManagersAreActive) {
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    IO::AssignRegistry::Instance()->SetAssign(
        IO::Assign("export", ("file:///" + std::string(CORVANE_TEST_DATA) + "/managers/texts").c_str()));
    IO::AssignRegistry::Instance()->SetAssign(
        IO::Assign("fnt", ("file:///" + std::string(CORVANE_TEST_DATA) + "/coreui").c_str()));
    const Util::Guid cafe = Util::Guid::FromStringStatic("00000000-0000-0000-0000-000000000001");

    Ptr<TextsManager> texts = TextsManager::Create();
    Ptr<FontManager> fonts = FontManager::Create();
    // The managers exist by now, so creating them must leave the seams empty; activation is what
    // fills them.
    EXPECT_FALSE(UI::Seams().getText);
    EXPECT_FALSE(UI::Seams().measureText);
    texts->OnActivate();
    fonts->OnActivate();
    // Stops the test if a seam is empty, because the lines below call through all three.
    ASSERT_TRUE(UI::Seams().getText && UI::Seams().getFont && UI::Seams().measureText);
    EXPECT_EQ(UI::Seams().getText(cafe), "Caf\xC3\xA9 ready");
    EXPECT_EQ(UI::Seams().getFont(cafe), "Aniron16");
    // The origin 10, 20 comes back as given, while 24 by 20 takes the place of the 200 by 100 box
    // passed in.
    EXPECT_EQ(UI::Seams().measureText(10, 20, 200, 100, 0, "aa", "three"), Math::float4(10, 20, 24, 20));

    fonts->OnDeactivate();
    texts->OnDeactivate();
    EXPECT_FALSE(UI::Seams().getText);
    EXPECT_FALSE(UI::Seams().getFont);
    EXPECT_FALSE(UI::Seams().measureText);
}

} // namespace
