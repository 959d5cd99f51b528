/*
 * Shows texts in windows loaded from a test layout and checks what BaseTextWindow does to their
 * pieces. SetWindow takes the base geometry from the layout. ShowText then fits the frame to the
 * measured text, lays the background tiles, picks a corner and applies the configured font and
 * colour, at once or after a delay in game time. The fixture replaces the text measure and steps
 * the clock by hand, and it clears the global hooks afterwards. Element positions are centres,
 * which explains the many halves in the expected numbers.
 */
#include "ui/BaseTextWindow.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/ConfigManagerBase.h"
#include "game/GameTimeSource.h"
#include "support/ClassRegistration.h"
#include "support/ReportRecorder.h"
#include "ui/Text.h"
#include "ui/UIAnimator.h"
#include "ui/UITestScope.h"

namespace {

// The "default" configuration as the test sets it.
class FakeConfig : public ConfigManagerBase {
public:
    bool HasAttr(const Util::String& section, const Util::String& key) const override {
        // Just the section "default" has entries; a key counts as present if it is in either map.
        return section == "default" && (strings.count(key.AsCharPtr()) > 0 || colours.count(key.AsCharPtr()) > 0);
    }
    Util::String GetString(const Util::String&, const Util::String& key) const override {
        // at() throws for a missing key, so code that reads a value without asking HasAttr first
        // fails the test.
        return Util::String(strings.at(key.AsCharPtr()).c_str());
    }
    Math::float4 GetFloat4(const Util::String&, const Util::String& key) const override {
        return colours.at(key.AsCharPtr());
    }
    // Tests fill the maps directly between two calls of ShowText, and the next call has to pick up
    // the change.
    std::map<std::string, std::string> strings;
    std::map<std::string, Math::float4> colours;
};

// The windows of tests/data/ui/textwindow.xml, the game clock stepped by the
// test, and the font manager's measure answering with a set text height.
class BaseTextWindowTest : public ::testing::Test {
protected:
    BaseTextWindowTest() {
        _windows = _scope.manager->LoadWindows("textwindow.xml", true);
        // The lambda reads textHeight at the time of the call, so a test sets the height and then
        // shows the text. It captures this, which is why the destructor must remove it.
        UI::Seams().measureText = [this](float, float, float, float, uint32_t, const Util::String&,
                                         const Util::String&) { return Math::float4(0, 0, 100, textHeight); };
    }
    // The hooks are global and would outlive the fixture. They are cleared while the members are
    // still alive, since one lambda points to this object and one test's lambda refers to a local
    // configuration.
    ~BaseTextWindowTest() override {
        UI::Seams().measureText = nullptr;
        UI::Seams().configManager = nullptr;
    }

    // The index is the window's place in the layout file. The tests use 0 as the full frame titled
    // Plain, 1 as a close-up, 2 without background or placeholder, 3 as the cinematic caption and
    // 4 with a placeholder but no frame. Hiding the window first makes a later show visible to the
    // checks.
    Ptr<BaseTextWindow> Attach(int index) {
        Ptr<BaseTextWindow> window = BaseTextWindow::Create();
        _windows[index]->Hide();
        window->SetWindow(_windows[index]);
        return window;
    }
    // Pieces are looked up by name at each call because ShowText replaces the text element and the
    // tiles. The result is not valid if there is no such child.
    Ptr<Element> Piece(const Ptr<BaseTextWindow>& window, const char* name) {
        return window->GetWindow()->GetRootCanvas()->FindChild(name);
    }
    // One frame of game and UI time.
    void Step(double seconds) {
        // The UI reads its frame time from the scope, while delays and timers follow the game
        // clock. Both get the same step, but a paused clock ignores it.
        _scope.input.frameTime = seconds;
        _frame++;
        _time->UpdateTime(seconds, _frame);
    }
    int CountTiles(const Ptr<BaseTextWindow>& window) {
        int tiles = 0;
        for (const Ptr<Element>& child : window->GetWindow()->GetRootCanvas()->GetChildren()) {
            // The name is matched by its prefix text, because the rest of it holds the numbers of
            // rows and columns.
            tiles += child->GetName().FindStringIndex("tile_", 0) != -1 ? 1 : 0;
        }
        return tiles;
    }

    // Declared first, the scope is built before the other members and destroyed after them. The
    // constructor needs its manager to load the windows.
    UITest::Scope _scope;
    Ptr<GameTimeSource> _time = GameTimeSource::Create();
    Util::Array<Ptr<Window>> _windows;
    // 50 is below the placeholder's height of 100, so a test that does not change it gets a frame
    // that does not grow.
    float textHeight = 50.0f;
    uint32_t _frame = 0;
};

TEST_F(BaseTextWindowTest, IsRegisteredAndEnteredInTheElementRegistryWithoutBeingAnElement) {
    TestSupport::ExpectRegistered({"BaseTextWindow", "UITW", "Core::RefCounted"});
    EXPECT_TRUE(UIElementFactory::Instance()->ClassExists("BaseTextWindow"));
    // The registry knows the name, but code that looks up a class there cannot assume that it is
    // an Element.
    EXPECT_FALSE(UIElementFactory::Instance()->GetClassRtti("BaseTextWindow")->IsDerivedFrom(Element::RTTI));
}

TEST_F(BaseTextWindowTest, TakesItsBaseGeometryAndTitleFromTheWindow) {
    Ptr<BaseTextWindow> plain = Attach(0);
    EXPECT_EQ(plain->GetTitle(), "Plain");
    UITEST_EXPECT_PIXELS(plain->GetBaseSize(), Math::float2(300, 200));
    UITEST_EXPECT_PIXELS(plain->GetBasePosition(), plain->GetWindow()->GetRootCanvas()->GetPosition());
    // Without a background the root canvas gives the size.
    UITEST_EXPECT_PIXELS(Attach(2)->GetBaseSize(), Math::float2(120, 80));
}

TEST_F(BaseTextWindowTest, ATallTextGrowsTheFrameDownwardsAndAShorterOnePutsItBack) {
    Ptr<BaseTextWindow> window = Attach(0);
    const Math::float2 background = Piece(window, "background")->GetPosition();
    const Math::float2 placeholder = Piece(window, "text")->GetPosition();
    // These pieces lie at or below the lower edge and move down by the whole growth. The last one
    // carries the window's title as a prefix.
    const char* const riders[] = {"click", "leftbottom", "rightbottom", "Plain_leftbottom"};
    Math::float2 before[4];
    for (int i = 0; i < 4; i++) {
        before[i] = Piece(window, riders[i])->GetPosition();
    }
    textHeight = 137.0f;  // 37 above the placeholder's 100
    window->ShowText("a long text", 0.0f);
    EXPECT_TRUE(window->GetWindow()->IsOpen() && !window->GetWindow()->IsHidden());
    // The frame grows by 47: the 37 that the text needs beyond the placeholder, and 10 more. 200 +
    // 47 gives 247.
    UITEST_EXPECT_PIXELS(Piece(window, "background")->GetSize(), Math::float2(300, 247));
    // A centre moves by half the growth, 23.5, so that the upper edge stays where it was.
    UITEST_EXPECT_PIXELS(Piece(window, "background")->GetPosition(), background + Math::float2(0, 23.5f));
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(riders[i]);
        UITEST_EXPECT_PIXELS(Piece(window, riders[i])->GetPosition(), before[i] + Math::float2(0, 47));
    }
    UITEST_EXPECT_PIXELS(Piece(window, "temp_text")->GetPosition(), placeholder + Math::float2(0, 23.5f));
    EXPECT_EQ(window->GetTextElement().Get(), Piece(window, "temp_text").Get());

    // 60 fits into the placeholder's 100. The frame goes back to its base size and does not shrink
    // below it.
    textHeight = 60.0f;
    window->ShowText("short", 0.0f);
    UITEST_EXPECT_PIXELS(Piece(window, "background")->GetSize(), Math::float2(300, 200));
    UITEST_EXPECT_PIXELS(Piece(window, "background")->GetPosition(), background);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(riders[i]);
        UITEST_EXPECT_PIXELS(Piece(window, riders[i])->GetPosition(), before[i]);
    }
    UITEST_EXPECT_PIXELS(Piece(window, "temp_text")->GetPosition(), placeholder);
    // Only one text element, and only one build of tiles, stay on the canvas.
    int texts = 0;
    for (const Ptr<Element>& child : window->GetWindow()->GetRootCanvas()->GetChildren()) {
        texts += child->GetName() == "temp_text" ? 1 : 0;
    }
    EXPECT_EQ(texts, 1);
    // Both heights need the same grid, since 247 and 200 each take four rows of 64. Tiles left
    // over from the first show would make it 40.
    EXPECT_EQ(CountTiles(window), 20);
}

TEST_F(BaseTextWindowTest, TilesCoverTheBackgroundAndTheLastRowAndColumnAreCut) {
    Ptr<BaseTextWindow> window = Attach(0);
    window->ShowText("text", 0.0f);
    ASSERT_EQ(CountTiles(window), 20);  // 5 columns, 4 rows
    EXPECT_FALSE(Piece(window, "patern")->GetOwnVisible());
    EXPECT_TRUE(window->IsFrameBuilt());
    const Ptr<Element> pattern = Piece(window, "patern");
    const Math::float4 uv = pattern->GetUVRect();
    // The background is 300 by 200, so half of that subtracted from its centre gives the top left
    // corner.
    const Math::float2 origin = Piece(window, "background")->GetPosition() - Math::float2(150, 100);
    Util::Array<Ptr<Element>> tiles;
    for (const Ptr<Element>& child : window->GetWindow()->GetRootCanvas()->GetChildren()) {
        // All tiles share one name made of the row and column counts, 4 and 5, and not of their
        // own place. They are told apart by their order on the canvas.
        if (child->GetName() == "tile_4_5") {
            tiles.Append(child);
        }
    }
    ASSERT_EQ(tiles.Size(), 20);
    // Tiles are laid row by row with five in a row: 4 ends the first row, 15 starts the last and
    // 19 is the corner.
    const Ptr<Element>& first = tiles[0];
    UITEST_EXPECT_PIXELS(first->GetSize(), Math::float2(64, 64));
    UITEST_EXPECT_PIXELS(first->GetPosition(), origin + Math::float2(32, 32));
    EXPECT_EQ(first->GetLayer(), pattern->ComputeLayer() + 1);
    const Ptr<Element>& lastColumn = tiles[4];
    // Four full columns cover 256 of the 300 pixels, which leaves 44. The centre of that strip is
    // 256 + 22.
    UITEST_EXPECT_PIXELS(lastColumn->GetSize(), Math::float2(44, 64));
    UITEST_EXPECT_PIXELS(lastColumn->GetPosition(), origin + Math::float2(256 + 22, 32));
    // The texture is cut in the same proportion, 44 of 64, so the pattern keeps its scale and is
    // not squeezed into the narrower tile.
    EXPECT_NEAR(lastColumn->GetUVRect().z(), uv.x() + (uv.z() - uv.x()) * 44.0f / 64.0f, 1e-6f);
    EXPECT_FLOAT_EQ(lastColumn->GetUVRect().w(), uv.w());
    const Ptr<Element>& lastRow = tiles[15];
    // Three full rows cover 192 of the 200 pixels, so the last row is 8 high with its centre at
    // 192 + 4.
    UITEST_EXPECT_PIXELS(lastRow->GetSize(), Math::float2(64, 8));
    UITEST_EXPECT_PIXELS(lastRow->GetPosition(), origin + Math::float2(32, 192 + 4));
    const Ptr<Element>& corner = tiles[19];
    UITEST_EXPECT_PIXELS(corner->GetSize(), Math::float2(44, 8));
    EXPECT_NEAR(corner->GetUVRect().z(), uv.x() + (uv.z() - uv.x()) * 44.0f / 64.0f, 1e-6f);
    EXPECT_NEAR(corner->GetUVRect().w(), uv.y() + (uv.w() - uv.y()) * 8.0f / 64.0f, 1e-6f);
}

TEST_F(BaseTextWindowTest, APatternUnderOnePixelBuildsNoTilesAndSaysWhichWindow) {
    Ptr<BaseTextWindow> window = Attach(0);
    // One side below a pixel is enough to refuse the pattern, even though the other is still 64.
    Piece(window, "patern")->SetSize(Math::float2(0.5f, 64));
    // The recorder must exist before ShowText in order to catch its report.
    TestSupport::ReportRecorder reports;
    window->ShowText("text", 0.0f);
    EXPECT_EQ(CountTiles(window), 0);
    EXPECT_NE(reports.Printed().find("'Plain'"), std::string::npos) << reports.Printed();
}

TEST_F(BaseTextWindowTest, APatternOfOnePixelStillCoversTheBackground) {
    Ptr<BaseTextWindow> window = Attach(0);
    Piece(window, "patern")->SetSize(Math::float2(1, 1));
    window->ShowText("text", 0.0f);
    // One pixel is the smallest size accepted, and it gives 60000 tiles.
    EXPECT_EQ(CountTiles(window), 300 * 200);
}

TEST_F(BaseTextWindowTest, ShowsOnlyTheNamedCornerAndPlacesTheTopLeftCorner) {
    Ptr<BaseTextWindow> window = Attach(2);
    // The odd width makes the half pixel visible. SetWindow is called again so that the new size
    // becomes the base size.
    window->GetWindow()->GetRootCanvas()->SetSize(Math::float2(301, 200));
    window->SetWindow(window->GetWindow());
    window->SetPlacement(100, 50);
    window->ShowText("text", 0.0f);
    // The placement names the top left corner and the canvas is placed by its centre: 100 + 301 /
    // 2 = 250.5 and 50 + 200 / 2 = 150.
    UITEST_EXPECT_PIXELS(window->GetWindow()->GetRootCanvas()->GetPosition(), Math::float2(250.5f, 150));
    // A bare layout shows unchanged: no text element without a placeholder.
    EXPECT_FALSE(window->GetTextElement().IsValid());
    // Hiding puts the canvas back, so the placement does not become the new base position.
    window->Hide();
    UITEST_EXPECT_PIXELS(window->GetWindow()->GetRootCanvas()->GetPosition(), window->GetBasePosition());
    // A placement that is no number keeps the layout's place.
    window->SetPlacement(std::numeric_limits<float>::quiet_NaN(), 50);
    window->ShowText("nan", 0.0f);
    UITEST_EXPECT_PIXELS(window->GetWindow()->GetRootCanvas()->GetPosition(), window->GetBasePosition());

    Ptr<BaseTextWindow> framed = Attach(0);
    // A name that matches no piece hides all four corners.
    for (const char* corner : {"righttop", "nonesuch"}) {
        SCOPED_TRACE(corner);
        framed->SetCornerName(corner);
        framed->ShowText(corner, 0.0f);
        for (const char* piece : {"lefttop", "righttop", "leftbottom", "rightbottom"}) {
            EXPECT_EQ(Piece(framed, piece)->GetOwnVisible(), std::string(piece) == corner) << piece;
        }
    }
}

TEST_F(BaseTextWindowTest, TheTextTakesTheConfiguredFontAndColourPerKind) {
    Ptr<BaseTextWindow> window = Attach(0);
    window->ShowText("no configuration", 0.0f);
    // No configuration hook is set at this point, so these are the built-in font and colour.
    EXPECT_EQ(window->GetTextElement()->GetFontName(), "default");
    EXPECT_EQ(window->GetTextElement()->GetColor(), Math::float4(1, 1, 1, 1));
    EXPECT_EQ(window->GetWindow()->GetLayer(), BaseTextWindow::kWindowLayer);
    EXPECT_EQ(window->GetTextElement()->GetLayer(), BaseTextWindow::kTextLayer);
    EXPECT_EQ(window->GetTextElement()->GetAlign(), 10u);

    FakeConfig config;
    UI::Seams().configManager = [&config]() -> const ConfigManagerBase* { return &config; };
    config.strings["fontname"] = "serif";
    config.colours["fontcolor"] = Math::float4(0.5f, 0.5f, 0.5f, 1);
    window->ShowText("defaults", 0.0f);
    EXPECT_EQ(window->GetTextElement()->GetFontName(), "serif");
    EXPECT_EQ(window->GetTextElement()->GetColor(), Math::float4(0.5f, 0.5f, 0.5f, 1));
    // A key that ends in the window's title wins over the general key, which is still set.
    config.strings["fontname_Plain"] = "script";
    config.colours["fontcolor_Plain"] = Math::float4(1, 0, 0, 1);
    window->ShowText("per kind", 0.0f);
    EXPECT_EQ(window->GetTextElement()->GetFontName(), "script");
    EXPECT_EQ(window->GetTextElement()->GetColor(), Math::float4(1, 0, 0, 1));

    // A cinematic caption is white whatever the configuration says.
    Ptr<BaseTextWindow> cinematic = Attach(3);
    // The font for this title is followed, and the green configured here must be ignored.
    config.strings["fontname_Cinematic"] = "caption";
    config.colours["fontcolor_Cinematic"] = Math::float4(0, 1, 0, 1);
    cinematic->ShowText("caption", 0.0f);
    EXPECT_EQ(cinematic->GetTextElement()->GetFontName(), "caption");
    EXPECT_EQ(cinematic->GetTextElement()->GetColor(), Math::float4(1, 1, 1, 1));
}

TEST_F(BaseTextWindowTest, ACloseUpShowsItsLayoutWithoutText) {
    Ptr<BaseTextWindow> window = Attach(1);
    // In a window with a text this height would stretch the frame far beyond 200.
    textHeight = 500.0f;
    window->ShowText("remark", 0.0f);
    EXPECT_FALSE(window->GetTextElement().IsValid());
    EXPECT_FALSE(Piece(window, "temp_text").IsValid());
    UITEST_EXPECT_PIXELS(Piece(window, "background")->GetSize(), Math::float2(300, 200));
    EXPECT_FALSE(window->GetWindow()->IsHidden());
}

TEST_F(BaseTextWindowTest, APlaceholderAloneShowsTheTextAndNothingGrows) {
    Ptr<BaseTextWindow> window = Attach(4);
    textHeight = 500.0f;
    window->ShowText("a long caption", 0.0f);
    ASSERT_TRUE(window->GetTextElement().IsValid());
    // The text takes the placeholder's size, and the measured 500 has no effect because there is
    // no background to grow.
    UITEST_EXPECT_PIXELS(window->GetTextElement()->GetSize(), Math::float2(180, 40));
    UITEST_EXPECT_PIXELS(window->GetWindow()->GetRootCanvas()->GetSize(), Math::float2(200, 60));
    EXPECT_EQ(CountTiles(window), 0);
    EXPECT_FALSE(window->IsFrameBuilt());
    EXPECT_TRUE(window->IsShown());
}

TEST_F(BaseTextWindowTest, WithoutTheFontManagerTheFrameIsNotFitted) {
    // The constructor has installed the measure, so it is taken out again here.
    UI::Seams().measureText = nullptr;
    Ptr<BaseTextWindow> window = Attach(0);
    // A text this long would need a much taller frame if it were measured. It still gets its text
    // element.
    window->ShowText(Util::String(std::string(10000, 'w').c_str()), 0.0f);
    UITEST_EXPECT_PIXELS(Piece(window, "background")->GetSize(), Math::float2(300, 200));
    EXPECT_TRUE(window->GetTextElement().IsValid());
}

TEST_F(BaseTextWindowTest, ADelayedShowWaitsForUnpausedGameTime) {
    Ptr<BaseTextWindow> window = Attach(0);
    // The return value numbers the shows of this window: 0 here, and 1 for the second text at the
    // end.
    EXPECT_EQ(window->ShowText("first", 0.5f), 0);
    EXPECT_TRUE(window->IsShowPending());
    EXPECT_TRUE(window->GetWindow()->IsHidden());
    _time->Pause();
    // Sixty steps of 0.1 are six seconds, far more than the delay of 0.5.
    for (int i = 0; i < 60; i++) {
        Step(0.1);
        window->Update();
    }
    EXPECT_TRUE(window->GetWindow()->IsHidden());  // the paused clock stands still
    _time->Continue();
    Step(0.25);
    window->Update();
    EXPECT_TRUE(window->GetWindow()->IsHidden());
    // The two steps add up to exactly 0.5, so the window appears when the delay is reached and not
    // one frame later.
    Step(0.25);
    window->Update();
    EXPECT_FALSE(window->GetWindow()->IsHidden());
    EXPECT_FALSE(window->IsShowPending());
    EXPECT_EQ(window->GetTextElement()->GetText(), "first");
    EXPECT_EQ(window->ShowText("second", 0.0f), 1);
}

TEST_F(BaseTextWindowTest, BecomesClosableAfterItsTimerAndNotWhileItsCanvasAnimates) {
    Ptr<BaseTextWindow> window = Attach(0);
    // A window that has shown nothing yet has no timer to wait for.
    EXPECT_TRUE(window->CanClose());
    window->ShowText("text", 0.0f);
    EXPECT_FALSE(window->CanClose());
    // The animator has no move to finish and stays on the canvas until the test removes it.
    window->GetWindow()->GetRootCanvas()->SetAnimator(UIAnimator::Create());
    // By the sum given further down, 100 frames bring the timer to about 84 seconds. After that it
    // can be just the animator that holds the window open.
    for (int i = 0; i < 100; i++) {
        Step(1.0 / 60.0);
        window->Update();
    }
    EXPECT_FALSE(window->CanClose());
    window->GetWindow()->GetRootCanvas()->SetAnimator(nullptr);
    // The timer adds the whole time since the show every frame: at 60 frames
    // a second the 3.5 s delay is reached after about a third of a second.
    int frames = 0;
    // The limit of 600 frames ends the loop if the window never becomes closable, and the checks
    // below then fail.
    while (!window->CanClose() && frames < 600) {
        Step(1.0 / 60.0);
        window->Update();
        frames++;
    }
    EXPECT_TRUE(window->CanClose());
    EXPECT_LT(frames, 60);

    // Shown afresh and never held: after n frames the timer holds
    // n (n + 1) / 120 seconds, which reaches 3.5 at the 20th frame (0.33 s).
    window->ShowText("again", 0.0f);
    frames = 0;
    while (!window->CanClose() && frames < 600) {
        Step(1.0 / 60.0);
        window->Update();
        frames++;
    }
    // For n = 20 the sum is 420 / 120 = 3.5, exactly the limit, while 19 frames give about 3.17.
    // Rounding may put the sum just below the limit, so the 21st frame is accepted too.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);
}

TEST_F(BaseTextWindowTest, HideNowStopsARunningAnimationAndCloseLetsGoOfTheWindow) {
    Ptr<BaseTextWindow> window = Attach(0);
    window->ShowText("text", 0.0f);
    const Ptr<Canvas> root = window->GetWindow()->GetRootCanvas();
    Ptr<UIAnimator> slide = UIAnimator::Create();
    // No time is stepped after this, so the one-second move is still running when HideNow is
    // called.
    slide->StartMove(0, 0, 100, 100, 1.0f);
    root->SetAnimator(slide);
    window->HideNow();
    EXPECT_TRUE(window->GetWindow()->IsHidden());
    EXPECT_FALSE(root->GetAnimator().IsValid());
    EXPECT_FALSE(window->GetTextElement().IsValid());
    // The text element is gone, but the text itself stays readable after hiding.
    EXPECT_EQ(window->GetCurrentText(), "text");

    // Close drops the wrapper's reference, so the test keeps its own to see that the window was
    // closed.
    const Ptr<Window> held = window->GetWindow();
    window->Close();
    EXPECT_FALSE(held->IsOpen());
    EXPECT_FALSE(window->GetWindow().IsValid());
    // The title came from the window and goes with it.
    EXPECT_TRUE(window->GetTitle().IsEmpty());
}

} // namespace
