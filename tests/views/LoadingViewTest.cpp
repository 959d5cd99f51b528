/*
 * Drives a loading view from outside and checks the layout it builds, the messages it hands to the
 * graphics side and the moment it closes. A command goes straight to the view's message handler,
 * the test then marks the resulting message finished in the renderer's place, and a stepped frame
 * lets the view notice that and close or fade. A test therefore has to activate a view first, and
 * step after a report before it checks for closing. The last test stands apart and only compares
 * parsed ids.
 */
#include "views/CorvaneLoadingView.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "foundation/util/Guid.h"
#include "game/GameTimeSource.h"
#include "graphics/display/DisplayDevice.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "ui/Element.h"
#include "ui/LoadFinished.h"
#include "ui/ParticleElement.h"
#include "ui/Text.h"
#include "ui/UITestScope.h"
#include "ui/Window.h"

namespace {

// A loading view on tests/data/views/ui/levelswitch.xml, a stepped game clock
// and the recording graphics side, which plays the renderer: Report() is
// what it does to the message it keeps once the new level is on screen.
class LoadingViewTest : public ::testing::Test {
public:
    // Runs before the members are destroyed, so a view left active by a failed ASSERT still has
    // its clock and scope while it deactivates.
    ~LoadingViewTest() override {
        Deactivate();
    }

    // VIEW picks the screen under test, the base one or the game's, while _view keeps it through
    // the base pointer. An earlier view is replaced without being deactivated, so call
    // Deactivate() before activating again.
    template <class VIEW>
    void Activate() {
        _view = VIEW::Create();
        _view->SetLayoutFile("levelswitch.xml");
        _view->OnActivate();
        _active = true;
    }
    // The flag makes a second call harmless: a test may deactivate by itself and the destructor
    // will not repeat it.
    void Deactivate() {
        if (_active) {
            _view->OnDeactivate();
            _active = false;
        }
    }
    // Delivers the command synchronously, so its effects can be checked without stepping a frame.
    void Command(const char* command) {
        Ptr<W2DGameFeature::ShowLoadScreen> message = W2DGameFeature::ShowLoadScreen::Create();
        message->mode = command;
        message->level = "hall";
        _view->HandleMessage(message.Cast<Messaging::Message>());
    }
    // The messages the graphics side was handed, oldest first.
    std::vector<CoreUI::LoadFinished*> Sent() const { return _scope.graphics.All<CoreUI::LoadFinished>(); }
    // Changes only the message. The view finds out in its next OnFrame, so a Step() has to follow
    // before the screen can close. The handled flag is lowered while the finished flag changes and
    // raised again last, since the message may already be handled after a "Clean".
    static void Report(CoreUI::LoadFinished* message) {
        message->SetHandled(false);
        message->SetFinished(true);
        message->SetHandled(true);
    }
    // The clock moves before the view's frame, so the view sees the new time. A dt of 0.0 still
    // counts as a frame and lets the view pick up a report without time passing.
    void Step(double dt) {
        _time->UpdateTime(dt, ++_frame);
        _view->OnFrame();
    }
    bool WindowShown() const { return !_view->GetOwnWindows()[0]->IsHidden(); }
    // Starts from the current mode so that fields other than size and margins keep their values.
    static void SetDisplay(int32_t width, int32_t height, float marginX, float marginY) {
        CoreGraphics::DisplayDevice* display = CoreGraphics::DisplayDevice::Instance();
        CoreGraphics::DisplayMode mode = display->GetDisplayMode();
        mode.SetWidth(width);
        mode.SetHeight(height);
        mode.SetBorderX(marginX);
        mode.SetBorderY(marginY);
        display->SetDisplayMode(mode);
    }

    // Declared first, so it is built before the clock and the view and destroyed after them.
    UITest::Scope _scope{CORVANE_TEST_DATA "/views"};
    Ptr<GameTimeSource> _time = GameTimeSource::Create();
    Ptr<BaseLoadingView> _view;
    uint32_t _frame = 0;
    bool _active = false;
};

// The tolerance absorbs float rounding in quotients such as 128 / 1280 or 0.1 / 0.3.
void ExpectFloat4(const Math::float4& actual, const Math::float4& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-5f);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-5f);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-5f);
    EXPECT_NEAR(actual.w(), expected.w(), 1e-5f);
}

TEST_F(LoadingViewTest, ActivationLaysTheScreenOutHiddenAndHoldsACleanMessageUntilTheFirstReport) {
    SetDisplay(1024, 768, 0.0f, 0.0f);
    Activate<CorvaneLoadingView>();
    const Ptr<Window> window = _view->GetOwnWindows()[0];
    ASSERT_EQ(_scope.manager->GetLoadScreenWindows().Size(), 1);
    EXPECT_EQ(_scope.manager->GetLoadScreenWindows()[0], window);
    EXPECT_EQ(window->GetLayer(), UIManager::kOverlayWindowLayer);
    EXPECT_FALSE(WindowShown());

    const Ptr<Element>& background = _view->GetBackground();
    ASSERT_TRUE(background.IsValid());
    EXPECT_EQ(background->GetParent(), window->GetRootCanvas().Cast<Element>());
    EXPECT_STREQ(background->GetTextureName().AsCharPtr(), "last_level_texture");
    EXPECT_EQ(background->GetLayer(), UIManager::kOverlayWindowLayer);
    UITEST_EXPECT_PIXELS(background->GetPosition(), Math::float2(512.0f, 384.0f));
    UITEST_EXPECT_PIXELS(background->GetSize(), Math::float2(1024.0f, 768.0f));
    ExpectFloat4(background->GetColor(), Math::float4(0.7f, 0.7f, 0.7f, 1.0f));
    ExpectFloat4(background->GetUVRect(), Math::float4(0.0f, 0.0f, 1.0f, 1.0f));

    // Without a texts manager the caption falls back to the default font; the
    // game's screen lifts it 140 pixels.
    const Ptr<Text>& caption = _view->GetCaption();
    ASSERT_TRUE(caption.IsValid());
    EXPECT_STREQ(caption->GetFontName().AsCharPtr(), "default");
    EXPECT_EQ(caption->GetAlign(), 10u);
    EXPECT_EQ(caption->GetLayer(), UIManager::kOverlayWindowLayer + 1000);
    UITEST_EXPECT_PIXELS(caption->GetPosition(), Math::float2(512.0f, 384.0f - 140.0f));
    EXPECT_TRUE(static_cast<CorvaneLoadingView&>(*_view).GetParticle().IsValid());

    ASSERT_EQ(Sent().size(), 1u);
    // The message sent on activation is ready from the start, whereas one sent by "Load" becomes
    // ready only with "Clean".
    EXPECT_TRUE(Sent()[0]->GetReady());
    EXPECT_TRUE(_view->IsLoadScreenActive());
    Report(Sent()[0]);
    // This frame notices the report and starts the wait. The next 1.4 s leave it short of 1.5 s,
    // and 0.2 s more bring it to 1.6 s and close the screen.
    Step(0.1);
    EXPECT_TRUE(_view->IsLoadScreenActive());  // the game's screen waits 1.5 s
    Step(1.4);
    EXPECT_TRUE(_view->IsLoadScreenActive());
    Step(0.2);
    EXPECT_FALSE(_view->IsLoadScreenActive());

    // These copies keep both elements alive past deactivation, so their parent links can still be
    // checked after the view has dropped them.
    const Ptr<Element> laidBackground = background;
    const Ptr<Text> laidCaption = caption;
    Deactivate();
    EXPECT_FALSE(_view->GetBackground().IsValid());
    EXPECT_FALSE(_view->GetCaption().IsValid());
    EXPECT_FALSE(laidBackground->GetParent().IsValid());
    EXPECT_FALSE(laidCaption->GetParent().IsValid());
}

TEST_F(LoadingViewTest, TheScreenSizeComesFromALoadedGameConfigurationWithBothKeys) {
    struct Case {
        const char* name;
        bool load;  // the configuration file read
        Math::float2 size;
    };
    const Case cases[] = {
        {"no file read", false, Math::float2(1024.0f, 768.0f)},
        {"game 800 x 600", true, Math::float2(800.0f, 600.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own manager, released at the end of the loop body, so no keys carry
        // over. It has to exist before Activate(), which lays the screen out. For 800 x 600 the
        // background is centred at (400, 300) and the caption sits at (400, 160).
        Ptr<ConfigManager> config = ConfigManager::Create();
        if (c.load) {
            ASSERT_TRUE(config->LoadConfig("export:loadingsize.xml"));
        } else {
            // Keys set in memory alone do not count: the configuration is not loaded.
            config->SetFloat("game", "game_width", 800.0f, false);
            config->SetFloat("game", "game_height", 600.0f, false);
        }
        Activate<CorvaneLoadingView>();
        UITEST_EXPECT_PIXELS(_view->GetBackground()->GetSize(), c.size);
        UITEST_EXPECT_PIXELS(_view->GetBackground()->GetPosition(), Math::float2(c.size.x() / 2, c.size.y() / 2));
        UITEST_EXPECT_PIXELS(_view->GetCaption()->GetPosition(),
                             Math::float2(c.size.x() / 2, c.size.y() / 2 - 140.0f));
        Deactivate();
    }
}

TEST_F(LoadingViewTest, LoadCropsTheCapturedPictureByTheDisplayMargins) {
    struct Case {
        int32_t width, height;
        float marginX, marginY;
        Math::float4 uv;
    };
    // A margin is cut from both sides as a fraction of the full size: 128 / 1280 = 0.1 gives 0.1
    // to 0.9, and 128 / 1024 = 0.125 gives 0.125 to 0.875.
    const Case cases[] = {
        {1024, 768, 0.0f, 0.0f, Math::float4(0.0f, 0.0f, 1.0f, 1.0f)},      // windowed: the whole picture
        {1280, 768, 128.0f, 0.0f, Math::float4(0.1f, 0.0f, 0.9f, 1.0f)},    // wide: the sides cut off
        {1024, 1024, 0.0f, 128.0f, Math::float4(0.0f, 0.125f, 1.0f, 0.875f)},
    };
    Activate<CorvaneLoadingView>();
    for (const Case& c : cases) {
        // The display is set before the command because "Load" works out the crop while it is
        // handled. It does so again for each "Load", even though no report arrives between the
        // cases.
        SetDisplay(c.width, c.height, c.marginX, c.marginY);
        Command("Load");
        ExpectFloat4(_view->GetBackground()->GetUVRect(), c.uv);
    }
}

TEST_F(LoadingViewTest, TheGameScreenClosesOneAndAHalfSecondsAfterTheReportOrAtOnceAfterALongLoad) {
    struct Case {
        const char* name;
        double loadSeconds;  // from "Load" to the report
        double openAfterReport;  // seconds the screen stays up after the report
    };
    // A 0.5 s load keeps the screen up for the full 1.5 s, while a 5.5 s load closes it in the
    // very frame that notices the report.
    const Case cases[] = {{"quick", 0.5, 1.5}, {"long", 5.5, 0.0}};
    Activate<CorvaneLoadingView>();
    // Finishes the start-up message and lets the screen close, so that the first "Load" below
    // hands over a new message instead of reusing this one.
    Report(Sent().back());
    Step(0.0);
    Step(2.0);
    ASSERT_FALSE(_view->IsLoadScreenActive());
    // With the record emptied here and after each case, Sent()[0] is the message of the current
    // case.
    _scope.graphics.Clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);

        Command("Load");
        ASSERT_EQ(Sent().size(), 1u);
        CoreUI::LoadFinished* load = Sent()[0];
        EXPECT_FALSE(load->GetReady());
        EXPECT_FALSE(load->GetFinished());
        EXPECT_TRUE(_view->IsLoadScreenActive());
        EXPECT_TRUE(WindowShown());
        EXPECT_TRUE(_view->IsVisible());

        // "Clean" falls halfway through the load, which shows that becoming ready does not close
        // the screen; only the report does.
        Step(c.loadSeconds / 2.0);
        Command("Clean");
        EXPECT_TRUE(load->GetReady());
        EXPECT_TRUE(load->Handled());
        EXPECT_FALSE(load->GetFinished());
        Step(c.loadSeconds / 2.0);
        EXPECT_TRUE(_view->IsLoadScreenActive());  // cleaned, not yet reported

        Report(load);
        Step(0.0);
        if (c.openAfterReport > 0.0) {
            // Checks at 1.45 s and 1.55 s bracket the 1.5 s limit, so rounding in the summed time
            // cannot decide the result.
            Step(c.openAfterReport - 0.05);
            EXPECT_TRUE(_view->IsLoadScreenActive());
            EXPECT_TRUE(WindowShown());
            Step(0.1);
        }
        EXPECT_FALSE(_view->IsLoadScreenActive());
        EXPECT_FALSE(WindowShown());
        _scope.graphics.Clear();
    }
}

TEST_F(LoadingViewTest, ALoadOverAnUnansweredMessageReusesItAndWaitsForItsClean) {
    // The renderer answers only the message it holds: a "Load" before the
    // start-up report must not hand it a second one it would ignore.
    Activate<CorvaneLoadingView>();
    CoreUI::LoadFinished* held = Sent()[0];
    Command("Load");
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(_view->GetLoadFinished().Get(), held);
    // The held message was ready since activation; "Load" takes that back, and the "Clean" below
    // has to grant it again.
    EXPECT_FALSE(held->GetReady());
    EXPECT_TRUE(held->Handled());
    Command("Clean");
    EXPECT_TRUE(held->GetReady());
    Report(held);
    Step(1.0);
    EXPECT_TRUE(_view->IsLoadScreenActive());

    // A "Load" while the close counts for an answered message starts afresh:
    // the new message must be answered before the screen goes.
    Command("Load");
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(_view->GetLoadFinished().Get(), Sent()[1]);
    Step(1.0);
    EXPECT_TRUE(_view->IsLoadScreenActive());
    EXPECT_TRUE(WindowShown());
    Command("Clean");
    Report(Sent()[1]);
    Step(0.0);
    // Exactly 1.5 s after the frame that noticed the report is enough to close, so the limit
    // itself counts as reached.
    Step(1.5);
    EXPECT_FALSE(_view->IsLoadScreenActive());
}

TEST_F(LoadingViewTest, CommandsOutsideALoadAndHidingKeepTheScreenConsistent) {
    Activate<CorvaneLoadingView>();
    Report(Sent()[0]);
    Step(0.0);
    Step(2.0);
    ASSERT_FALSE(_view->IsLoadScreenActive());

    // A stray "Clean" and an unknown command do nothing.
    Command("Clean");
    Command("Reload");
    EXPECT_FALSE(_view->IsLoadScreenActive());
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(Sent().size(), 1u);

    // Hiding takes the windows down at once but the screen stays active until the report.
    Command("Load");
    _view->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::HideLoadScreen::Create()));
    EXPECT_FALSE(WindowShown());
    EXPECT_TRUE(_view->IsLoadScreenActive());

    // The first entry spells out std::pair because the list's type cannot be deduced from bare
    // braces. Progress above 1 is cut to 1, so 3.0 is stored as 1.0.
    for (const auto& [value, stored] : {std::pair{0.25f, 0.25f}, {1.0f, 1.0f}, {3.0f, 1.0f}}) {
        _view->SetProgress(value);
        EXPECT_FLOAT_EQ(_view->GetProgress(), stored);
    }
    EXPECT_TRUE(_view->IsReadyForLevelSwitch());
}

// The base screen has no 1.5 s wait. It stops being active in the frame that notices the report,
// but its window stays up until the 0.3 s fade ends.
TEST_F(LoadingViewTest, TheBaseScreenFadesOutAfterTheReport) {
    Activate<BaseLoadingView>();
    Command("Load");
    Command("Clean");
    const Ptr<Element> panel = _view->GetOwnWindows()[0]->GetRootCanvas()->FindChild("switch");
    // "Load" reused the unanswered start-up message, so the last one sent is the one the view
    // waits for.
    Report(Sent().back());
    Step(0.1);
    EXPECT_FALSE(_view->IsLoadScreenActive());
    EXPECT_TRUE(_view->IsFading());
    // The panel and caption vanish as the fade begins, leaving only the background to fade.
    EXPECT_FALSE(panel->GetOwnVisible());
    EXPECT_FALSE(_view->GetCaption()->GetOwnVisible());
    // The frame that notices the report already counts towards the fade: the tint jumps from 0.7
    // to white and alpha falls to 1 - 0.1 / 0.3, about 0.667.
    ExpectFloat4(_view->GetBackground()->GetColor(), Math::float4(1.0f, 1.0f, 1.0f, 1.0f - 0.1f / 0.3f));
    EXPECT_TRUE(WindowShown());
    Step(0.25);  // past the fade's end: the fade stops at its duration
    EXPECT_FALSE(_view->IsFading());
    EXPECT_FALSE(WindowShown());
    // Once the window is hidden, the panel, caption and tint return to their laid-out state, ready
    // for another load.
    EXPECT_TRUE(panel->GetOwnVisible());
    EXPECT_TRUE(_view->GetCaption()->GetOwnVisible());
    ExpectFloat4(_view->GetBackground()->GetColor(), Math::float4(0.7f, 0.7f, 0.7f, 1.0f));
    // The base caption stays in the middle.
    UITEST_EXPECT_PIXELS(_view->GetCaption()->GetPosition(), Math::float2(512.0f, 384.0f));
}

} // namespace

namespace {

TEST(LoadingViewTextIds, MixedCaseIdsParseLikeLowerCaseOnes) {
    const char* ids[] = {BaseLoadingView::kCaptionTextId, "7CBE3DF3-BDB9-4def-B181-8B1F2356E765",
                         "A15E405C-7C39-426b-9A1E-45586E7512DF"};
    for (const char* id : ids) {
        std::string lower(id);
        for (char& c : lower) {
            // std::tolower is undefined for negative values other than EOF, hence the cast through
            // unsigned char.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const Util::Guid mixed = Util::Guid::FromStringStatic(id);
        // Validity is checked as well, because equality alone could also hold if both parses
        // failed in the same way.
        EXPECT_TRUE(mixed.IsValid()) << id;
        EXPECT_TRUE(mixed == Util::Guid::FromStringStatic(lower.c_str())) << id;
    }
}

} // namespace
