/*
 * Checks how a hidden object behaves when it is clicked, dragged, chased by the mouse, scrolled,
 * saved or linked to a hot spot. The tests attach an entity to the shared interaction world, send
 * it messages or run frames with Step, and then read its transform, its Draggable attribute, the
 * sounds, the sent messages and what the running mini game received. Many expectations are
 * measured from home, the place the object had when it was attached, so it is attached first and
 * moved with PlaceAt afterwards.
 */
#include "gameplay/W2DHOItemProperty.h"

#include "gameplay/InteractionWorld.h"
#include "support/ClassRegistration.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Strings = std::vector<std::string>;
namespace GF = W2DGraphicsFeature;

// Items carry the hidden-object property; the hot-spot row "lamp" stands in
// for a drawer an object may be linked to.
class W2DHOItemPropertyTest : public GameplayTest::InteractionWorld {
protected:
    // The first name is the property given to items, the second the one for hot spots; the empty
    // one leaves hot spots without a property.
    W2DHOItemPropertyTest() : InteractionWorld("W2DGameFeature::W2DHOItemProperty", "") {}

    // A hidden object of normal size 100 x 40 at (100, 200, 10), on "hall".
    Ptr<Game::Entity> Object(const char* name = "key", bool enabled = true, bool coward = false,
                             int cowardDistance = 0) {
        return Attach("Item", name, [&](Game::Entity& entity) {
            entity.SetBool(Attr::W2DEnabled, enabled);
            entity.SetFloat4(Attr::NormalSize, Math::float4(100.0f, 40.0f, 0.0f, 0.0f));
            entity.SetBool(Attr::Coward, coward);
            entity.SetInt(Attr::CowardDistance, cowardDistance);
            entity.SetBool(Attr::Draggable, true);
        });
    }
    // Dereferences the lookup directly, so the entity must carry the property. The reference is
    // good only while the entity keeps it.
    static W2DGameFeature::W2DHOItemProperty& Property(const Ptr<Game::Entity>& entity) {
        return *entity->FindProperty(W2DGameFeature::W2DHOItemProperty::RTTI)
                    .Cast<W2DGameFeature::W2DHOItemProperty>();
    }
    // Only feeds the input; the cowards' reaction is read after the next Step.
    void MoveMouse(float x, float y) {
        Input::InputEvent event;
        event.SetType(Input::InputEvent::MouseMove);
        event.SetPixelPosition(Math::float2(x, y));
        _input->PutEvent(event);
    }
    static Math::float4 Position(const Ptr<Game::Entity>& entity) {
        return entity->GetMatrix44(Attr::Transform).row(3);
    }
    // Replaces the whole matrix, not just the translation. It does not move home: a later glide or
    // save still goes to the place from Attach.
    void PlaceAt(const Ptr<Game::Entity>& entity, float x, float y, float z = 10.0f) {
        entity->SetMatrix44(Attr::Transform, Math::matrix44::translation(x, y, z));
    }
};

TEST_F(W2DHOItemPropertyTest, IsRegistered) {
    TestSupport::ExpectRegistered({"W2DGameFeature::W2DHOItemProperty", "WHTP", "Game::Property"});
}

// The game hears the clicks of both the enabled and the disabled object; being disabled only adds
// the sound. The foreign click at the end leaves the list at four entries.
TEST_F(W2DHOItemPropertyTest, ClicksDragsAndSwitchesReachTheRunningGameAndADisabledOneSoundsEmpty) {
    StartMiniGame();
    Ptr<Game::Entity> vase = Object("key");
    Ptr<Game::Entity> cup = Object("lamp", false);
    Send(vase, ClickOn(vase));
    EXPECT_TRUE(_sounds->effects.empty());
    Send(cup, ClickOn(cup));
    EXPECT_EQ(_sounds->effects, Strings{"click_empty_2"});
    Send(vase, W2DInputFeature::StartDrag::Create());
    Send(vase, Actions::SetEnable::Create());
    Send(vase, ClickOn(cup));  // another entity's click: not passed on
    EXPECT_EQ(_miniGame->received, (Strings{"W2DInputFeature::Clicked", "W2DInputFeature::Clicked",
                                            "W2DInputFeature::StartDrag", "Actions::SetEnable"}));
}

TEST_F(W2DHOItemPropertyTest, ADragEndGlidesHomeAndOnlyItsOwnAnimationEndMakesItDraggableAgain) {
    StartMiniGame();
    Ptr<Game::Entity> vase = Object();
    PlaceAt(vase, 400.0f, 300.0f);
    // Listens on the object's own dispatcher, which is where the property sends its glide request.
    Ptr<Messaging::Port> glides = new TestSupport::RecordingPort({&GF::SetPosition::MessageId});
    vase->GetDispatcher()->AttachPort(glides);
    std::vector<Ptr<GF::SetPosition>> seen;
    static_cast<TestSupport::RecordingPort*>(glides.Get())->onMessage = [&](const Ptr<Messaging::Message>& m) {
        seen.push_back(m.Cast<GF::SetPosition>());
    };

    // The glide runs from the drop point (400, 300) to home (100, 200) in the default 0.3 seconds.
    // Draggable goes off meanwhile, so the object can't be picked up in mid-glide.
    Send(vase, W2DInputFeature::StopDrag::Create());
    EXPECT_FALSE(vase->GetBool(Attr::Draggable));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]->start.x(), 400.0f);
    EXPECT_EQ(seen[0]->start.y(), 300.0f);
    EXPECT_EQ(seen[0]->end.x(), 100.0f);
    EXPECT_EQ(seen[0]->end.y(), 200.0f);
    EXPECT_FLOAT_EQ(seen[0]->duration, 0.3f);
    EXPECT_EQ(seen[0]->animationKey, Property(vase).GetHomeAnimationKey());
    EXPECT_EQ(_miniGame->received, Strings{"W2DInputFeature::StopDrag"});

    // An end with a foreign key must not release the object, since other animations may finish on
    // the same entity while it is still on its way.
    Ptr<GF::AnimationFinished> other = GF::AnimationFinished::Create();
    other->animationKey.Generate();
    Send(vase, other);
    EXPECT_FALSE(vase->GetBool(Attr::Draggable));
    Ptr<GF::AnimationFinished> own = GF::AnimationFinished::Create();
    own->animationKey = seen[0]->animationKey;
    Send(vase, own);
    EXPECT_TRUE(vase->GetBool(Attr::Draggable));

    // The new time counts from the next drag end on. That glide also gets a fresh key, so the end
    // of an earlier glide can't be taken for its own.
    Ptr<W2DGameFeature::SetGoHomeTime> time = W2DGameFeature::SetGoHomeTime::Create();
    time->time = 1.5f;
    Send(vase, time);
    Send(vase, W2DInputFeature::StopDrag::Create());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[1]->duration, 1.5f);
    EXPECT_NE(seen[1]->animationKey, seen[0]->animationKey);

    // A game that keeps dropped objects where they are: no glide, but it hears the drag end.
    _miniGame->blockReturns = true;
    Send(vase, W2DInputFeature::StopDrag::Create());
    EXPECT_EQ(seen.size(), 2u);
    // Three drag ends, the blocked one included; the animation ends and the time change were not
    // passed to the game.
    EXPECT_EQ(_miniGame->received.size(), 3u);
}

// Fleeing starts inside the radius, about 85.6, while the speed falls off over the reach, about
// 100.6. The gap between the two keeps the object from trembling between fleeing and walking back.
TEST_F(W2DHOItemPropertyTest, ACowardFleesWithinItsRadiusAndWalksBackExactlyHome) {
    Ptr<Game::Entity> vase = Object("key", true, true);
    // Normal size 100 x 40: radius (sqrt(50) + 50) * 1.5, reach radius + 15, speed 200.
    const float radius = (std::sqrt(50.0f) + 50.0f) * 1.5f;
    const float reach = radius + 15.0f;
    // At home the speed is the full 200, so 0.1 seconds carry it 20 to the right, from 100 to 120.
    MoveMouse(100.0f, 220.0f);  // 50 left of the centre (150, 220)
    Step(0.1);
    EXPECT_FLOAT_EQ(Position(vase).x(), 120.0f);
    EXPECT_FLOAT_EQ(Position(vase).y(), 200.0f);
    Step(0.1);  // slower the further from home
    // It is 20 from home now: 200 * 80.6 / 100.6 is about 160 a second, so x ends near 136.
    EXPECT_NEAR(Position(vase).x(), 120.0f + 200.0f * (reach - 20.0f) / reach * 0.1f, 1e-3);

    // Just outside the radius, inside the reach: it stays.
    const Math::float4 before = Position(vase);
    // Puts the mouse radius + 5 left of the object's centre, about 90.6 away, between the 85.6 and
    // the 100.6.
    MoveMouse(before.x() + 50.0f - radius - 5.0f, 220.0f);
    Step(0.1);
    EXPECT_EQ(Position(vase).x(), before.x());

    // From about 36 away the first step covers 20, and the second would overshoot the 16 left, so
    // it has to land on home. The other three steps show that it rests there, which is why the
    // comparisons are exact.
    MoveMouse(1000.0f, 700.0f);  // far away: back at 200 a second, the last step ends on home
    for (int i = 0; i < 5; i++) {
        Step(0.1);
    }
    EXPECT_EQ(Position(vase).x(), 100.0f);
    EXPECT_EQ(Position(vase).y(), 200.0f);
    EXPECT_EQ(Position(vase).z(), 10.0f);
}

// A distance above zero replaces what is otherwise derived from the normal size: 150 is the reach
// here and also the speed of the walk back.
TEST_F(W2DHOItemPropertyTest, ACowardDistanceSetsReachAndSpeedsAndAPauseHoldsIt) {
    Ptr<Game::Entity> vase = Object("key", true, true, 150);
    MoveMouse(150.0f, 221.0f);  // just below the centre: flees up at full speed 200
    Step(0.1);
    EXPECT_NEAR(Position(vase).y(), 180.0f, 1e-3);
    EXPECT_NEAR(Position(vase).x(), 100.0f, 1e-3);

    // The first step moved the centre from (150, 220) to (150, 200). With the mouse right on it
    // there is no direction to flee in, so up is the fallback. The speed is 200 * 130 / 150, about
    // 173, and y ends near 162.7.
    MoveMouse(150.0f, 220.0f - 20.0f);  // the mouse exactly on the new centre: straight up
    Step(0.1);
    EXPECT_NEAR(Position(vase).y(), 180.0f - 200.0f * (150.0f - 20.0f) / 150.0f * 0.1f, 1e-3);

    _clock->Pause();
    const Math::float4 held = Position(vase);
    // Just 22 below the centre, near enough to make it flee if the clock were running.
    MoveMouse(150.0f, 205.0f);
    Step(0.1);
    EXPECT_EQ(Position(vase).y(), held.y());
    _clock->Continue();

    PlaceAt(vase, 100.0f, 100.0f);
    MoveMouse(1000.0f, 700.0f);
    Step(0.1);  // walks back at the distance itself, 150 a second
    EXPECT_NEAR(Position(vase).y(), 115.0f, 1e-3);
}

// Home differs in z only, so the distance in the plane is zero and can't be used to scale a
// direction. The depth is left at 12 rather than corrected.
TEST_F(W2DHOItemPropertyTest, ACowardOnlyDepthApartFromHomeStaysWithoutADivisionByZero) {
    Ptr<Game::Entity> vase = Object("key", true, true);
    PlaceAt(vase, 100.0f, 200.0f, 12.0f);
    MoveMouse(1000.0f, 700.0f);
    Step(0.1);
    const Math::float4 position = Position(vase);
    EXPECT_EQ(position.x(), 100.0f);
    EXPECT_EQ(position.y(), 200.0f);
    EXPECT_EQ(position.z(), 12.0f);
}

TEST_F(W2DHOItemPropertyTest, LeavingTheLevelRestoresTheStartUnlessTheLevelKeepsPositions) {
    Ptr<Game::Entity> vase = Object();
    PlaceAt(vase, 500.0f, 500.0f);
    vase->SetBool(Attr::Draggable, false);
    // Saving puts the object back home and makes it draggable again, so a save in mid-drag or
    // mid-glide doesn't keep a stray place.
    vase->OnSave();
    EXPECT_EQ(Position(vase).x(), 100.0f);
    EXPECT_TRUE(vase->GetBool(Attr::Draggable));

    // The entries are fragments of level names: "hal" matches the level "hall", so this time the
    // place at 500 survives the save.
    _config->SetString("content", "ho_keep_position", "attic;hal", false);
    PlaceAt(vase, 500.0f, 500.0f);
    vase->OnSave();
    EXPECT_EQ(Position(vase).x(), 500.0f);
}

// The object's layer scrolls it: its home goes along, for the glide back
// after a drag and for the place a save writes.
TEST_F(W2DHOItemPropertyTest, AScrollOfItsLayerMovesItsHome) {
    StartMiniGame();
    Ptr<Game::Entity> vase = Object();
    Ptr<GF::CorvaneMoveXY> scroll = GF::CorvaneMoveXY::Create();
    scroll->dx = -300.0f;
    scroll->dy = 5.0f;
    Send(vase, scroll);
    std::vector<Ptr<GF::SetPosition>> seen;
    Ptr<TestSupport::RecordingPort> glides = new TestSupport::RecordingPort({&GF::SetPosition::MessageId});
    glides->onMessage = [&](const Ptr<Messaging::Message>& m) { seen.push_back(m.Cast<GF::SetPosition>()); };
    vase->GetDispatcher()->AttachPort(glides.Cast<Messaging::Port>());
    PlaceAt(vase, 400.0f, 300.0f);
    Send(vase, W2DInputFeature::StopDrag::Create());
    ASSERT_EQ(seen.size(), 1u);
    // Home (100, 200) shifted by (-300, 5). The drop point (400, 300) has no part in it.
    EXPECT_EQ(seen[0]->end.x(), -200.0f);
    EXPECT_EQ(seen[0]->end.y(), 205.0f);

    vase->OnSave();
    EXPECT_EQ(Position(vase), Math::float4(-200.0f, 205.0f, 10.0f, 1.0f));
}

TEST_F(W2DHOItemPropertyTest, ALinkShowsTheObjectOnlyThroughARunningGameThatTakesIt) {
    Ptr<Game::Entity> drawer =
        Attach("HotSpot", "lamp", [](Game::Entity& entity) { entity.SetBool(Attr::PositionStart, false); });
    Attach("Item", "book", [&](Game::Entity& entity) { entity.SetGuid(Attr::Link, drawer->GetGuid(Attr::Guid)); });
    // Drops what attaching the two entities sent, so the next check sees the frame alone.
    TakeSent();
    Step();  // no game runs: nothing
    EXPECT_TRUE(TakeSent().empty());

    StartMiniGame();
    // The click goes to the drawer, yet the messages go to the book that links to it.
    Send(drawer, ClickOn(drawer));
    EXPECT_EQ(TakeSent(), (Strings{"book Actions::SetEnable on", "book W2DGraphicsFeature::SetVisibilityMsg on"}));
    // The game is asked first; the switch then reaches it through the object.
    EXPECT_EQ(_miniGame->received, (Strings{"W2DGameFeature::UseItemInMinigame",
                                            "Actions::SetEnable"}));

    // A game that refuses the item stops the chain at the question: the book is neither enabled
    // nor made visible.
    _miniGame->refuseItems = true;
    Send(drawer, ClickOn(drawer));
    EXPECT_TRUE(TakeSent().empty());
}

} // namespace
