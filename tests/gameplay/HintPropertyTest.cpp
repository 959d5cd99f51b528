#include "gameplay/HintProperty.h"
#include "gameplay/ParallaxHintProperty.h"

#include "game/BaseGameFeatureUnit.h"
#include "gameplay/InteractionWorld.h"
#include "support/ClassRegistration.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/ParticleElement.h"
#include "ui/ParticleFinished.h"
#include "ui/UIAnimator.h"
#include "ui/UIManager.h"
#include "ui/Window.h"
#include "views/BasePlayScreenButtons.h"
#include "views/BasePlayScreenView.h"
#include "w2d/PeepingManagerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using Math::float2;

// Pixel values that went through the elements' normalised storage.
#define UITEST_PIXELS(actual, expectedX, expectedY)   \
    do {                                              \
        EXPECT_NEAR((actual).x(), (expectedX), 1e-3f); \
        EXPECT_NEAR((actual).y(), (expectedY), 1e-3f); \
    } while (false)
using W2DGameFeature::HintPropertyBase;

// Items carry the hint property, hot spots the parallax hint. The play screen
// is a bare view filed under the play-screen type, holding one "playscreen"
// window whose root canvas the test updates and renders each frame, as the UI
// manager would; a parallax manager stands by with no layers.
class HintWorld : public GameplayTest::InteractionWorld {
protected:
    HintWorld() : InteractionWorld("W2DGameFeature::HintProperty", "Parallax::ParallaxHintProperty") {
        _canvas->SetWindow(_window);
        _window->SetRootCanvas(_canvas);
        _window->SetTitle("playscreen");
        _canvas->Open();
        _screen->AttachWindow(_window);
        _interface->AddView(InterfaceManagerBase::PlayScreen, _screen.Cast<ViewContainer>());
    }
    ~HintWorld() override {
        // The properties leave the window when they deactivate: before it goes.
        _entityManager->RemoveAllEntities();
        // The window keeps its view alive until the view lets go of it.
        _screen->OnDeactivate();
        _canvas->Close();
    }

    // An object at (100, 200) of normal and input size 50 x 40.
    Ptr<Game::Entity> Object(const char* category, const char* name, const char* anchor = nullptr) {
        return Attach(category, name, [&](Game::Entity& entity) {
            entity.SetFloat4(Attr::NormalSize, Math::float4(50.0f, 40.0f, 0.0f, 0.0f));
            entity.SetFloat4(Attr::W2DInputSize, Math::float4(50.0f, 40.0f, 0.0f, 0.0f));
            entity.AddString(Attr::Anchor);
            entity.SetString(Attr::Anchor, anchor != nullptr ? anchor : "");
        });
    }
    // The item "book" as an anchor at x.
    Util::String AnchorAt(float x) {
        Ptr<Game::Entity> anchor = Attach("Item", "book", [&](Game::Entity& entity) {
            entity.SetMatrix44(Attr::Transform, Math::matrix44::translation(x, 300.0f, 0.0f));
        });
        return anchor->GetGuid(Attr::Guid).AsString();
    }
    static HintPropertyBase& Hint(const Ptr<Game::Entity>& entity) {
        for (const Ptr<Game::Property>& property : entity->GetProperties()) {
            if (HintPropertyBase* hint = dynamic_cast<HintPropertyBase*>(property.Get())) {
                return *hint;
            }
        }
        throw std::logic_error("no hint property");
    }
    static Parallax::ParallaxHintProperty& Parallax(const Ptr<Game::Entity>& entity) {
        return static_cast<Parallax::ParallaxHintProperty&>(Hint(entity));
    }
    static bool AskHint(const Ptr<Game::Entity>& entity, bool flag = false) {
        Ptr<W2DGameFeature::Hint> hint = W2DGameFeature::Hint::Create();
        hint->flag = flag;
        Send(entity, hint.Cast<Messaging::Message>());
        return hint->Handled();
    }
    // One frame: the world's begin frame, then the window's update and render.
    void Frame(double frameTimeSec = 1.0 / 60.0) {
        Step(frameTimeSec);
        _canvas->Update();
        _canvas->Render();
    }
    // The running landing effect plays out (the render side reports its end).
    void FinishLanding(const Ptr<Game::Entity>& entity) {
        const Ptr<ParticleElement> landing = Hint(entity).GetHintParticle();
        ASSERT_TRUE(landing.IsValid());
        landing->GetFinishedMessage()->SetFinished(true);
        landing->GetFinishedMessage()->SetHandled();
        for (int i = 0; i < 5 && Hint(entity).GetHintState() != HintPropertyBase::Idle; i++) {
            Frame();
        }
    }
    // Frames until the flight has landed; false when it does not in 3 s.
    bool FlyToLanding(const Ptr<Game::Entity>& entity) {
        for (int i = 0; i < 180 && Hint(entity).GetHintState() != HintPropertyBase::Ending; i++) {
            Frame();
        }
        return Hint(entity).GetHintState() == HintPropertyBase::Ending;
    }
    int ParticlesInWindow() const { return _canvas->GetChildren().Size(); }

    Ptr<UIManager> _ui = UIManager::Create();
    Ptr<PeepingManagerBase> _peeping = PeepingManagerBase::Create();
    Ptr<BasePlayScreenView> _screen = BasePlayScreenView::Create();
    Ptr<Window> _window = Window::Create();
    Ptr<Canvas> _canvas = Canvas::Create();
};

TEST_F(HintWorld, TheClassesAreRegisteredUnderTheirOwnNames) {
    TestSupport::ExpectRegistered({"W2DGameFeature::HintProperty", "HIPR", "Game::Property"});
    TestSupport::ExpectRegistered({"Parallax::ParallaxHintProperty", "PSHP", "Game::Property"});
}

TEST_F(HintWorld, TheFlightTakesOneSecondOfGameTimeFromTheButtonToTheCentreThenLandsAndEnds) {
    Ptr<Game::Entity> key = Object("Item", "key");
    ASSERT_TRUE(AskHint(key));
    const Ptr<ParticleElement> flight = Hint(key).GetHintParticle();
    ASSERT_TRUE(flight.IsValid());
    EXPECT_EQ(flight->GetParent().Get(), _canvas.Get());
    EXPECT_EQ(flight->GetEffectName(), Util::String("hint_fly/hint_fly"));
    EXPECT_EQ(flight->GetLayer(), 1070080);
    EXPECT_TRUE(flight->GetLoop());
    EXPECT_EQ(flight->GetAnimator()->GetTargetPosition(), float2(125.0f, 220.0f));
    EXPECT_FALSE(AskHint(key));  // a second request while flying stays unhandled

    Frame(0.5);
    const float2 halfway = flight->GetPosition();
    UITEST_PIXELS(halfway, (960.0f + 125.0f) / 2.0f, (670.0f + 220.0f) / 2.0f);
    _clock->Pause();
    Frame(0.5);
    Frame(0.5);
    EXPECT_EQ(flight->GetPosition(), halfway);  // paused game time: the flight stands still
    EXPECT_EQ(Hint(key).GetHintState(), HintPropertyBase::Flying);
    _clock->Continue();
    Frame(0.5);
    EXPECT_EQ(Hint(key).GetHintState(), HintPropertyBase::Flying);
    UITEST_PIXELS(flight->GetPosition(), 125.0f, 220.0f);
    // The animator has run out once every channel has (its size channel
    // starts a frame late): the element drops it.
    for (int i = 0; i < 60 && flight->GetAnimator().IsValid(); i++) {
        Frame();
    }
    EXPECT_FALSE(flight->GetAnimator().IsValid());
    EXPECT_EQ(Hint(key).GetHintState(), HintPropertyBase::Flying);
    Frame();  // the landing: the flight leaves, the burst plays where it landed

    EXPECT_EQ(Hint(key).GetHintState(), HintPropertyBase::Ending);
    const Ptr<ParticleElement> landing = Hint(key).GetHintParticle();
    EXPECT_NE(landing, flight);
    EXPECT_FALSE(_canvas->HasChild(flight.Cast<Element>()));
    EXPECT_TRUE(_canvas->HasChild(landing.Cast<Element>()));
    EXPECT_EQ(landing->GetEffectName(), Util::String("hint_end_global/hint_end_global"));
    EXPECT_FALSE(landing->GetLoop());
    EXPECT_EQ(landing->GetLayer(), 1070080);
    UITEST_PIXELS(landing->GetPosition(), 125.0f, 220.0f);
    EXPECT_FALSE(AskHint(key));

    FinishLanding(key);
    EXPECT_EQ(Hint(key).GetHintState(), HintPropertyBase::Idle);
    EXPECT_FALSE(Hint(key).GetHintParticle().IsValid());
    EXPECT_EQ(ParticlesInWindow(), 0);
    EXPECT_TRUE(AskHint(key));  // idle again: the next hint is taken
}

TEST_F(HintWorld, EffectsAreChosenByCategoryAndConfiguration) {
    _config->SetString("hint", "hint_fly", "fly_hint", false);
    _config->SetString("inventory", "hint_fly", "fly_inventory", false);
    _config->SetString("hint", "hint_end", "end_hint", false);
    _config->SetString("inventory", "hint_end", "end_inventory", false);
    struct Case {
        const char* category;  // set on the entity after it is made
        bool parallax;
        const char* fly;
        const char* end;
    };
    const Case cases[] = {
        {"Item", false, "fly_inventory", "end_inventory"},
        {"HOItem", false, "fly_inventory", "end_hint"},  // the landing takes no inventory value
        {"Other", false, "fly_hint", "end_hint"},
        {"Item", true, "fly_inventory", "end_inventory"},
        {"HOItem", true, "fly_hint", "end_hint"},  // the parallax hint takes neither for hidden objects
        {"Other", true, "fly_hint", "end_hint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + (c.parallax ? " parallax" : ""));
        Ptr<Game::Entity> object = Object(c.parallax ? "HotSpot" : "Item", c.parallax ? "lamp" : "key");
        object->SetCategory(c.category);
        ASSERT_TRUE(AskHint(object, true));
        Frame();
        EXPECT_EQ(Hint(object).GetHintParticle()->GetEffectName(), Util::String(c.fly) + "/" + c.fly);
        ASSERT_TRUE(FlyToLanding(object));
        EXPECT_EQ(Hint(object).GetHintParticle()->GetEffectName(), Util::String(c.end) + "/" + c.end);
        _entityManager->RemoveEntity(object);
    }
}

TEST_F(HintWorld, TheDefaultsWithoutConfigurationDifferForTheLandingOfTheParallaxHint) {
    Ptr<Game::Entity> lamp = Object("HotSpot", "lamp");
    ASSERT_TRUE(AskHint(lamp));
    Frame();
    EXPECT_EQ(Hint(lamp).GetHintParticle()->GetEffectName(), Util::String("hint_fly/hint_fly"));
    ASSERT_TRUE(FlyToLanding(lamp));
    const Ptr<ParticleElement> landing = Hint(lamp).GetHintParticle();
    EXPECT_EQ(landing->GetEffectName(), Util::String("hint_end/hint_end"));
    // Its own path leaves the landing point and comes back to it over 2 s.
    ASSERT_TRUE(landing->GetAnimator().IsValid());
    EXPECT_EQ(landing->GetAnimator()->GetTargetPosition(), float2(125.0f, 220.0f));
    EXPECT_EQ(landing->GetLayer(), -1);
}

TEST_F(HintWorld, SetEnableWritesTheEnabledFlagAndLeavesARunningHintAlone) {
    Ptr<Game::Entity> key = Object("Item", "key");
    ASSERT_TRUE(AskHint(key));
    Ptr<Actions::SetEnable> disable = Actions::SetEnable::Create();
    disable->SetState(false);
    Send(key, disable.Cast<Messaging::Message>());
    EXPECT_FALSE(key->GetBool(Attr::W2DEnabled));
    EXPECT_EQ(Hint(key).GetHintState(), HintPropertyBase::Flying);
    EXPECT_TRUE(FlyToLanding(key));
}

// The entity lets go of its properties when it deactivates; the property
// keeps no flying state that would refuse hints if it were activated again.
TEST_F(HintWorld, DeactivationDuringAFlightDropsItAndReturnsToIdle) {
    Ptr<Game::Entity> key = Object("Item", "key");
    ASSERT_TRUE(AskHint(key));
    Frame();
    const Ptr<HintPropertyBase> hint = &Hint(key);
    _entityManager->RemoveEntity(key);
    EXPECT_EQ(ParticlesInWindow(), 0);
    EXPECT_EQ(hint->GetHintState(), HintPropertyBase::Idle);
    EXPECT_FALSE(hint->GetHintParticle().IsValid());
}

TEST_F(HintWorld, DeactivationLetsALandingBurstPlayOut) {
    Ptr<Game::Entity> key = Object("Item", "key");
    ASSERT_TRUE(AskHint(key));
    ASSERT_TRUE(FlyToLanding(key));
    _entityManager->RemoveEntity(key);
    EXPECT_EQ(ParticlesInWindow(), 1);
}

TEST_F(HintWorld, WithoutThePlayScreenWindowAHintIsRefused) {
    _screen->OnDeactivate();  // closes and drops its window
    _interface->AddView(InterfaceManagerBase::PlayScreen, ViewContainer::Create());
    Ptr<Game::Entity> key = Object("Item", "key");
    Ptr<Game::Entity> lamp = Object("HotSpot", "lamp");
    EXPECT_FALSE(Hint(key).GetPlayScreenWindow().IsValid());
    EXPECT_FALSE(AskHint(key));
    EXPECT_FALSE(AskHint(lamp));
    Frame();
    EXPECT_FALSE(Hint(lamp).GetHintParticle().IsValid());
}

// The scroll toward the anchor: 6 pixels a step until within 10 pixels of
// the anchor's x less 512, one step per begin frame.
TEST_F(HintWorld, TheScrollTowardTheAnchorEndsWithinTenPixels) {
    struct Case {
        float anchorX;
        float offset;  // the parallax manager's offset when the hint starts
        int steps;
        float scrolled;
    };
    const Case cases[] = {
        {800.0f, 0.0f, 47, 282.0f},   // 288: 46 steps leave 12, the 47th 6
        {582.0f, 0.0f, 10, 60.0f},    // 70: exactly 10 short ends it
        {517.0f, 0.0f, 1, 6.0f},      // 5: one step beyond
        {612.0f, 100.0f, 0, 0.0f},    // 0: ends at once
        {442.0f, 0.0f, 10, -60.0f},   // -70: steps of -6
        // Never past an end of the scroll: the last step is cut there, and an
        // end short of the anchor ends the scroll.
        {1024.0f, 508.0f, 1, 4.0f},     // 4: a whole step would end at 514
        {0.0f, -509.0f, 1, -3.0f},      // -3
        {1100.0f, 500.0f, 2, 12.0f},    // 88, but the end is 12 away
        {1100.0f, 512.0f, 0, 0.0f},     // at the end already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchorX);
        _peeping->ScrollBy(c.offset - _peeping->GetScrollOffset());
        Ptr<Game::Entity> lamp = Object("HotSpot", "lamp", AnchorAt(c.anchorX).AsCharPtr());
        ASSERT_TRUE(AskHint(lamp));
        EXPECT_TRUE(_peeping->IsAutoScrolling() || c.steps == 0);
        int steps = 0;
        for (int frame = 0; frame < 100 && !Parallax(lamp).IsScrollDone(); frame++) {
            const float before = _peeping->GetScrollOffset();
            EXPECT_FALSE(Hint(lamp).GetHintParticle()->GetParent().IsValid());  // no flight before the end
            Frame();
            steps += _peeping->GetScrollOffset() != before ? 1 : 0;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(_peeping->GetScrollOffset() - c.offset, c.scrolled);
        EXPECT_FALSE(_peeping->IsAutoScrolling());
        EXPECT_EQ(Hint(lamp).GetHintState(), HintPropertyBase::Flying);
        _entityManager->RemoveEntity(lamp);
        _entityManager->RemoveEntity(_entityManager->GetEntityByAttr(Attr::Attribute(Attr::Name, "book"), true));
    }
}

TEST_F(HintWorld, ScrollStepsAreSpacedByMoreThanAHundredthOfGameTimeAndStopWhilePaused) {
    Ptr<Game::Entity> lamp = Object("HotSpot", "lamp", AnchorAt(800.0f).AsCharPtr());
    Frame(0.004);
    ASSERT_TRUE(AskHint(lamp));
    Frame(0.004);
    Frame(0.004);
    EXPECT_EQ(_peeping->GetScrollOffset(), 0.0f);
    Frame(0.004);  // 0.012 s after the request
    EXPECT_EQ(_peeping->GetScrollOffset(), 6.0f);
    _clock->Pause();
    Frame(0.1);
    Frame(0.1);
    EXPECT_EQ(_peeping->GetScrollOffset(), 6.0f);
}

TEST_F(HintWorld, WithoutAScrollTheFlightStartsAtTheNextFrameAndAimsAtTheExactX) {
    struct Case {
        const char* anchor;  // "": none; "x": the book at 800
        bool flag;
    };
    const Case cases[] = {{"x", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        const Util::String anchor = c.anchor[0] != '\0' ? AnchorAt(800.0f) : Util::String();
        Ptr<Game::Entity> lamp = Object("HotSpot", "lamp", anchor.AsCharPtr());
        lamp->SetMatrix44(Attr::Transform, Math::matrix44::translation(100.7f, 200.0f, 10.0f));
        ASSERT_TRUE(AskHint(lamp, c.flag));
        EXPECT_FALSE(_peeping->IsAutoScrolling());
        EXPECT_FALSE(Hint(lamp).GetHintParticle()->GetParent().IsValid());
        EXPECT_EQ(Hint(lamp).GetHintState(), HintPropertyBase::Idle);
        Frame();
        EXPECT_EQ(_peeping->GetScrollOffset(), 0.0f);
        EXPECT_EQ(Hint(lamp).GetHintState(), HintPropertyBase::Flying);
        EXPECT_EQ(Hint(lamp).GetHintParticle()->GetAnimator()->GetTargetPosition(), float2(125.7f, 220.0f));
        _entityManager->RemoveEntity(lamp);
        if (!anchor.IsEmpty()) {
            _entityManager->RemoveEntity(_entityManager->GetEntityByAttr(Attr::Attribute(Attr::Name, "book"), true));
        }
    }
}

TEST_F(HintWorld, AFlightAfterAScrollAimsAtTheWholePixel) {
    Ptr<Game::Entity> lamp = Object("HotSpot", "lamp", AnchorAt(517.0f).AsCharPtr());
    lamp->SetMatrix44(Attr::Transform, Math::matrix44::translation(100.7f, 200.0f, 10.0f));
    ASSERT_TRUE(AskHint(lamp));
    Frame();
    EXPECT_EQ(Hint(lamp).GetHintParticle()->GetAnimator()->GetTargetPosition(), float2(125.0f, 220.0f));
}

TEST_F(HintWorld, ASecondRequestWhileTheScrollWaitsReplacesTheFirst) {
    Ptr<Game::Entity> lamp = Object("HotSpot", "lamp", AnchorAt(800.0f).AsCharPtr());
    ASSERT_TRUE(AskHint(lamp));
    const Ptr<ParticleElement> first = Hint(lamp).GetHintParticle();
    Frame();
    Frame();
    EXPECT_EQ(_peeping->GetScrollOffset(), 12.0f);
    ASSERT_TRUE(AskHint(lamp));
    EXPECT_NE(Hint(lamp).GetHintParticle(), first);
    EXPECT_EQ(Parallax(lamp).GetScrollDistance(), 276.0f);  // from the current offset
    EXPECT_EQ(Parallax(lamp).GetScrolledSoFar(), 0.0f);
}

TEST_F(HintWorld, DeactivationDuringAScrollGivesTheParallaxManagerItsOwnScrollingBack) {
    Ptr<Game::Entity> lamp = Object("HotSpot", "lamp", AnchorAt(800.0f).AsCharPtr());
    ASSERT_TRUE(AskHint(lamp));
    Frame();
    ASSERT_TRUE(_peeping->IsAutoScrolling());
    const Ptr<Parallax::ParallaxHintProperty> hint = &Parallax(lamp);
    _entityManager->RemoveEntity(lamp);
    EXPECT_FALSE(_peeping->IsAutoScrolling());
    EXPECT_FALSE(hint->IsScrollPending());
    EXPECT_TRUE(hint->IsScrollDone());  // nothing left to resume
    EXPECT_EQ(hint->GetHintState(), HintPropertyBase::Idle);
}

// The play screen's button bar on a "buttons" window of its bare elements,
// one of the screen's panels as the play screen makes it, and the game unit
// whose pending level switch says that the level is going.
class HintGivenBack : public HintWorld {
protected:
    HintGivenBack() {
        _buttonsRoot->SetWindow(_buttons);
        _buttons->SetRootCanvas(_buttonsRoot);
        _buttons->SetTitle(BasePlayScreenButtons::kWindowName);
        _buttonsRoot->Open();
        for (const char* name : {"buttons_frame", "hint_back", "hint", "hint_fill", "hint_frame", "menu", "menu_frame",
                                 "task", "inventory", "parts"}) {
            const bool button = Util::String(name) == "inventory" || Util::String(name) == "parts";
            Ptr<Element> element = button ? Ptr<Element>(Button::Create()) : Ptr<Element>(Element::Create());
            element->SetName(name);
            Ptr<Element> label = Element::Create();
            label->SetName("text");
            element->AttachChild(label);
            _buttonsRoot->AttachChild(element);
        }
        _bar->SetViewName(BasePlayScreenButtons::kWindowName);
        _bar->AttachWindow(_buttons);
        _bar->OnActivate();
        _screen->AttachChildView(_bar.Cast<ViewManager>());
    }
    ~HintGivenBack() override { _game->SetNextLevel(Util::String()); }

    bool HintButtonEnabled() const { return _buttonsRoot->FindChild("hint")->IsEnabled(); }

    Ptr<BaseGameFeatureUnit> _game = BaseGameFeatureUnit::Create();
    Ptr<Window> _buttons = Window::Create();
    Ptr<Canvas> _buttonsRoot = Canvas::Create();
    Ptr<BasePlayScreenButtons> _bar = BasePlayScreenButtons::Create();
};

// The player quits to the menu, or walks into another room, while the hint
// is on its way: the object's entity goes with the level before the hint
// showed where it lies, and the button's recharge for it ends. A hint that
// began its landing was seen; an object taken during the flight was found.
TEST_F(HintGivenBack, AHintTheLevelCutsOffBeforeItLandedGoesBackToTheButton) {
    struct Case {
        const char* what;
        bool parallax;   // a hot spot whose anchor lies off screen
        int frames;      // after the request; -1: until the landing began
        bool leaving;    // a level switch is under way when the entity goes
        bool givenBack;
    };
    const Case cases[] = {
        {"flying", false, 10, true, true},
        {"waiting for its scroll", true, 3, true, true},
        {"landing", false, -1, true, false},
        {"taken while flying", false, 10, false, false},
        {"parallax landing", true, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Util::String anchor = c.parallax ? AnchorAt(800.0f) : Util::String();
        Ptr<Game::Entity> object = c.parallax ? Object("HotSpot", "lamp", anchor.AsCharPtr()) : Object("Item", "key");
        ASSERT_TRUE(AskHint(object));
        _bar->StartHintRecharge(BasePlayScreenButtons::kRechargeSec);  // the button's answer to a taken hint
        if (c.frames < 0) {
            ASSERT_TRUE(FlyToLanding(object));
        }
        for (int i = 0; i < c.frames; i++) {
            Frame();
        }
        if (c.leaving) {
            _game->SetNextLevel("menu_final");
        }
        _entityManager->RemoveEntity(object);
        EXPECT_EQ(_bar->IsRecharging(), !c.givenBack);
        EXPECT_EQ(HintButtonEnabled(), c.givenBack);
        _game->SetNextLevel(Util::String());
        _bar->GiveHintBack();
        if (c.parallax) {
            _entityManager->RemoveEntity(_entityManager->GetEntityByAttr(Attr::Attribute(Attr::Name, "book"), true));
        }
    }
}

// Behind the loading screen of a level switch no one would see the landing:
// the flight waits there and goes back to the button with the level.
TEST_F(HintGivenBack, AFlightThatRunsOutWhileTheLevelIsLeftDoesNotLand) {
    Ptr<Game::Entity> key = Object("Item", "key");
    ASSERT_TRUE(AskHint(key));
    _bar->StartHintRecharge(BasePlayScreenButtons::kRechargeSec);
    Frame();
    _game->SetNextLevel("menu_final");
    for (int i = 0; i < 120; i++) {
        Frame();
    }
    EXPECT_FALSE(Hint(key).GetHintParticle()->GetAnimator().IsValid());
    EXPECT_EQ(Hint(key).GetHintState(), HintPropertyBase::Flying);
    _entityManager->RemoveEntity(key);
    EXPECT_FALSE(_bar->IsRecharging());
    EXPECT_EQ(ParticlesInWindow(), 0);
}

TEST_F(HintWorld, AnAnchorNamingNoEntityIsFatal) {
    Ptr<Game::Entity> lamp = Object("HotSpot", "lamp", "6f1c2a4e-0d55-4f43-9a4b-2c0c1e7d9b10");
    EXPECT_EXIT(AskHint(lamp), ::testing::ExitedWithCode(3), "GetEntityByAttr failed, no entity found");
}

} // namespace
