/*
 * Checks a spot whose picture is hidden on activation, shown with a pulsing opacity under the
 * mouse, and shown for a limited time by a highlight. The tests send mouse and highlight messages
 * or press a key, and move the game time on with Step. Hover and highlight act on the same shown
 * state, so the order of messages and steps decides what is visible. The last test covers a
 * separate duty: a spot answers a search for the container it leads to.
 */
#include "gameplay/ZoomSpotProperty.h"

#include "gameplay/InteractionWorld.h"
#include "graphics/input/Key.h"
#include "support/ClassRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using W2DGameFeature::ZoomSpotProperty;

// Items carry the zoom-spot property; what reaches their dispatchers is
// listed (visibility switches in the world's log, opacities here).
class ZoomSpotWorld : public GameplayTest::InteractionWorld {
protected:
    ZoomSpotWorld() : InteractionWorld("W2DGameFeature::ZoomSpotProperty", "") {}

    // An empty Guid, the default, means that the spot leads nowhere. ToContainer has to be added
    // before it can be set.
    Ptr<Game::Entity> Spot(const char* name, const Util::Guid& container = Util::Guid(), bool enabled = true) {
        Ptr<Game::Entity> spot = Attach("Item", name, [&](Game::Entity& entity) {
            entity.AddGuid(Attr::ToContainer);
            entity.SetGuid(Attr::ToContainer, container);
            entity.SetBool(Attr::W2DEnabled, enabled);
        });
        // Keeps only the opacity, the w of the colour. The port is attached after activation, and
        // all spots of a test write to the same list without a name, so the pulse test uses a
        // single spot.
        Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort({&W2DGraphicsFeature::SetColour::MessageId});
        port->onMessage = [this](const Ptr<Messaging::Message>& message) {
            _alphas.push_back(message.Cast<W2DGraphicsFeature::SetColour>()->colour.w());
        };
        spot->GetDispatcher()->AttachPort(port.Cast<Messaging::Port>());
        return spot;
    }
    static ZoomSpotProperty& Zoom(const Ptr<Game::Entity>& entity) {
        return *entity->FindProperty(ZoomSpotProperty::RTTI).Cast<ZoomSpotProperty>();
    }
    // The answer is read from the message right after Send, so this relies on the spot handling it
    // within the call.
    static bool HighLight(const Ptr<Game::Entity>& entity) {
        Ptr<W2DGameFeature::HighLight> message = W2DGameFeature::HighLight::Create();
        Send(entity, message.Cast<Messaging::Message>());
        return message->Handled();
    }
    // Sends press and release with one event object, so both carry the same key code.
    void PressL() {
        Input::InputEvent event;
        event.SetType(Input::InputEvent::KeyDown);
        event.SetKeyCode(static_cast<uint32_t>(Input::Key::FromString("L")));
        _input->PutEvent(event);
        event.SetType(Input::InputEvent::KeyUp);
        _input->PutEvent(event);
    }

    std::vector<float> _alphas;
};

TEST_F(ZoomSpotWorld, IsRegisteredAndHidesItsPictureOnActivation) {
    TestSupport::ExpectRegistered({"W2DGameFeature::ZoomSpotProperty", "ZSPR", "Game::Property"});
    EXPECT_EQ(Input::Key::FromString("L"), ZoomSpotProperty::kHighlightKey);
    Ptr<Game::Entity> desk = Spot("key");
    EXPECT_EQ(TakeSent(), Strings{"key W2DGraphicsFeature::SetVisibilityMsg off"});
    EXPECT_TRUE(desk->HasAttr(Attr::W2DTargetScreen));
}

TEST_F(ZoomSpotWorld, HoverShowsThePictureAndAClickPlaysTheZoomSound) {
    Ptr<Game::Entity> desk = Spot("key");
    TakeSent();
    Send(desk, W2DInputFeature::MouseIn::Create());
    // The click lies between entering and leaving, yet the log below holds only "on" and "off": a
    // click does not change the visibility.
    Send(desk, ClickOn(desk));
    Send(desk, W2DInputFeature::MouseOut::Create());
    EXPECT_EQ(TakeSent(), (Strings{"key W2DGraphicsFeature::SetVisibilityMsg on",
                                   "key W2DGraphicsFeature::SetVisibilityMsg off"}));
    // The sound name is read at each click: the first click played the default, the second plays
    // the configured one on the same spot.
    _config->SetString("sounds", "zoom", "whoosh", false);
    Send(desk, ClickOn(desk));
    EXPECT_EQ(_sounds->effects, (Strings{"zoom", "whoosh"}));
    EXPECT_TRUE(Zoom(desk).AcceptsMessage(W2DInputFeature::Drop::MessageId));  // a drop is taken and ignored
}

// Frames of one second while shown: 1, 2, 3, then 3.5 clamped and at once 0,
// with the opacity back at 1 in that fourth frame.
TEST_F(ZoomSpotWorld, ThePulseRunsOneCycleOfThreeAndAHalfSecondsAndStartsOver) {
    Ptr<Game::Entity> desk = Spot("key");
    Send(desk, W2DInputFeature::MouseIn::Create());
    const float times[] = {1.0f, 2.0f, 3.0f, 0.0f, 1.0f};
    for (float expected : times) {
        Step(1.0);
        EXPECT_FLOAT_EQ(Zoom(desk).GetPulseTime(), expected);
    }
    ASSERT_EQ(_alphas.size(), 5u);
    // After one second the opacity is 1 - 0.5 * sin(pi / 3.5), about 0.609. It would be lowest,
    // 0.5, in the middle of the cycle at 1.75 seconds.
    EXPECT_NEAR(_alphas[0], 1.0f - 0.5f * std::sin(3.1415927f / 3.5f), 1e-6f);
    // The fourth frame would reach 4 seconds. The time is clamped to 3.5, where the sine is 0 and
    // the opacity 1, and only then set back to 0.
    EXPECT_NEAR(_alphas[3], 1.0f, 1e-6f);
    EXPECT_EQ(_alphas[4], _alphas[0]);

    // Hidden and shown again, the pulse starts from its beginning.
    Send(desk, W2DInputFeature::MouseOut::Create());
    Step(1.0);
    Send(desk, W2DInputFeature::MouseIn::Create());
    Step(1.0);
    // Two more frames but one more opacity: the frame in which the spot was hidden sent none.
    EXPECT_EQ(_alphas.size(), 6u);
    EXPECT_EQ(_alphas.back(), _alphas[0]);
}

TEST_F(ZoomSpotWorld, AHighlightLastsFourSecondsOfGameTimeAndASecondOneRestartsIt) {
    Ptr<Game::Entity> desk = Spot("key");
    // Moves the clock to 10 first, so the end must be counted from the highlight's own start and
    // not from zero.
    Step(10.0);
    EXPECT_TRUE(HighLight(desk));
    EXPECT_TRUE(Zoom(desk).IsShown());
    Step(2.0);
    _clock->Pause();
    Step(5.0);
    EXPECT_TRUE(Zoom(desk).IsHighlighting());  // paused time does not count
    _clock->Continue();
    Send(desk, W2DInputFeature::MouseIn::Create());  // changes nothing visible
    EXPECT_TRUE(HighLight(desk));                    // at 12: ends at 16, not 14
    // The clock goes to 13.9 and with the next step to 14.9, past 14, where the first highlight
    // would have ended.
    Step(1.9);
    EXPECT_TRUE(Zoom(desk).IsShown());
    Step(1.0);
    EXPECT_TRUE(Zoom(desk).IsHighlighting());
    TakeSent();
    Step(1.1);  // 16.0: it ends although the mouse is still over the spot
    EXPECT_FALSE(Zoom(desk).IsHighlighting());
    EXPECT_FALSE(Zoom(desk).IsShown());
    // The order counts: the colour message comes first, then the one that hides the picture.
    EXPECT_EQ(TakeSent(), (Strings{"key W2DGraphicsFeature::SetColour", "key W2DGraphicsFeature::SetVisibilityMsg off"}));
}

TEST_F(ZoomSpotWorld, AMouseOutDuringAHighlightHidesAtOnceAndTheTimerStillEndsIt) {
    Ptr<Game::Entity> desk = Spot("key");
    HighLight(desk);
    Send(desk, W2DInputFeature::MouseOut::Create());
    // Being hidden and being highlighted are separate states: the picture goes at once, while the
    // highlight stays set until its time is up.
    EXPECT_FALSE(Zoom(desk).IsShown());
    EXPECT_TRUE(Zoom(desk).IsHighlighting());
    // Exactly four seconds are enough, so the end point itself already counts as over.
    Step(4.0);
    EXPECT_FALSE(Zoom(desk).IsHighlighting());
}

TEST_F(ZoomSpotWorld, TheLKeyHighlightsEveryEnabledSpotOnly) {
    Ptr<Game::Entity> desk = Spot("key");
    Ptr<Game::Entity> shelf = Spot("lamp", Util::Guid(), false);
    PressL();
    Step();
    EXPECT_TRUE(Zoom(desk).IsHighlighting());
    EXPECT_FALSE(Zoom(shelf).IsHighlighting());
    EXPECT_FALSE(Zoom(shelf).IsShown());
}

TEST_F(ZoomSpotWorld, TheSpotThatLeadsToTheContainerAnswersFirstComeFirstServed) {
    const Util::Guid box = Util::Guid::FromStringStatic("3f2a1c44-5b6e-4d7f-8a9b-0c1d2e3f4a5b");
    Ptr<Game::Entity> other = Spot("key", Util::Guid::FromStringStatic("11111111-2222-4333-8444-555555555555"));
    Ptr<Game::Entity> first = Spot("lamp", box);
    Ptr<Game::Entity> second = Spot("book", box);
    // One message passes all three spots. The first does not match, the second fills in its own
    // Guid, and the third matches as well but must leave the answer that is already there.
    Ptr<W2DGameFeature::FindZoomContainer> find = W2DGameFeature::FindZoomContainer::Create();
    find->container = box;
    for (const Ptr<Game::Entity>& spot : {other, first, second}) {
        Send(spot, find.Cast<Messaging::Message>());
    }
    EXPECT_TRUE(find->Handled());
    EXPECT_EQ(find->zoomSpot, first->GetGuid(Attr::Guid));

    // A spot without a container matches a request for none only.
    Ptr<Game::Entity> bare = Spot("hidden");
    Ptr<W2DGameFeature::FindZoomContainer> none = W2DGameFeature::FindZoomContainer::Create();
    // The spot with a container goes first and must leave the request unhandled, so that the same
    // message can still be answered by the bare one.
    Send(first, none.Cast<Messaging::Message>());
    EXPECT_FALSE(none->Handled());
    Send(bare, none.Cast<Messaging::Message>());
    EXPECT_TRUE(none->Handled());
    EXPECT_EQ(none->zoomSpot, bare->GetGuid(Attr::Guid));
}

} // namespace
