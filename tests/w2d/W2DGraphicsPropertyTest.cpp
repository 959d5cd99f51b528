/*
 * Tests the property that links a game entity's cells to its picture on the world stage.
 * Activation creates the picture from the cells, messages change picture and cells together, and
 * deactivation takes the picture off. Timed animations run on game time and are held under a key;
 * a sequence counts as busy until its last animation has reported its end. That report comes one
 * step after the end is passed, which the step lengths in these tests depend on.
 */
#include "w2d/W2DGraphicsProperty.h"

#include "W2DGraphicsFixture.h"
#include "game/BaseGameMessages.h"
#include "game/EntityManager.h"

#include <gtest/gtest.h>

namespace {

namespace GF = W2DGraphicsFeature;

class W2DGraphicsPropertyTest : public W2DTest::GraphicsFixture {};

TEST_F(W2DGraphicsPropertyTest, PutsASceneEntityOnTheWorldStageAndTakesItOff) {
    Ptr<Game::Entity> entity = Make("key", "Item", false, true, 128);
    // A copy of the pointer, so the picture can still be examined after the property has let it
    // go.
    const Ptr<W2D::W2DEntity> scene = Graphics(entity).GetW2DEntity();
    ASSERT_TRUE(scene.IsValid());
    EXPECT_EQ(scene->modelName, Util::String("key"));
    EXPECT_EQ(scene->GetStage(), _unit->GetWorldStage());
    EXPECT_EQ(scene->GetTransform().row(3), Math::float4(10.0f, 20.0f, 5.0f, 1.0f));
    EXPECT_FALSE(scene->IsVisible());
    // Opacity runs from 0 to 255 and becomes alpha by division: 128 / 255 is about 0.502.
    EXPECT_FLOAT_EQ(scene->GetColour().w(), 128.0f / 255.0f);

    Ptr<Game::Entity> bare = Make("");  // no model name: nothing on the stage
    EXPECT_FALSE(Graphics(bare).GetW2DEntity().IsValid());
    EXPECT_EQ(_unit->GetWorldStage()->GetEntities().Size(), 1);

    entity->OnDeactivate();
    // Already deactivated above, so it must leave the list before the fixture's destructor goes
    // through it.
    _entities.erase(_entities.begin());
    EXPECT_TRUE(_unit->GetWorldStage()->GetEntities().IsEmpty());
    EXPECT_FALSE(scene->IsAttached());
}

TEST_F(W2DGraphicsPropertyTest, TimedAnimationsEndByGameTimeAndReportTheirKey) {
    Ptr<Game::Entity> entity = Make("key");
    GF::W2DGraphicsProperty& graphics = Graphics(entity);
    const Util::Guid key = NewKey();
    const Util::Guid other = NewKey();
    Send(entity, BlendFor(0.05f, key));
    Send(entity, BlendFor(0.1f, key));  // two animations under one key
    Send(entity, BlendFor(1.0f, other));
    EXPECT_FALSE(graphics.IsSequenceFree(key));

    _clock->Pause();
    // Were this half second counted, the animations of 0.05 s and 0.1 s would both be over.
    Step(0.5);  // a paused clock does not advance them
    EXPECT_EQ(graphics.GetNumAnimations(), 3);
    _clock->Continue();

    // The step that passes the end still shows; the next one reports it.
    Step(0.06);
    EXPECT_TRUE(_finished->received.empty());
    // Game time is now 0.12 s. The 0.05 s blend, passed at 0.06 s, reports here, while the 0.1 s
    // blend has only just passed its end, so the key is still busy.
    Step(0.06);
    EXPECT_EQ(_finished->received, (std::vector<std::string>{"W2DGraphicsFeature::AnimationFinished"}));
    EXPECT_FALSE(graphics.IsSequenceFree(key));
    // At 0.18 s the second blend reports too and the key becomes free; the one of 1 s goes on.
    Step(0.06);
    EXPECT_TRUE(graphics.IsSequenceFree(key));
    EXPECT_FALSE(graphics.IsSequenceFree(other));
    EXPECT_EQ(_finished->received.size(), 2u);
}

TEST_F(W2DGraphicsPropertyTest, StopAnimationEndsTheBlendsSilentlyItself) {
    Ptr<Game::Entity> entity = Make("key");
    const Util::Guid blendKey = NewKey();
    Send(entity, BlendFor(10.0f, blendKey));
    Ptr<GF::Move> move = GF::Move::Create();
    // Long enough that neither animation can end by itself in the single short step below.
    move->duration = 10.0f;
    move->animationKey = NewKey();
    Send(entity, move);
    Ptr<GF::StopAnimation> stop = GF::StopAnimation::Create();
    // Just the blend flag is set, so the move under its own key has to survive.
    stop->stopBlend = true;
    Send(entity, stop);
    // The stop takes effect in a step, not while the message is handled, so one is needed before
    // the checks.
    Step(0.01);
    EXPECT_TRUE(Graphics(entity).IsSequenceFree(blendKey));
    EXPECT_FALSE(Graphics(entity).IsSequenceFree(move->animationKey));
    EXPECT_EQ(_finished->received.size(), 1u);  // the blend's; the stop request reports nothing
}

TEST_F(W2DGraphicsPropertyTest, RotationsTakeTheStoredAngleUnlessTheyStartAgain) {
    Ptr<Game::Entity> entity = Make("key");
    Ptr<GF::Rotate> first = GF::Rotate::Create();
    first->duration = 0.1f;
    first->angle = 30.0f;
    Send(entity, first);
    // One step of the full duration is enough to reach the end angle, which the property then
    // stores.
    Step(0.1);
    EXPECT_FLOAT_EQ(Graphics(entity).GetAngle(), 30.0f);
    Ptr<GF::Rotate> kept = GF::Rotate::Create();
    kept->keepAngle = true;
    Send(entity, kept);
    // The handler writes the starting angle into the message it was sent, so the test can read it
    // from there.
    EXPECT_FLOAT_EQ(kept->startAngle, 30.0f);
    Ptr<GF::Rotate> fresh = GF::Rotate::Create();
    Send(entity, fresh);
    // Without keepAngle the stored 30 degrees are ignored and the turn starts from 0.
    EXPECT_FLOAT_EQ(fresh->startAngle, 0.0f);
}

TEST_F(W2DGraphicsPropertyTest, RenderPriorityWritesTheTransformDepth) {
    Ptr<Game::Entity> entity = Make("key");
    Ptr<GF::SetRenderPriority> priority = GF::SetRenderPriority::Create();
    priority->priority = 42.0f;
    Send(entity, priority);
    // Priority replaces z and leaves x and y alone; the cell and the picture must agree.
    EXPECT_EQ(entity->GetMatrix44(Attr::Transform).row(3), Math::float4(10.0f, 20.0f, 42.0f, 1.0f));
    EXPECT_EQ(Graphics(entity).GetW2DEntity()->GetTransform().row(3).z(), 42.0f);

    Ptr<GF::CorvaneMoveXY> move = GF::CorvaneMoveXY::Create();
    move->dx = 5.0f;
    Send(entity, move);
    // The move is relative: x goes from 10 to 15, y stays at 20 as dy was not set, and the new
    // depth is kept.
    EXPECT_EQ(entity->GetMatrix44(Attr::Transform).row(3), Math::float4(15.0f, 20.0f, 42.0f, 1.0f));
}

TEST_F(W2DGraphicsPropertyTest, VisibilityMessagesShowAndHideExceptADisabledHotSpot) {
    struct Case {
        const char* category;
        bool enabled;
        bool visibleAfterShow;
    };
    // The first two rows are enabled and must show; the last differs from the second in the
    // enabled cell alone, which is what blocks it.
    const Case cases[] = {{"Item", true, true}, {"HotSpot", true, true}, {"HotSpot", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        // A fresh entity per case, made hidden, so that a visible result can come only from the
        // message.
        Ptr<Game::Entity> entity = Make("spot", c.category, false, c.enabled);
        Ptr<GF::SetVisibilityMsg> show = GF::SetVisibilityMsg::Create();
        show->visible = true;
        Send(entity, show);
        EXPECT_EQ(entity->GetBool(Attr::W2DVisible), c.visibleAfterShow);
        EXPECT_EQ(Graphics(entity).GetW2DEntity()->IsVisible(), c.visibleAfterShow);
        Send(entity, GF::SetVisibilityMsg::Create());  // visible false: hide
        EXPECT_FALSE(entity->GetBool(Attr::W2DVisible));
    }
}

} // namespace
