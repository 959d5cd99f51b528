#include "views/ChoosePlayerView.h"

#include "MenuScreensFixture.h"
#include "platform/gfx/ImageCodec.h"
#include "ui/Text.h"
#include "w2d/W2DQuad.h"

#include <algorithm>
#include <cmath>

namespace {

using MenuScreensTest::Log;

// The chooser on the demo's "choose_player.xml".
class ChoosePlayerViewTest : public MenuScreensTest::Fixture {
protected:
    ChoosePlayerViewTest() {
        _view->SetLayoutFile("choose_player.xml");
        _view->OnActivate();
    }
    ~ChoosePlayerViewTest() override { _view->OnDeactivate(); }

    Ptr<Element> Find(const char* name) const { return _view->FindElement(name); }
    std::string SlotText(int index) const { return _view->SlotText(index)->GetText().AsCharPtr(); }
    // The row a profile's text lies on (1 to 6), 0 on none.
    int RowOf(int index) const {
        for (int row = 1; row <= 6; row++) {
            const Math::float2 a = _view->SlotText(index)->GetPosition();
            const Math::float2 b = Find(("nickname_" + std::to_string(row)).c_str())->GetPosition();
            // Placed in pixels, kept in screen fractions: a text moved onto
            // a row may lie a rounding off it.
            if (std::fabs(a.x() - b.x()) < 0.01f && std::fabs(a.y() - b.y()) < 0.01f) {
                return row;
            }
        }
        return 0;
    }
    void Press(const char* name) {
        Post(Ptr<Messaging::Dispatcher>(_view.Get()), Find(name), UIEvent::kButtonDown);
    }
    void Type(const std::string& typed) {
        KeyboardFrame(typed, nullptr, false, [this] { _view->OnFrame(); });
    }
    // The key goes down in one frame and comes up in the next.
    void Key(const char* key) {
        KeyboardFrame("", key, false, [this] { _view->OnFrame(); });
        KeyboardFrame("", key, true, [this] { _view->OnFrame(); });
    }
    bool Shown(const char* name) const { return Find(name)->GetOwnVisible(); }
    // The alpha of the window's picture as the data tree holds it; empty when
    // it cannot be read, which fails the test.
    Platform::Gfx::GrayImage PictureAlpha() const {
        const std::string alphaFile = std::string(CORVANE_BUILD_DIR "/datatree/export_win32/textures/") +
                                      _view->GetWindows()[0]->GetTextureName().AsCharPtr() + ".png";
        const std::string png = TestSupport::ReadFile(alphaFile);
        Platform::Gfx::GrayImage alpha;
        if (png == "<none>" || !Platform::Gfx::Succeeded(Platform::Gfx::ImageCodec::DecodeGrayPng(
                                   png.data(), png.size(), 4096, 4096, alpha))) {
            ADD_FAILURE() << "cannot read " << alphaFile;
            return Platform::Gfx::GrayImage();
        }
        return alpha;
    }

    Ptr<ChoosePlayerView> _view = ChoosePlayerView::Create();
};

TEST_F(ChoosePlayerViewTest, ActivationLaysTheScreenOutHiddenOverTheMenu) {
    EXPECT_FALSE(_view->IsShown());
    ASSERT_EQ(_view->GetWindows().Size(), 1);
    EXPECT_EQ(_view->GetWindows()[0]->GetLayer(), ChoosePlayerView::kWindowOrder);
    EXPECT_TRUE(_view->GetWindows()[0]->IsHidden());
    EXPECT_EQ(_view->GetBackground()->depth, ChoosePlayerView::kBackgroundOrder);
    EXPECT_FLOAT_EQ(_view->GetBackground()->colour.w(), 0.7f);
    for (int i = 1; i <= 6; i++) {
        EXPECT_STREQ(_view->SlotText(i)->GetFontName().AsCharPtr(), "MinionProMedium18");
        EXPECT_TRUE(_view->SlotText(i)->IgnoresInput());
    }
    for (const char* dialog : {"are_you_sure", "are_you_sure_text", "delete_yes", "delete_no", "cant_delete",
                               "cant_delete_text", "cant_delete_ok"}) {
        SCOPED_TRACE(dialog);
        EXPECT_FALSE(Shown(dialog));
    }
    EXPECT_EQ(Find("are_you_sure")->GetLayer(), ChoosePlayerView::kDialogOrder);
}

TEST_F(ChoosePlayerViewTest, AFirstStartTypesANameOnRowOneAndCancelCreatesItLikeOk) {
    _view->Show();
    EXPECT_TRUE(_view->IsShown());
    EXPECT_TRUE(_view->IsEditing());
    EXPECT_EQ(_view->GetSelectedIndex(), 1);
    EXPECT_EQ(SlotText(1), "Player");
    EXPECT_EQ(RowOf(1), 1);
    EXPECT_TRUE(_view->GetHighlight()->GetOwnVisible());

    Type("A");  // the first letter replaces the default name
    EXPECT_EQ(SlotText(1), "A");
    // The caret stands on the typed text's line, to its right.
    EXPECT_NEAR(_view->GetCaret()->GetPosition().y(), _view->SlotText(1)->GetPosition().y(), 0.01f);
    EXPECT_GT(_view->GetCaret()->GetPosition().x(), _view->SlotText(1)->GetPosition().x());
    for (char c : std::string("nnabelle")) {
        Type(std::string(1, c));
    }
    EXPECT_EQ(SlotText(1), "Annabell");  // eight pieces at most
    EXPECT_EQ(_view->GetPieceCount(), 8);
    Key("Back");
    EXPECT_EQ(SlotText(1), "Annabel");

    Press("cancel");
    EXPECT_EQ(_log, (Log{"interface MainMenu shown", "effect click_button"}));
    EXPECT_FALSE(_view->IsEditing());
    EXPECT_EQ(_players->GetCurrentNickname(), Util::String("Annabel"));
    EXPECT_EQ(_players->GetCurrentProfileIndex(), 1);
    EXPECT_TRUE(Profile("player_1")->IsLoaded());
}

TEST_F(ChoosePlayerViewTest, TypedTextKeepsOnlyTheAlphabetAndStaysUtf8) {
    struct Case {
        const char* what;
        std::vector<std::string> frames;
        std::string name;
    };
    const Case cases[] = {
        {"digits and punctuation alone change nothing", {"7", "!", "\x01"}, "Player"},
        {"control characters never ride along", {"a\x01\x1b" "b"}, "ab"},
        {"Windows-1252 letters become UTF-8", {"\xe9", "\xc0"}, "\xc3\xa9\xc3\x80"},
        {"a space is a character", {"a", " ", "a"}, "a a"},
        {"back removes a whole character", {"a", "\xe9", "\b"}, "a"},
        {"back on the default name clears it", {"\b"}, ""},
        {"back on an empty name does nothing", {"\b", "\b"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _view->Hide();
        _view->Show();
        ASSERT_TRUE(_view->IsEditing());
        for (const std::string& frame : c.frames) {
            if (frame == "\b") {
                Key("Back");
            } else {
                Type(frame);
            }
        }
        EXPECT_EQ(SlotText(1), c.name);
        EXPECT_EQ(std::string(_view->GetTypedName().AsCharPtr()), c.name);
    }
}

TEST_F(ChoosePlayerViewTest, ANameStopsAtTheWidthOfItsBoxAndTheCaretHides) {
    _view->Show();
    // 30 pixels of room with the margin; as many "a" as the font measures in them.
    _view->SlotText(1)->SetSize(Math::float2(60.0f, 40.0f));
    std::string fits;
    while (_fonts->GetTextExtent(0.0f, 0.0f, 60.0f, 40.0f, 0, (fits + "a").c_str(), "MinionProMedium18").z() <= 30.0f) {
        fits += "a";
    }
    ASSERT_GE(fits.size(), 2u);
    ASSERT_LT(fits.size(), 7u);
    for (size_t i = 0; i < fits.size() + 2; i++) {
        Type("a");
    }
    EXPECT_EQ(SlotText(1), fits);
    EXPECT_TRUE(_view->IsNameFull());
    Type("a");
    EXPECT_FALSE(_view->GetCaret()->GetOwnVisible());
    Key("Back");
    EXPECT_EQ(SlotText(1), fits.substr(1));
    EXPECT_FALSE(_view->IsNameFull());
}

TEST_F(ChoosePlayerViewTest, ProfilesArePackedFromTheTopAndNewTakesTheFirstFreeNumber) {
    WritePlayer(1, "Ann");
    WritePlayer(3, "Cid");
    _loader->SetUserProfile(Profile("player_1"));
    _view->Show();
    EXPECT_FALSE(_view->IsEditing());
    EXPECT_EQ(_view->GetSelectedIndex(), 1);
    EXPECT_EQ(SlotText(1), "Ann");
    EXPECT_EQ(SlotText(3), "Cid");
    EXPECT_EQ(RowOf(1), 1);
    EXPECT_EQ(RowOf(3), 2);

    Press("nickname_3");  // no profile listed there
    EXPECT_EQ(_view->GetSelectedIndex(), 1);
    Press("nickname_2");
    EXPECT_EQ(_view->GetSelectedIndex(), 3);
    EXPECT_EQ(_log, Log{});  // rows make no sound

    Press("new");
    EXPECT_TRUE(_view->IsEditing());
    EXPECT_EQ(_view->GetSelectedIndex(), 2);
    EXPECT_EQ(RowOf(2), 3);
    EXPECT_EQ(SlotText(2), "Player");
    Press("delete");  // nothing to delete while a name is typed
    EXPECT_FALSE(Shown("are_you_sure"));

    // Choosing a listed row ends the entry.
    Press("nickname_1");
    EXPECT_FALSE(_view->IsEditing());
    EXPECT_EQ(SlotText(2), "");
    EXPECT_EQ(_view->GetSelectedIndex(), 1);

    _log.clear();
    Press("ok");
    EXPECT_EQ(_log, (Log{"interface MainMenu shown", "effect click_button"}));
    EXPECT_EQ(_loader->GetUserProfile()->GetName(), Util::String("player_1"));
}

TEST_F(ChoosePlayerViewTest, OnlyAListedPlayerOtherThanTheCurrentOneIsDeleted) {
    WritePlayer(1, "Ann");
    WritePlayer(3, "Cid");
    _loader->SetUserProfile(Profile("player_1"));
    _view->Show();

    // The current player: the notice, and the rows take no clicks meanwhile.
    Press("delete");
    EXPECT_TRUE(Shown("are_you_sure"));
    EXPECT_TRUE(Find("nickname_1")->IgnoresInput());
    Press("delete_yes");
    EXPECT_FALSE(Shown("are_you_sure"));
    EXPECT_TRUE(Shown("cant_delete"));
    EXPECT_TRUE(Platform::FileSystem::DirectoryExists(Folder("player_1").c_str()));
    Press("cant_delete_ok");
    EXPECT_FALSE(Shown("cant_delete"));
    EXPECT_FALSE(Find("nickname_1")->IgnoresInput());

    Press("nickname_2");
    Press("delete");
    Press("delete_no");
    EXPECT_FALSE(Shown("are_you_sure"));
    EXPECT_TRUE(Platform::FileSystem::DirectoryExists(Folder("player_3").c_str()));
    Press("delete");
    Press("delete_yes");
    EXPECT_FALSE(Platform::FileSystem::DirectoryExists(Folder("player_3").c_str()));
    EXPECT_FALSE(Shown("cant_delete"));
    EXPECT_EQ(SlotText(3), "");
    EXPECT_EQ(_view->GetSelectedIndex(), 1);
}

TEST_F(ChoosePlayerViewTest, WithoutAPlayerTheEntryTakesAFreeNumberNeverAListedOne) {
    // A named player whose file lost its number still owns folder 1.
    WritePlayer(2, "Ben");
    Platform::FileSystem::CreateDirectories(Folder("player_1").c_str());
    ASSERT_TRUE(TestSupport::WriteFile(Folder("player_1") + "/player_1.xml",
                                       "<?xml version=\"1.0\"?>\n<Profile>\n<attrName title=\"nickname\" "
                                       "type=\"string\" value=\"Ann\"/>\n</Profile>\n"));
    _loader->SetUserProfile(Profile("player_3"));
    _view->Show();
    EXPECT_TRUE(_view->IsEditing());
    EXPECT_EQ(_view->GetSelectedIndex(), 3);
    Key("Return");
    EXPECT_EQ(_loader->GetUserProfile()->GetName(), Util::String("player_3"));
    EXPECT_EQ(Profile("player_1")->GetString("nickname"), Util::String("Ann"));
    EXPECT_EQ(_players->GetCurrentNickname(), Util::String("Player"));
}

// What a damaged profile set aside leaves: the current player's folder holds
// a new profile without a name. The players still listed keep the rows from
// the top; the name for the new one is typed on the row after them.
TEST_F(ChoosePlayerViewTest, AnUnnamedPlayersEntryGoesBelowTheListedPlayers) {
    WritePlayer(2, "Ben");
    Platform::FileSystem::CreateDirectories(Folder("player_1").c_str());
    ASSERT_TRUE(TestSupport::WriteFile(Folder("player_1") + "/player_1.xml",
                                       "<?xml version=\"1.0\"?>\n<Profile>\n<attrName title=\"options_cursor\" "
                                       "type=\"bool\" value=\"false\"/>\n</Profile>\n"));
    _loader->SetUserProfile(Profile("player_1"));
    _view->Show();
    EXPECT_TRUE(_view->IsEditing());
    EXPECT_EQ(_view->GetSelectedIndex(), 1);
    EXPECT_EQ(RowOf(2), 1);
    EXPECT_EQ(SlotText(2), "Ben");
    EXPECT_EQ(RowOf(1), 2);
    EXPECT_EQ(SlotText(1), "Player");
    EXPECT_NEAR(_view->GetHighlight()->GetPosition().y(), Find("nickname_2")->GetPosition().y(), 0.01f);

    // The entry's own row holds nobody to choose; Ben's row chooses Ben.
    Press("nickname_2");
    EXPECT_TRUE(_view->IsEditing());
    EXPECT_EQ(_view->GetSelectedIndex(), 1);
    Press("nickname_1");
    EXPECT_FALSE(_view->IsEditing());
    EXPECT_EQ(_view->GetSelectedIndex(), 2);
    EXPECT_EQ(SlotText(1), "");
}

// The screen stays up, unchanged, while a first-time player reads it, and
// every frame draws each shown element of its window over the menu: clear
// texels blend nothing onto the screen, yet a software rasteriser pays for
// each pixel they cover. No shown element reaches more than one texel (the
// filter's reach) beyond the part of its picture that shows.
TEST_F(ChoosePlayerViewTest, ShownElementsCoverNoClearBorderOfTheirPicture) {
    _view->Show();
    const Ptr<Window>& window = _view->GetWindows()[0];
    const Platform::Gfx::GrayImage alpha = PictureAlpha();
    ASSERT_FALSE(alpha.samples.empty());
    const int width = static_cast<int>(alpha.width);
    const int height = static_cast<int>(alpha.height);

    int checked = 0;
    for (const Ptr<Element>& element : window->GetRootCanvas()->GetChildren()) {
        if (!element->IsVisible() || element->IsA(Text::RTTI) || !element->GetTextureName().IsEmpty()) {
            continue;
        }
        SCOPED_TRACE(element->GetName().AsCharPtr());
        const Math::float4 uv = element->GetUVRect();
        const int left = static_cast<int>(std::lround(std::min(uv.x(), uv.z()) * width));
        const int right = static_cast<int>(std::lround(std::max(uv.x(), uv.z()) * width));
        const int top = static_cast<int>(std::lround(std::min(uv.y(), uv.w()) * height));
        const int bottom = static_cast<int>(std::lround(std::max(uv.y(), uv.w()) * height));
        // The texels that show: the bounds of those not fully clear.
        int shownLeft = right;
        int shownRight = left;
        int shownTop = bottom;
        int shownBottom = top;
        for (int y = top; y < bottom; y++) {
            for (int x = left; x < right; x++) {
                if (alpha.samples[static_cast<size_t>(y) * alpha.width + x] != 0) {
                    shownLeft = std::min(shownLeft, x);
                    shownRight = std::max(shownRight, x + 1);
                    shownTop = std::min(shownTop, y);
                    shownBottom = std::max(shownBottom, y + 1);
                }
            }
        }
        ASSERT_LT(shownLeft, shownRight) << "draws nothing that shows";
        EXPECT_LE(shownLeft - left, 1);
        EXPECT_LE(right - shownRight, 1);
        EXPECT_LE(shownTop - top, 1);
        EXPECT_LE(bottom - shownBottom, 1);
        checked++;
    }
    EXPECT_GE(checked, 11);  // the panel, six rows, the mark and four buttons
}

// The top of the window's picture is the whole screen at one scale, clear
// round the panel, and the layout draws only the panel's part of it: that
// part must stand where and as large as the whole picture has it, or the
// panel is stretched out of its shape.
TEST_F(ChoosePlayerViewTest, ThePanelStandsWhereTheScreensPictureHasIt) {
    _view->Show();
    const Platform::Gfx::GrayImage alpha = PictureAlpha();
    ASSERT_FALSE(alpha.samples.empty());
    const Ptr<Element> panel = Find("background");
    ASSERT_TRUE(panel->IsVisible());
    // The part's edges on the screen, in pixels, where the whole picture
    // drawn across the screen's width would put them.
    const float pixelsPerTexel = Element::kScreenWidth / static_cast<float>(alpha.width);
    const Math::float4 uv = panel->GetUVRect();
    const float acrossPixels = static_cast<float>(alpha.width) * pixelsPerTexel;
    const float downPixels = static_cast<float>(alpha.height) * pixelsPerTexel;
    const Math::float2 topLeft = panel->GetPosition() - panel->GetSize() * 0.5f;
    const Math::float2 bottomRight = panel->GetPosition() + panel->GetSize() * 0.5f;
    EXPECT_NEAR(topLeft.x(), std::min(uv.x(), uv.z()) * acrossPixels, 0.5f);
    EXPECT_NEAR(bottomRight.x(), std::max(uv.x(), uv.z()) * acrossPixels, 0.5f);
    EXPECT_NEAR(topLeft.y(), std::min(uv.y(), uv.w()) * downPixels, 0.5f);
    EXPECT_NEAR(bottomRight.y(), std::max(uv.y(), uv.w()) * downPixels, 0.5f);
}

TEST(ChoosePlayerViewLayoutTest, AMissingElementIsFatalAndNamesTheFile) {
    IoTest::Sandbox sandbox;
    UITest::Scope scope{CORVANE_TEST_DATA "/views"};
    Ptr<ChoosePlayerView> view = ChoosePlayerView::Create();
    view->SetLayoutFile("mainmenu.xml");
    EXPECT_EXIT(view->OnActivate(), ::testing::ExitedWithCode(3), "layout 'mainmenu.xml' has no element 'cursor'");
}

} // namespace
