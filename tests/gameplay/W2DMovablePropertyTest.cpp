/*
 * Checks a movable that a click or a state message switches between a start and an end: by a
 * slide, by a swap to a second picture, or by visibility alone when both positions are equal.
 * Slider and Door build the hot spot and hook a port to it that gathers the SetPosition messages
 * in _slides. PositionStart holds the state and changes when a slide begins, not when it ends. A
 * slide counts as running until an AnimationFinished with its own key arrives, which the slide
 * test sends by hand.
 */
#include "gameplay/W2DMovableProperty.h"

#include "game/CategoryManager.h"
#include "gameplay/InteractionWorld.h"
#include "support/ClassRegistration.h"
#include "support/EntityMessageLog.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DParticleEntity.h"

#include <gtest/gtest.h>

namespace GameplayTest {

// The end-graphics columns, which only the movables' category has.
class MovableEndColumns : public Game::Property {
    CORVANE_DECLARE_CLASS(GameplayTest::MovableEndColumns);

public:
    // Adds the columns to the category whose properties are being set up. The fixture lists this
    // property for hot spots alone, which is what leaves the items without them.
    void SetupDefaultAttributes() override {
        for (const Attr::AttributeDefinition* column :
             {&Attr::W2DGraphicsEnd, &Attr::TransformEnd, &Attr::W2DInputClickMaskEnd}) {
            CategoryManager::Instance()->AddAttr(*column);
        }
    }
};

CORVANE_IMPLEMENT_CLASS(GameplayTest::MovableEndColumns, "GPMC", Game::Property);

} // namespace GameplayTest

// The fixture asks for this property by its name in a string, which needs the class to be
// registered.
CORVANE_REGISTER_CLASS(GameplayTest::MovableEndColumns);

namespace {

using Strings = std::vector<std::string>;
namespace GF = W2DGraphicsFeature;
using Movable = W2DGameFeature::W2DMovableProperty;

// The hot spot "lamp" is the movable under test; items are movables whose
// category lacks the end-graphics columns.
class W2DMovablePropertyTest : public GameplayTest::InteractionWorld {
protected:
    // The first list is for items, the second for hot spots. They differ only in
    // MovableEndColumns, so a difference in behaviour between the two comes from the missing
    // columns.
    W2DMovablePropertyTest()
        : InteractionWorld("W2DInputFeature::W2DInputProperty;W2DGameFeature::W2DMovableProperty",
                           "GameplayTest::MovableEndColumns;W2DInputFeature::W2DInputProperty;"
                           "W2DGameFeature::W2DMovableProperty") {}

    Ptr<Game::Entity> Slider(Math::float4 start, Math::float4 end, bool atStart = true) {
        Ptr<Game::Entity> movable = Attach("HotSpot", "lamp", [&](Game::Entity& entity) {
            entity.SetFloat4(Attr::W2DMovableStartPosition, start);
            entity.SetFloat4(Attr::W2DMovableEndPosition, end);
            entity.SetBool(Attr::PositionStart, atStart);
            entity.SetFloat4(Attr::W2DInputSize, Math::float4(40.0f, 20.0f, 0.0f, 0.0f));
        });
        // The port is hooked up after Attach, so _slides holds nothing that was sent during
        // activation.
        Watch(movable);
        return movable;
    }
    // A door whose open form is the model "door_open" at (300, 40), 10 x 60.
    Ptr<Game::Entity> Door(bool atStart) {
        Ptr<Game::Entity> door = Attach("HotSpot", "lamp", [&](Game::Entity& entity) {
            entity.SetBool(Attr::PositionStart, atStart);
            entity.SetString(Attr::W2DGraphicsEnd, "door_open");
            entity.SetMatrix44(Attr::TransformEnd, Math::matrix44::translation(300.0f, 40.0f, 9.0f));
            entity.SetString(Attr::W2DInputClickMask, "door");
            entity.SetString(Attr::W2DInputClickMaskEnd, "door_open");
            // The size packs both forms: x and y belong to the form in use, z and w to the other
            // one. Opening the door exchanges the halves and gives (10, 60, 80, 60).
            entity.SetFloat4(Attr::W2DInputSize, Math::float4(80.0f, 60.0f, 10.0f, 60.0f));
        });
        Watch(door);
        return door;
    }
    // Keeps the messages themselves, so a test can read a slide's animation key later and finish
    // exactly that slide. The callback writes into the fixture, so the port must not be used after
    // the fixture is gone.
    void Watch(const Ptr<Game::Entity>& entity) {
        Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort({&GF::SetPosition::MessageId});
        port->onMessage = [this](const Ptr<Messaging::Message>& message) {
            _slides.push_back(message.Cast<GF::SetPosition>());
        };
        entity->GetDispatcher()->AttachPort(port);
    }
    static Movable& Property(const Ptr<Game::Entity>& entity) {
        return *entity->FindProperty(Movable::RTTI).Cast<Movable>();
    }
    // Reports the end of the animation with the given key. The movable compares it with the key of
    // its current slide, so the caller has to choose the right entry of _slides.
    static void Finish(const Ptr<Game::Entity>& entity, const Util::Guid& key) {
        Ptr<GF::AnimationFinished> finished = GF::AnimationFinished::Create();
        finished->animationKey = key;
        Send(entity, finished.Cast<Messaging::Message>());
    }
    // The state is the opposite of PositionStart: true asks for the end position, false for the
    // start.
    static void SetState(const Ptr<Game::Entity>& entity, bool state) {
        Ptr<W2DGameFeature::SetMovableState> message = W2DGameFeature::SetMovableState::Create();
        message->state = state;
        Send(entity, message.Cast<Messaging::Message>());
    }
    // Cuts the word after the last space, so "lamp W2DGraphicsFeature::SetVisibilityMsg off"
    // becomes "off". It empties the whole log through TakeSent, so the other messages are lost,
    // and the result does not tell which entity was switched.
    Strings TakeShown() {
        Strings shown;
        for (const std::string& line : TakeSent()) {
            if (line.find("SetVisibilityMsg") != std::string::npos) {
                shown.push_back(line.substr(line.rfind(' ') + 1));
            }
        }
        return shown;
    }

    // In order of arrival, so an index names the first, second or third slide of a test.
    std::vector<Ptr<GF::SetPosition>> _slides;
};

TEST_F(W2DMovablePropertyTest, IsRegisteredUnderItsOwnName) {
    TestSupport::ExpectRegistered({"W2DGameFeature::W2DMovableProperty", "WMLP", "Game::Property"});
}

TEST_F(W2DMovablePropertyTest, EqualPositionsToggleVisibilityAndTheStoredState) {
    // The two differ in z and w and still count as equal: x and y alone decide whether there is a
    // way to slide.
    Ptr<Game::Entity> lid = Slider(Math::float4(5.0f, 5.0f, 0.0f, 0.0f), Math::float4(5.0f, 5.0f, 9.0f, 9.0f));
    TakeSent();
    // The lid starts visible, so the first click hides it. Three clicks cover the change in both
    // directions and back again.
    for (const bool shown : {false, true, false}) {
        Send(lid, ClickOn(lid));
        EXPECT_EQ(TakeShown(), Strings{shown ? "on" : "off"});
        EXPECT_EQ(lid->GetBool(Attr::W2DVisible), shown);
        EXPECT_EQ(lid->GetBool(Attr::PositionStart), shown);
    }
    EXPECT_TRUE(_slides.empty());
}

TEST_F(W2DMovablePropertyTest, ASlideIgnoresClicksUntilItsOwnEndButNotAScript) {
    Ptr<Game::Entity> drawer = Slider(Math::float4(10.0f, 20.0f, 0.0f, 0.0f), Math::float4(110.0f, 20.0f, 0.0f, 0.0f));
    Send(drawer, ClickOn(drawer));
    ASSERT_EQ(_slides.size(), 1u);
    EXPECT_EQ(_slides[0]->start.x(), 10.0f);
    EXPECT_EQ(_slides[0]->end.x(), 110.0f);
    EXPECT_FLOAT_EQ(_slides[0]->duration, 0.3f);
    EXPECT_FALSE(_slides[0]->isCurve);
    EXPECT_FALSE(drawer->GetBool(Attr::PositionStart));
    EXPECT_TRUE(Property(drawer).IsMoving());

    // A click during the slide is dropped and not kept for later: there is no second slide and the
    // state stays as it is.
    Send(drawer, ClickOn(drawer));
    EXPECT_EQ(_slides.size(), 1u);
    EXPECT_FALSE(drawer->GetBool(Attr::PositionStart));
    // The state it has already: nothing at all.
    SetState(drawer, true);
    EXPECT_EQ(_slides.size(), 1u);
    // Back to the start while sliding: a new slide under a new key.
    SetState(drawer, false);
    ASSERT_EQ(_slides.size(), 2u);
    // The way back begins at the full end position, 110, although the first slide was never
    // reported as finished.
    EXPECT_EQ(_slides[1]->start.x(), 110.0f);
    EXPECT_EQ(_slides[1]->end.x(), 10.0f);
    EXPECT_TRUE(drawer->GetBool(Attr::PositionStart));
    // The first slide's end comes late, after the second has begun. Its key no longer matches, so
    // it must not stop the movement that is running now.
    Finish(drawer, _slides[0]->animationKey);
    EXPECT_TRUE(Property(drawer).IsMoving());
    Finish(drawer, _slides[1]->animationKey);
    EXPECT_FALSE(Property(drawer).IsMoving());

    // A scroll shifts both positions: the next slide runs between the shifted ones.
    Ptr<GF::CorvaneMoveXY> scroll = GF::CorvaneMoveXY::Create();
    // Moves 10 to -40 and 110 to 60. The drawer is back at its start and at rest, so the next
    // click is accepted and runs from start to end.
    scroll->dx = -50.0f;
    Send(drawer, scroll.Cast<Messaging::Message>());
    Send(drawer, ClickOn(drawer));
    ASSERT_EQ(_slides.size(), 3u);
    EXPECT_EQ(_slides[2]->start.x(), -40.0f);
    EXPECT_EQ(_slides[2]->end.x(), 60.0f);
}

TEST_F(W2DMovablePropertyTest, TheHoverParticlePlaysOnlyOverAnEnabledMovableAtRestAndIsReplacedOnceFinished) {
    Ptr<Game::Entity> drawer = Slider(Math::float4(10.0f, 20.0f, 0.0f, 0.0f), Math::float4(110.0f, 20.0f, 0.0f, 0.0f));
    Movable& movable = Property(drawer);
    drawer->SetBool(Attr::W2DEnabled, false);
    Send(drawer, Ptr<Messaging::Message>(W2DInputFeature::MouseIn::Create()));
    // A mode of -1 means that no hover has set the particle yet; entering sets 1 and leaving sets
    // 0. A disabled movable therefore has to stay at -1.
    EXPECT_EQ(movable.GetParticleMode(), -1.0f);
    drawer->SetBool(Attr::W2DEnabled, true);
    Send(drawer, Ptr<Messaging::Message>(W2DInputFeature::MouseIn::Create()));
    EXPECT_EQ(movable.GetParticleMode(), 1.0f);
    Send(drawer, Ptr<Messaging::Message>(W2DInputFeature::MouseOut::Create()));
    EXPECT_EQ(movable.GetParticleMode(), 0.0f);

    // A finished run has left its stage by itself: it is replaced all the same,
    // so the next hover plays a fresh one.
    const Ptr<W2D::W2DParticleEntity> first = movable.GetParticle();
    first->finished = true;
    Step();
    EXPECT_EQ(movable.GetParticleMode(), -1.0f);
    EXPECT_NE(movable.GetParticle().Get(), first.Get());
    EXPECT_FALSE(movable.GetParticle()->finished);

    // The click starts a slide, and that alone makes the next hover fail, as the movable is still
    // enabled.
    Send(drawer, ClickOn(drawer));
    Send(drawer, Ptr<Messaging::Message>(W2DInputFeature::MouseIn::Create()));
    EXPECT_EQ(movable.GetParticleMode(), -1.0f);  // sliding
}

TEST_F(W2DMovablePropertyTest, AnEndGraphicsMovableSwapsFormsAndIsStoredInItsStartForm) {
    Ptr<Game::Entity> door = Door(true);
    // Read before the click, because the swap overwrites Transform with the end form's matrix.
    const Math::matrix44 start = door->GetMatrix44(Attr::Transform);
    ASSERT_TRUE(Property(door).GetEndEntity().IsValid());
    // The end form is already there after activation, merely hidden, and the click just switches
    // between the two.
    EXPECT_FALSE(Property(door).GetEndEntity()->IsVisible());
    TakeSent();
    Send(door, ClickOn(door));
    // The log shows the start form being hidden. The end form is a separate entity and is asked
    // directly.
    EXPECT_EQ(TakeShown(), Strings{"off"});
    EXPECT_TRUE(Property(door).GetEndEntity()->IsVisible());
    EXPECT_EQ(door->GetString(Attr::W2DInputClickMask), Util::String("door_open"));
    EXPECT_EQ(door->GetMatrix44(Attr::Transform), Math::matrix44::translation(300.0f, 40.0f, 9.0f));
    EXPECT_EQ(door->GetFloat4(Attr::W2DInputSize), Math::float4(10.0f, 60.0f, 80.0f, 60.0f));
    EXPECT_FALSE(Property(door).IsMoving());
    EXPECT_TRUE(_slides.empty());

    // Saved open: the row holds the closed form and PositionStart false; the
    // next activation opens it again.
    Property(door).OnSave();
    EXPECT_EQ(door->GetString(Attr::W2DInputClickMask), Util::String("door"));
    EXPECT_EQ(door->GetMatrix44(Attr::Transform), start);
    EXPECT_EQ(door->GetFloat4(Attr::W2DInputSize), Math::float4(80.0f, 60.0f, 10.0f, 60.0f));
    EXPECT_FALSE(door->GetBool(Attr::PositionStart));
    _entityManager->RemoveEntity(door);
    // Made from the row with no attribute set by the test, so the form it opens in comes from what
    // was stored.
    Ptr<Game::Entity> again = Make("HotSpot", "lamp");
    _entityManager->AttachEntity(again);
    EXPECT_TRUE(Property(again).GetEndEntity()->IsVisible());
    EXPECT_EQ(again->GetString(Attr::W2DInputClickMask), Util::String("door_open"));
    // Activation exchanged the stored (80, 60, 10, 60) once. Had the open form been stored, the
    // same exchange would have given the closed one.
    EXPECT_EQ(again->GetFloat4(Attr::W2DInputSize), Math::float4(10.0f, 60.0f, 80.0f, 60.0f));

    // Closed again by a script: shown, the end form hidden, the start form back.
    SetState(again, false);
    EXPECT_FALSE(Property(again).GetEndEntity()->IsVisible());
    EXPECT_EQ(again->GetMatrix44(Attr::Transform), start);
    EXPECT_TRUE(again->GetBool(Attr::PositionStart));
}

TEST_F(W2DMovablePropertyTest, ACategoryWithoutTheEndColumnsMovesByPositionWithTheDefaults) {
    Ptr<Game::Entity> box = Attach("Item", "book", [](Game::Entity& entity) {
        // The start position keeps its default. The end differs from it, so the click slides the
        // box and does not toggle its visibility.
        entity.SetFloat4(Attr::W2DMovableEndPosition, Math::float4(30.0f, 0.0f, 0.0f, 0.0f));
        entity.SetBool(Attr::PositionStart, true);
    });
    Watch(box);
    Send(box, ClickOn(box));
    ASSERT_EQ(_slides.size(), 1u);
    EXPECT_EQ(_slides[0]->end.x(), 30.0f);
    EXPECT_FALSE(Property(box).GetEndEntity().IsValid());
}

} // namespace
