/*
 * Checks that a text entity hands over one record per change, measures itself through the font
 * manager, and comes back after leaving the stage. The font is written to a temporary folder and
 * reached through the "fnt" assign, which is set up before the font manager is activated. Server
 * frames then carry the text's fields into the renderer, where the scene reads them back.
 */
#include "w2d/W2DText.h"

#include "io/AssignRegistry.h"
#include "managers/FontManager.h"
#include "support/ClassRegistration.h"
#include "w2d/W2DSceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

TEST(W2DTextTest, IsRegistered) {
    TestSupport::ExpectRegistered({"W2D::W2DText", "WDTE", "W2D::W2DEntity"});
}

// A text on the world stage, measured with a three-glyph font without a
// picture (the scene's graphics side makes no textures).
TEST(W2DTextTest, AChangeHandsOverOneRecordAndMeasuresItOnce) {
    W2DTest::Scene scene;
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvane-w2dtext-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // font manager starts. Its stem, "three", is the font name used below.
    std::ofstream(folder / "three.fnt") << "Bitmap=three.dds\nChar=\"a\";0,0,10,20,1,1\nChar=\"?\";10,0,8,20,0,2\nChar=\" \";18,0,4,20,0,0\n";
    IO::AssignRegistry::Instance()->SetAssign(IO::Assign("fnt", ("file:///" + folder.string()).c_str()));
    Ptr<FontManager> fonts = FontManager::Create();
    fonts->OnActivate();

    Ptr<W2D::W2DText> text = W2D::W2DText::Create();
    text->position = Math::float4(100.0f, 50.0f, 0.0f, 1.0f);
    text->size = Math::float4(300.0f, 40.0f, 0.0f, 1.0f);
    text->fontName = "three";
    text->text = "a?a";
    text->alignment = 10;
    text->depth = 7;
    scene.stage->AttachEntity(text);  // a new text starts changed
    scene.server->OnFrame();
    const UIElementRenderData* record = scene.Record(text->GetElementId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, 2);
    EXPECT_EQ(record->layer, 7);
    EXPECT_EQ(record->text, Util::String("a?a"));
    EXPECT_EQ(record->fontName, Util::String("three"));
    EXPECT_EQ(record->textAlign, 10u);
    EXPECT_EQ(record->color, Math::float4(1.0f, 1.0f, 1.0f, 1.0f));  // no colour set: opaque white
    // The expected size comes from the same font manager, called with x and y of the position,
    // width and height of the size, the alignment, the text and the font.
    EXPECT_EQ(text->GetMeasuredSize(), fonts->GetTextExtent(100.0f, 50.0f, 300.0f, 40.0f, 10, "a?a", "three"));
    EXPECT_EQ(scene.TakeHandedOver(), 1);

    text->text = "aa";
    // The flag is raised by hand after the field is written, and one frame uses it up: the
    // following frame hands nothing over.
    text->changed = true;
    scene.server->OnFrame();
    EXPECT_EQ(scene.TakeHandedOver(), 1);
    EXPECT_EQ(text->GetMeasuredSize(), fonts->GetTextExtent(100.0f, 50.0f, 300.0f, 40.0f, 10, "aa", "three"));
    scene.server->OnFrame();
    EXPECT_EQ(scene.TakeHandedOver(), 0);

    text->SetVisible(false);  // stays on screen
    scene.server->OnFrame();
    EXPECT_NE(scene.Record(text->GetElementId()), nullptr);

    scene.stage->RemoveEntity(text);
    // Flushes what is pending, so a record found after attaching again must come from the new
    // attachment.
    scene.TakeHandedOver();
    EXPECT_EQ(scene.Record(text->GetElementId()), nullptr);
    scene.stage->AttachEntity(text);  // shown again, no field touched
    scene.server->OnFrame();
    EXPECT_NE(scene.Record(text->GetElementId()), nullptr);
    fonts->OnDeactivate();
    std::filesystem::remove_all(folder);
}

} // namespace
