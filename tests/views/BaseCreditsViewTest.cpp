#include "views/BaseCreditsView.h"

#include "MenuScreensFixture.h"
#include "support/ClassRegistration.h"
#include "ui/UIAnimator.h"

namespace {

// The credits on the demo's layout, or on a layout of the test's own written
// into the sandbox.
class Credits : public MenuScreensTest::Fixture {
protected:
    ~Credits() override {
        if (_credits.IsValid()) {
            _credits->OnDeactivate();
        }
    }

    void Activate(const char* layout) {
        _credits = BaseCreditsView::Create();
        _credits->SetLayoutFile(layout);
        _credits->OnActivate();
    }
    // Layouts below the sandbox's "ui/" replace the demo's from here on.
    void UseSandboxLayout(const char* name, const std::string& xml) {
        Platform::FileSystem::CreateDirectories((_sandbox / "ui").c_str());
        ASSERT_TRUE(TestSupport::WriteFile(_sandbox / ("ui/" + std::string(name)), xml));
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("export", ("file:///" + _sandbox.Path()).c_str()));
    }
    Ptr<Element> Find(const char* name) const {
        return _credits->GetOwnWindows()[0]->GetRootCanvas()->FindChild(name);
    }
    // One frame of the UI and then of the screen, as the game runs them.
    void Frame(double seconds) {
        _scope.input.frameTime = seconds;
        _credits->GetOwnWindows()[0]->Update();
        _credits->OnFrame();
    }
    // The band of the demo's layout: y 220 to 548, inside the backdrop's
    // frame (y 168 to 600).
    static constexpr float kTop = 220.0f;
    static constexpr float kBottom = 548.0f;
    static constexpr float kFrameTop = 168.0f;
    static constexpr float kFrameBottom = 600.0f;

    Ptr<BaseCreditsView> _credits;
};

TEST_F(Credits, RecordsEveryCreditsElementButTheBandAndThePrompt) {
    TestSupport::ExpectRegistered({"BaseCreditsView", "BCDV", "ViewContainer"});
    Activate("credits.xml");
    ASSERT_TRUE(_credits->GetBand().IsValid());
    EXPECT_EQ(_credits->GetBand()->GetName(), "rect");
    EXPECT_NEAR(_credits->GetBand()->GetPosition().y() - _credits->GetBand()->GetSize().y() / 2.0f, kTop, 1e-3f);
    // A dozen lines and a picture, all starting below the band's fade.
    ASSERT_EQ(_credits->GetLines().Size(), 13);
    for (const BaseCreditsView::Line& line : _credits->GetLines()) {
        SCOPED_TRACE(line.element->GetName().AsCharPtr());
        EXPECT_NE(line.element->GetName(), "pressanykey");
        EXPECT_EQ(line.element->GetLayer(), 90000);
        EXPECT_GT(line.start.y(), kBottom + BaseCreditsView::kFadePx);
        // Seen while its centre is within the fade beyond the band, it stays
        // wholly inside the frame: nothing crosses the frame's borders.
        const float half = line.element->GetSize().y() / 2.0f;
        EXPECT_GE(kTop - BaseCreditsView::kFadePx - half, kFrameTop);
        EXPECT_LE(kBottom + BaseCreditsView::kFadePx + half, kFrameBottom);
    }
    EXPECT_EQ(_credits->GetWindows().Size(), 1);
    EXPECT_FALSE(_credits->IsVisible());
}

TEST_F(Credits, ElementsFadeOverTwentyPixelsBeyondEitherEdge) {
    Activate("credits.xml");
    _credits->Show();
    _credits->OnLoad();
    const Ptr<Element> title = Find("title");
    title->SetAnimator(nullptr);
    struct Case {
        float y;
        float alpha;
        bool visible;
    };
    const Case cases[] = {
        // Positions are kept in screen fractions: a case just past 20 pixels
        // stays clear of their rounding.
        {kTop, 1.0f, true},          {kTop - 10.0f, 0.5f, true},     {kTop - 20.01f, 0.0f, false},
        {kTop - 300.0f, 0.0f, false}, {364.0f, 1.0f, true},           {kBottom, 1.0f, true},
        {kBottom + 5.0f, 0.75f, true}, {kBottom + 20.01f, 0.0f, false}, {kTop - 19.0f, 0.05f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        title->SetPosition(Math::float2(512.0f, c.y));
        _credits->OnFrame();
        EXPECT_NEAR(title->GetColor().w(), c.alpha, 1e-4f);
        EXPECT_EQ(title->GetOwnVisible(), c.visible);
        // The line keeps its own colour.
        EXPECT_EQ(title->GetColor().x(), 1.0f);
    }
}

TEST_F(Credits, LinesRiseThroughTheBandFromBelowAndRestartOnReload) {
    Activate("credits.xml");
    _credits->Show();
    _credits->OnLoad();
    const Ptr<Element> emblem = Find("emblem");
    const Ptr<Element> farewell = Find("farewell");
    const float emblemStart = emblem->GetPosition().y();
    const float farewellStart = farewell->GetPosition().y();
    Frame(0.0);
    // Below the band: faded out, hidden, and rising all the same.
    EXPECT_FALSE(farewell->GetOwnVisible());
    EXPECT_FALSE(emblem->GetOwnVisible());
    for (int i = 0; i < 4; i++) {
        Frame(1.0);
    }
    EXPECT_FLOAT_EQ(farewell->GetPosition().y(), farewellStart - 100.0f);
    EXPECT_FLOAT_EQ(emblem->GetPosition().y(), emblemStart - 100.0f);
    EXPECT_TRUE(emblem->GetOwnVisible());
    EXPECT_EQ(emblem->GetColor().w(), 1.0f);
    EXPECT_FALSE(farewell->GetOwnVisible());
    // The prompt stays where it is.
    EXPECT_EQ(Find("pressanykey")->GetPosition().y(), 720.0f);

    // The level loaded again: every line from its start, rising again.
    _credits->OnLoad();
    Frame(0.0);
    EXPECT_FLOAT_EQ(emblem->GetPosition().y(), emblemStart);
    EXPECT_FLOAT_EQ(farewell->GetPosition().y(), farewellStart);
    EXPECT_FALSE(emblem->GetOwnVisible());
    Frame(2.0);
    EXPECT_FLOAT_EQ(farewell->GetPosition().y(), farewellStart - 50.0f);
}

TEST_F(Credits, OnlyALeftPressOnADirectChildReturnsToTheMenu) {
    Activate("credits.xml");
    const Ptr<Element> root = _credits->GetOwnWindows()[0]->GetRootCanvas().Cast<Element>();
    struct Case {
        const char* element;
        uint32_t type;
        uint32_t button;
        bool returns;
    };
    const Case cases[] = {
        {"pressanykey", UIEvent::kButtonDown, 0, true}, {"title", UIEvent::kButtonDown, 0, true},
        {"rect", UIEvent::kButtonDown, 0, true},        {"emblem", UIEvent::kButtonDown, 2, false},
        {"title", UIEvent::kButtonDown, 1, false},      {"title", UIEvent::kButtonUp, 0, false},
        {"title", UIEvent::kMouseOver, 0, false},       {nullptr, UIEvent::kButtonDown, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element != nullptr ? c.element : "root");
        _base->SetNextLevel("");
        Post(Ptr<Messaging::Dispatcher>(_credits.Get()), c.element != nullptr ? Find(c.element) : root, c.type,
             c.button);
        EXPECT_EQ(_base->GetNextLevel(), c.returns ? "menu_final" : "");
    }
}

TEST_F(Credits, WithoutABandTheLinesRiseAndNeverFade) {
    UseSandboxLayout("noband.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Layout>
    <Window xAlign="CenterX" yAlign="CenterY" title="credits" texture="ui/credits">
        <Canvas id="root" position="0, 0" size="1024, 768">
            <Text id="line" guid="" position="0, 600" size="400, 30" align="10"/>
        </Canvas>
    </Window>
</Layout>
)");
    Activate("noband.xml");
    _credits->Show();
    _credits->OnLoad();
    EXPECT_FALSE(_credits->GetBand().IsValid());
    const Ptr<Element> line = Find("line");
    const float start = line->GetPosition().y();
    for (int i = 0; i < 60; i++) {
        Frame(1.0);
    }
    EXPECT_FLOAT_EQ(line->GetPosition().y(), start - 1500.0f);
    EXPECT_TRUE(line->GetOwnVisible());
    EXPECT_EQ(line->GetColor().w(), 1.0f);
}

TEST_F(Credits, ALayoutWithoutAWindowIsAFatalErrorNamingTheFile) {
    UseSandboxLayout("nowindow.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layout>\n</Layout>\n");
    Ptr<BaseCreditsView> credits = BaseCreditsView::Create();
    credits->SetLayoutFile("nowindow.xml");
    EXPECT_EXIT(credits->OnActivate(), ::testing::ExitedWithCode(3), "layout 'nowindow.xml' has no window 0");
}

TEST_F(Credits, DeactivationDropsTheRecords) {
    Activate("credits.xml");
    _credits->OnDeactivate();
    EXPECT_TRUE(_credits->GetLines().IsEmpty());
    EXPECT_FALSE(_credits->GetBand().IsValid());
    EXPECT_TRUE(_credits->GetOwnWindows().IsEmpty());
    _credits = nullptr;
}

} // namespace
