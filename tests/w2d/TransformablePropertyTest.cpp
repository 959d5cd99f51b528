/*
 * Checks the properties that move an entity, through its Transform attribute and, where it has
 * one, its picture. Entities are built from a table row with a chosen set of properties; messages
 * then go in through Send, Step advances the time, and results are read from the attribute, the
 * picture, the animation property and the port that records finish messages. Travels are given as
 * positions of the entity's corner, while the animation property reports the centre, half the size
 * of 100 by 50 further on. The last test needs no entity and checks the pivot arithmetic by
 * itself.
 */
#include "w2d/AnimationProperty.h"
#include "w2d/PivotTransform.h"
#include "w2d/TransformableProperty.h"

#include "W2DGraphicsFixture.h"
#include "game/BaseGameMessages.h"
#include "support/ClassRegistration.h"

#include <cmath>

namespace {

namespace GF = W2DGraphicsFeature;

// Entities of the graphics fixture with a transformable or an animation
// property beside (or instead of) their graphics property.
class TransformablePropertyTest : public W2DTest::GraphicsFixture {
protected:
    // The row is filled before the entity is bound to it, and the properties and the recording
    // port are attached before OnActivate, so activation finds the attributes in place and no
    // message sent during or after it is missed. The entity is also kept in _entities, beyond the
    // caller's own pointer.
    Ptr<Game::Entity> MakeWith(std::initializer_list<Ptr<Game::Property>> properties) {
        const int row = _table->AddRow();
        Util::Guid guid;
        guid.Generate();
        _table->SetGuid(Attr::Guid, row, guid);
        _table->SetString(Attr::W2DGraphics, row, "quad");
        _table->SetMatrix44(Attr::Transform, row, Math::matrix44::translation(10.0f, 20.0f, 5.0f));
        _table->SetBool(Attr::W2DVisible, row, true);
        _table->SetBool(Attr::W2DEnabled, row, true);
        _table->SetInt(Attr::BaseOpacity, row, 255);
        // Half of this size, (50, 25), is the distance from corner to centre in the expectations
        // below.
        _table->SetFloat4(Attr::NormalSize, row, Math::float4(100.0f, 50.0f, 0.0f, 0.0f));
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetCategory("Item");
        entity->SetValueTable(_table);
        entity->SetRow(row);
        for (const Ptr<Game::Property>& property : properties) {
            entity->AttachProperty(property);
        }
        entity->GetDispatcher()->AttachPort(_finished);
        entity->OnActivate();
        _entities.push_back(entity);
        return entity;
    }
    // Matrices here multiply row vectors, so the translation is the fourth row.
    static Math::float4 Position(const Math::matrix44& matrix) { return matrix.row(3); }
    // Each travel takes a new key, so two travels sent to one entity are not mistaken for the same
    // animation.
    static Ptr<GF::SetPosition> Travel(float x0, float y0, float x1, float y1, float duration, bool curve = false) {
        Ptr<GF::SetPosition> travel = GF::SetPosition::Create();
        travel->start = Math::float2(x0, y0);
        travel->end = Math::float2(x1, y1);
        travel->duration = duration;
        travel->isCurve = curve;
        travel->animationKey = NewKey();
        return travel;
    }
};

TEST_F(TransformablePropertyTest, AreRegisteredUnderTheirOwnNames) {
    TestSupport::ExpectRegistered({"BaseGameFeature::TransformableProperty", "TRPR", "Game::Property"});
    TestSupport::ExpectRegistered({"W2DGameFeature::AnimationProperty", "ANIP", "Game::Property"});
}

TEST_F(TransformablePropertyTest, SetTransformAndUpdateTransformMoveTheAttributeAndThePicture) {
    Ptr<Game::Entity> entity = MakeWith({Ptr<Game::Property>(BaseGameFeature::TransformableProperty::Create()),
                                         Ptr<Game::Property>(GF::W2DGraphicsProperty::Create())});
    const Ptr<W2D::W2DEntity> picture = Graphics(entity).GetW2DEntity();
    ASSERT_TRUE(picture.IsValid());
    struct Case {
        // Both messages fit this pointer because a SetTransform is also an UpdateTransform; one
        // handler path can serve the two.
        Ptr<BaseGameFeature::UpdateTransform> message;
        float x;
    };
    // The two x values differ from each other and from the starting 10, so a message that did
    // nothing would fail its own round.
    for (const Case& c : {Case{BaseGameFeature::SetTransform::Create(), 300.0f},
                          Case{BaseGameFeature::UpdateTransform::Create(), 400.0f}}) {
        SCOPED_TRACE(c.message->GetClassName().AsCharPtr());
        c.message->SetMatrix(Math::matrix44::translation(c.x, 60.0f, 7.0f));
        Send(entity, c.message.Cast<Messaging::Message>());
        EXPECT_EQ(Position(entity->GetMatrix44(Attr::Transform)).x(), c.x);
        EXPECT_EQ(Position(picture->GetTransform()).x(), c.x);
        EXPECT_EQ(Position(picture->GetTransform()).z(), 7.0f);
    }
}

TEST_F(TransformablePropertyTest, AStraightTravelRunsOnTheAttributeAloneAndEndsAtItsEnd) {
    Ptr<W2DGameFeature::AnimationProperty> animation = W2DGameFeature::AnimationProperty::Create();
    Ptr<Game::Entity> moved = MakeWith({Ptr<Game::Property>(animation)});
    // Before any travel the centre stands at the origin.
    Step(0.0);
    // A centre at (0, 0) puts the corner at (-50, -25). The row's own place (10, 20, 5) is
    // overwritten, depth included, by a step of no time at all.
    EXPECT_EQ(Position(moved->GetMatrix44(Attr::Transform)), Math::float4(-50.0f, -25.0f, 0.0f, 1.0f));

    Ptr<GF::SetPosition> travel = Travel(0.0f, 0.0f, 200.0f, 0.0f, 1.0f);
    Send(moved, travel.Cast<Messaging::Message>());
    // Ten steps of 0.05 s are half of the 1 s travel: the corner is at 100, the centre at 150. The
    // tolerance covers the rounding of the summed steps.
    for (int i = 0; i < 10; i++) {
        Step(0.05);
    }
    // The centre: (50, 25) plus half the way.
    EXPECT_NEAR(animation->GetPosition().x(), 150.0f, 1e-3f);
    EXPECT_EQ(animation->GetPosition().y(), 25.0f);
    // Runs to 1.5 s, well past the end: the place must stop exactly at 200 and not overshoot.
    for (int i = 0; i < 20; i++) {
        Step(0.05);
    }
    EXPECT_EQ(Position(moved->GetMatrix44(Attr::Transform)), Math::float4(200.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(animation->GetNumAnimations(), 0);
    // One message for the whole travel, although steps went on after its end.
    EXPECT_EQ(_finished->received, std::vector<std::string>{"W2DGraphicsFeature::AnimationFinished"});
}

TEST_F(TransformablePropertyTest, ACurvedTravelFollowsItsCurveAndADeactivationDropsTravelsSilently) {
    Ptr<W2DGameFeature::AnimationProperty> animation = W2DGameFeature::AnimationProperty::Create();
    Ptr<Game::Entity> moved = MakeWith({Ptr<Game::Property>(animation)});
    Ptr<GF::SetPosition> travel = Travel(0.0f, 0.0f, 200.0f, 0.0f, 1.0f, true);
    Send(moved, travel.Cast<Messaging::Message>());
    for (int i = 0; i < 10; i++) {
        Step(0.05);
    }
    // Half way, the curve's point, not the straight line's.
    const Math::float2 expected = GF::W2DGraphicsProperty::CurveCentre(*travel, 0.5f, 100.0f, 50.0f);
    EXPECT_NEAR(animation->GetPosition().x(), expected.x(), 1e-3f);
    EXPECT_NEAR(animation->GetPosition().y(), expected.y(), 1e-3f);
    // A straight travel would keep the centre at y = 25; without this check a curve that had gone
    // flat would still pass.
    EXPECT_NE(animation->GetPosition().y(), 25.0f);
    // Twelve more steps make 1.1 s, just past the end of the travel.
    for (int i = 0; i < 12; i++) {
        Step(0.05);
    }
    EXPECT_NEAR(Position(moved->GetMatrix44(Attr::Transform)).x(), 200.0f, 1e-3f);
    EXPECT_NEAR(Position(moved->GetMatrix44(Attr::Transform)).y(), 0.0f, 1e-3f);

    Send(moved, Travel(0.0f, 0.0f, 10.0f, 0.0f, 5.0f).Cast<Messaging::Message>());
    // Drops the finish message of the curved travel, so whatever is in the list afterwards comes
    // from the deactivation.
    _finished->received.clear();
    animation->OnDeactivate();
    EXPECT_EQ(animation->GetNumAnimations(), 0);
    EXPECT_TRUE(_finished->received.empty());
}

// With no turn and no scale, moving to a pivot and back cancels out, so the pivots must leave no
// trace in the matrix. The fourth component of the translation does not count either: it is 0 here
// and the result is still a plain translation.
TEST(PivotTransformTest, WithoutTurnOrScaleIsTheTranslationWhateverThePivots) {
    W2DGameFeature::PivotTransform placement;
    EXPECT_TRUE(placement.GetMatrix().isidentity());
    placement.SetTranslation(Math::float4(3.0f, 4.0f, 5.0f, 0.0f));
    placement.SetRotatePivot(Math::float4(40.0f, 50.0f, 0.0f, 0.0f));
    placement.scalePivot = Math::float4(7.0f, 8.0f, 0.0f, 1.0f);
    EXPECT_EQ(placement.GetMatrix(), Math::matrix44::translation(3.0f, 4.0f, 5.0f));
    // A quarter turn about the pivot (10, 0): the origin goes to (10, -10).
    placement.SetTranslation(Math::float4(0.0f, 0.0f, 0.0f, 1.0f));
    placement.SetRotatePivot(Math::float4(10.0f, 0.0f, 0.0f, 1.0f));
    const float half = std::sqrt(0.5f);
    // A quaternion about z with equal z and w parts of sqrt(0.5), the sine and cosine of 45
    // degrees, which makes a turn of 90 degrees.
    placement.SetRotation(Math::float4(0.0f, 0.0f, half, half));
    const Math::float4 origin = placement.GetMatrix().row(3);
    EXPECT_NEAR(origin.x(), 10.0f, 1e-4f);
    // The origin lies 10 units from the pivot and ends straight above or below it. The absolute
    // value accepts a turn in either direction.
    EXPECT_NEAR(std::fabs(origin.y()), 10.0f, 1e-4f);
}

} // namespace
