/*
 * Checks the picture sequence shown before the UI, from finding its pictures to timing them and
 * drawing them. Each test puts files into the sandbox first and opens the graphics afterwards,
 * because the list is read at opening. The sequence is then stepped with hand-picked times, either
 * directly or through the renderer, and judged by its index, its active state, the recorded
 * warnings or the fake device's calls and vertex bytes.
 */
#include "coreui/Startup.h"

#include "DrawListTestSupport.h"
#include "coreui/Win360CoreUIRenderer.h"
#include "platform/gfx/fake/FakeVertexBuffer.h"
#include "render/VertexBuffer.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using DrawListTest::Record;

class StartupTest : public DrawListTest::Fixture {
protected:
    // The default content is one byte, enough where a test looks only at file names. A failed
    // ASSERT_TRUE leaves this helper but not the calling test.
    void Put(const std::string& relative, const std::string& bytes = "x") {
        const std::string path = _shaderData.GetSandbox() / relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(TestSupport::WriteFile(path, bytes));
    }
    // Takes the graphics down from the display to the backend before opening anew. The sandbox
    // stays, so files put beforehand are what the new sequence finds.
    void Reopen() {
        _display = nullptr;
        _graphics->Close();
        _graphics = nullptr;
        _scope.reset();
        _backend.reset();
        Open();
    }
    // Fetched on each call, so no reference from before a Reopen is kept.
    Startup& Branding() { return *Renderer().GetStartup(); }
    // The pictures' resource ids and times, in the order they show.
    std::vector<std::string> Screens() {
        std::vector<std::string> screens;
        for (int i = 0; i < Branding().GetScreens().Size(); ++i) {
            // std::to_string writes six decimals, hence "2.000000" in the expected strings.
            screens.push_back(std::string(Branding().GetScreens().ValueAtIndex(i)->GetResourceId().AsCharPtr()) + " " +
                              std::to_string(Branding().GetScreens().KeyAtIndex(i)));
        }
        return screens;
    }
    // The whole text must match, line breaks included.
    size_t Warnings(const std::string& text) {
        size_t count = 0;
        for (const TestSupport::ReportRecorder::Report& report : _reports.GetReports()) {
            count += report.kind == Core::ReportKind::Warning && report.text == text ? 1 : 0;
        }
        return count;
    }
};

TEST_F(StartupTest, TheListFileNamesPicturesWithTheirTimes) {
    struct Case {
        const char* list;
        std::vector<std::string> screens;
    };
    // The pictures are ordered by time, not by line: "intro 5" comes first in the file, yet logo
    // with 2 is shown before it.
    const Case cases[] = {
        {"intro 5\nlogo 2\n", {"textures:branding/logo.jpg 2.000000", "textures:branding/intro.jpg 5.000000"}},
        // One or three tokens are ignored; a time that is no number is 0.
        {"lonely\nthree tokens here\nfast abc\r\n", {"textures:branding/fast.jpg 0.000000"}},
        {"\"my logo\" 1.5\n\n", {"textures:branding/my logo.jpg 1.500000"}},
        // Equal times keep the order of the file.
        {"b 1\na 1\n", {"textures:branding/b.jpg 1.000000", "textures:branding/a.jpg 1.000000"}},
    };
    bool first = true;
    for (const Case& c : cases) {
        Put("export/startup.cfg", c.list);
        if (first) {
            Open();
            first = false;
        } else {
            Reopen();
        }
        EXPECT_EQ(Screens(), c.screens) << c.list;
        EXPECT_TRUE(Branding().IsActive()) << c.list;
    }
}

TEST_F(StartupTest, WithoutAnyPictureTheSequenceEndsAtOnce) {
    Open();
    EXPECT_EQ(Warnings("\nError opening 'startup.cfg'\n"), 1u);
    EXPECT_FALSE(Branding().IsActive());
    Put("export/startup.cfg", "only-one-token\n");
    // Drops the first opening's warning, so the count below covers the second opening alone.
    _reports.Clear();
    Reopen();
    EXPECT_EQ(Warnings("\nError opening 'startup.cfg'\n"), 0u);
    EXPECT_FALSE(Branding().IsActive());
}

TEST_F(StartupTest, TheBrandingFolderWinsAndShowsItsPicturesByNameThreeSecondsEach) {
    Put("export/startup.cfg", "listed 1\n");
    Put("branding/b.png");
    Put("branding/a.jpg");
    Put("branding/c.jpg");
    Put("branding/LOGO.JPG");
    Put("branding/notes.txt");
    Open();
    // The .jpg files come before the .png, and within them upper case sorts before lower case. The
    // text file and the startup.cfg entry do not appear.
    EXPECT_EQ(Screens(), (std::vector<std::string>{"root:branding/LOGO.JPG 3.000000", "root:branding/a.jpg 3.000000",
                                                   "root:branding/c.jpg 3.000000", "root:branding/b.png 3.000000"}));
    Startup& branding = Branding();
    EXPECT_EQ(branding.GetCurrentIndex(), -1);
    branding.Update(10.0);
    EXPECT_EQ(branding.GetCurrentIndex(), 0);
    branding.Update(13.0);  // only strictly more than the time ends a picture
    EXPECT_EQ(branding.GetCurrentIndex(), 0);
    branding.Update(13.01);
    EXPECT_EQ(branding.GetCurrentIndex(), 1);
    branding.Update(16.02);
    branding.Update(19.03);
    EXPECT_EQ(branding.GetCurrentIndex(), 3);
    // The last picture stays while the draw list is empty.
    branding.Update(22.04);
    // Picture 3 began at 19.03, so its three seconds are over at 22.04, but it may not end without
    // a record to draw.
    branding.Update(40.0);
    EXPECT_EQ(branding.GetCurrentIndex(), 3);
    EXPECT_TRUE(branding.IsActive());
    RenderElements({Record(1, 1)});
    // The last picture's time has started over during the wait, so the new record does not end it
    // at once. 43.6 is 3.1 s after this update and does.
    branding.Update(40.5);
    EXPECT_TRUE(branding.IsActive());
    branding.Update(43.6);
    EXPECT_FALSE(branding.IsActive());
    EXPECT_TRUE(branding.GetScreens().IsEmpty());
}

TEST_F(StartupTest, WhileActiveTheRendererDrawsOnlyTheCurrentPictureFullScreen) {
    Put("export/startup.cfg", "logo 2.5\n");
    Open();
    RenderElements({Record(1, 1)});
    Renderer().Render(0, 1.0);
    // Leaves only the calls made by Draw in the log.
    Backend().GetLog().Clear();
    Renderer().Draw();
    // The record's quad is written first, beneath the picture, and not drawn.
    EXPECT_EQ(Backend().GetLog().Calls("Device::DrawPrimitive"), std::vector<std::string>{"Device::DrawPrimitive(4, 6, 2)"});
    const std::vector<uint8_t>& bytes =
        static_cast<Platform::Gfx::FakeVertexBuffer&>(*Renderer().GetVertexBuffer()->GetD3D9VertexBuffer()).GetBytes();
    std::vector<float> v(6 * 9);
    // Skips the record's six vertices of nine floats, 216 bytes.
    std::memcpy(v.data(), bytes.data() + 6 * 9 * sizeof(float), v.size() * sizeof(float));
    // Clip space is 2 wide over 1024 pixels, so 1/1024 is half a pixel; likewise 1/768 vertically.
    const float left = -1.0f - 1.0f / 1024.0f;
    const float right = 1.0f - 1.0f / 1024.0f;
    const float top = 1.0f + 1.0f / 768.0f;
    const float bottom = -1.0f + 1.0f / 768.0f;
    // Each row is x, y, u, v. The v coordinate stops at 0.75, so the texture's last quarter is not
    // shown.
    const float expected[6][4] = {{left, top, 0, 0},     {left, bottom, 0, 0.75f}, {right, top, 1, 0},
                                  {left, bottom, 0, 0.75f}, {right, bottom, 1, 0.75f}, {right, top, 1, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i * 9 + 0], expected[i][0]) << i;
        EXPECT_EQ(v[i * 9 + 1], expected[i][1]) << i;
        EXPECT_EQ(v[i * 9 + 2], 0.0f);
        EXPECT_EQ(v[i * 9 + 6], 1.0f);
        EXPECT_EQ(v[i * 9 + 7], expected[i][2]) << i;
        EXPECT_EQ(v[i * 9 + 8], expected[i][3]) << i;
    }
    // After its time, with records in the list, the UI draws.
    Renderer().Render(0, 3.6);
    // The picture began at 1.0, and 2.6 s is more than its 2.5.
    EXPECT_FALSE(Branding().IsActive());
}

} // namespace
