/*
 * Sends animation messages to entities, steps the frame clock by hand and compares what the scene
 * entity shows with what the entity's attributes store. The sent message carries its own elapsed
 * time, so tests keep the pointer and read progress from it after Send. AnimationFinished messages
 * collect in _finished, which tells when an animation was reported as ended. A long animation is
 * followed in small steps, because one oversized frame advances most kinds by just 0.01 seconds.
 */
#include "w2d/W2DGraphicsProperty.h"

#include "W2DGraphicsFixture.h"
#include "w2d/PeepingManagerBase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace GF = W2DGraphicsFeature;

// At this step a duration of 0.3 seconds takes about 18 frames and one of 0.5 seconds about 30;
// the expected frame counts below rest on that.
constexpr double kFrame60 = 1.0 / 60.0;

// Entities with the 64 x 32 picture "quad" at (10, 20, 5).
class W2DTimedAnimationsTest : public W2DTest::GraphicsFixture {
protected:
    static Ptr<W2D::W2DEntity> Scene(const Ptr<Game::Entity>& entity) { return Graphics(entity).GetW2DEntity(); }
    static float Alpha(const Ptr<Game::Entity>& entity) { return Scene(entity)->GetColour().w(); }
    static Ptr<GF::SetVisibilityMsg> Show(bool visible, bool faded) {
        Ptr<GF::SetVisibilityMsg> message = GF::SetVisibilityMsg::Create();
        message->visible = visible;
        message->faded = faded;
        return message;
    }
    static Ptr<GF::Rotate> RotateBy(float angle, float duration, bool keepAngle) {
        Ptr<GF::Rotate> rotate = GF::Rotate::Create();
        rotate->angle = angle;
        rotate->duration = duration;
        rotate->keepAngle = keepAngle;
        return rotate;
    }
    static Ptr<GF::SetPosition> Travel(Math::float2 start, Math::float2 end, float duration, bool curve) {
        Ptr<GF::SetPosition> travel = GF::SetPosition::Create();
        travel->start = start;
        travel->end = end;
        travel->duration = duration;
        travel->isCurve = curve;
        return travel;
    }
    // Steps at 60 frames per second until an AnimationFinished arrives;
    // the number of frames, or -1 after 1000.
    int RunUntilFinished() {
        // Ends reported earlier in the same test stay in the list, so the loop waits for growth
        // beyond this count instead of for a non-empty list.
        const size_t before = _finished->received.size();
        for (int frame = 1; frame <= 1000; frame++) {
            Step(kFrame60);
            if (_finished->received.size() > before) {
                return frame;
            }
        }
        return -1;
    }
};

// One frame covers (1/60) / 0.3 = 0.0556 of the blend, stored as 0.0556 * 255 = 14 after
// truncation. Two frames are stepped by hand, 16 more reach 0.3 seconds and the end is reported
// one frame later, hence 17. Rounding in the summed time may cost another frame, hence 18. The
// shown alpha may pass 1, while the stored opacity is held at 255.
TEST_F(W2DTimedAnimationsTest, ABlendAtSixtyFramesASecondStepsEveryFrameAndMayOvershootOnce) {
    Ptr<Game::Entity> entity = Make("quad", "Item", true, true, 0);
    Ptr<GF::Blend> blend = BlendFor(0.3f, NewKey());
    Send(entity, blend);
    EXPECT_EQ(blend->elapsed, 0.0f);  // the first step comes with the next frame
    Step(kFrame60);
    EXPECT_NEAR(Alpha(entity), 0.0556f, 1e-3f);
    EXPECT_EQ(entity->GetInt(Attr::BaseOpacity), 14);
    Step(kFrame60);
    EXPECT_NEAR(Alpha(entity), 0.1111f, 1e-3f);
    const int frames = RunUntilFinished();
    EXPECT_GE(frames, 17);
    EXPECT_LE(frames, 18);
    EXPECT_GE(Alpha(entity), 1.0f);
    EXPECT_EQ(entity->GetInt(Attr::BaseOpacity), 255);  // clamped
    EXPECT_EQ(Scene(entity)->GetColour().x(), 1.0f);
}

// The 30 frames make half a second, which is longer than a fade lasts. The visible attribute turns
// true at the start of a fade-in but turns false at the end of a fade-out, and the alpha is put
// back to 1 once the picture is hidden. No AnimationFinished is sent for the fade-in.
TEST_F(W2DTimedAnimationsTest, AFadedShowEndsWholeAndAFadedHideHidesAtItsEnd) {
    Ptr<Game::Entity> entity = Make("quad", "Item", false);
    GF::W2DGraphicsProperty& graphics = Graphics(entity);
    Send(entity, Show(true, true));
    EXPECT_TRUE(Scene(entity)->IsVisible());
    EXPECT_TRUE(graphics.IsFading());
    EXPECT_TRUE(graphics.IsSequenceFree(Util::Guid()));  // the fade is no animation
    for (int i = 0; i < 30; i++) {
        Step(kFrame60);
    }
    EXPECT_FALSE(graphics.IsFading());
    EXPECT_EQ(Scene(entity)->GetColour(), Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(_finished->received.empty());

    Send(entity, Show(false, true));
    EXPECT_TRUE(entity->GetBool(Attr::W2DVisible));  // still shown while it fades
    Step(kFrame60);
    EXPECT_LT(Alpha(entity), 1.0f);
    for (int i = 0; i < 30; i++) {
        Step(kFrame60);
    }
    EXPECT_FALSE(Scene(entity)->IsVisible());
    EXPECT_FALSE(entity->GetBool(Attr::W2DVisible));
    EXPECT_EQ(Scene(entity)->GetColour(), Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    // The saved opacity is whole again: a later activation shows the picture.
    EXPECT_EQ(entity->GetInt(Attr::BaseOpacity), 255);
    Send(entity, Show(false, true));  // already hidden: nothing
    EXPECT_FALSE(graphics.IsFading());
}

// Each case starts with a faded hide and lets it run one frame, so the show arrives while the
// fade-out is under way. What counts is the state after the fade has had time to end, in the scene
// and in the attribute alike.
TEST_F(W2DTimedAnimationsTest, ShowsDuringAFadeOut) {
    struct Case {
        const char* what;
        bool hideAtOnce;  // an immediate hide before the faded show
        bool faded;
        bool visibleAtEnd;
    };
    const Case cases[] = {
        // Already shown: a faded show does nothing, the fade-out hides.
        {"faded show", false, true, false},
        // An immediate show writes the state, but the fade-out still hides.
        {"immediate show", false, false, false},
        // After an immediate hide the faded show is a fade-in, which must not
        // end hidden.
        {"hide, then faded show", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ptr<Game::Entity> entity = Make("quad");
        Send(entity, Show(false, true));
        Step(kFrame60);
        if (c.hideAtOnce) {
            Send(entity, Show(false, false));
        }
        Send(entity, Show(true, c.faded));
        if (!c.faded) {
            EXPECT_TRUE(entity->GetBool(Attr::W2DVisible));
        }
        for (int i = 0; i < 30; i++) {
            Step(kFrame60);
        }
        EXPECT_EQ(Scene(entity)->IsVisible(), c.visibleAtEnd);
        EXPECT_EQ(entity->GetBool(Attr::W2DVisible), c.visibleAtEnd);
        EXPECT_FALSE(Graphics(entity).IsFadingOut());
    }
}

TEST_F(W2DTimedAnimationsTest, ADeactivationDuringAFadeOutHidesAndLeavesNothingPending) {
    Ptr<Game::Entity> entity = Make("quad");
    // The entity made last owns the last row. Its index is taken now so that the stored attribute
    // can be read from the table itself after the deactivation.
    const int row = _table->GetNumRows() - 1;
    // These two pointers keep the property and the scene entity alive, so both can still be
    // examined once the entity has let go of them.
    const Ptr<GF::W2DGraphicsProperty> graphics = &Graphics(entity);
    const Ptr<W2D::W2DEntity> scene = Scene(entity);
    Send(entity, Show(false, true));
    Step(kFrame60);
    entity->OnDeactivate();
    EXPECT_FALSE(scene->IsVisible());
    EXPECT_EQ(scene->GetColour(), Math::float4(0.0f, 0.0f, 0.0f, 0.0f));  // its model is gone
    EXPECT_FALSE(_table->GetBool(Attr::W2DVisible, row));
    EXPECT_FALSE(graphics->IsFading());
    EXPECT_FALSE(graphics->IsFadingOut());
}

// A frame of 0.5 seconds is too long to be taken in full: blend, rotation and travel move on by
// 0.01. The shake takes the real frame time and is cut at its duration of 0.3.
TEST_F(W2DTimedAnimationsTest, ALongFrameAdvancesAllButTheShakeByOneHundredth) {
    Ptr<Game::Entity> entity = Make("quad");
    Ptr<GF::Blend> blend = BlendFor(1.0f, NewKey());
    Ptr<GF::Rotate> rotate = RotateBy(90.0f, 1.0f, false);
    Ptr<GF::SetPosition> travel = Travel({0, 0}, {100, 0}, 1.0f, false);
    Ptr<GF::Move> shake = GF::Move::Create();
    shake->duration = 0.3f;
    for (const Ptr<Messaging::Message>& message :
         {blend.Cast<Messaging::Message>(), rotate.Cast<Messaging::Message>(), travel.Cast<Messaging::Message>(),
          shake.Cast<Messaging::Message>()}) {
        Send(entity, message);
    }
    Step(0.5);
    EXPECT_FLOAT_EQ(blend->elapsed, 0.01f);
    EXPECT_FLOAT_EQ(rotate->elapsed, 0.01f);
    EXPECT_FLOAT_EQ(travel->elapsed, 0.01f);
    EXPECT_FLOAT_EQ(shake->elapsed, 0.3f);  // the full frame, up to its duration

    // A paused clock freezes them all.
    _clock->Pause();
    Step(0.05);
    EXPECT_FLOAT_EQ(blend->elapsed, 0.01f);
    _clock->Continue();
}

// The first turn starts from 0. With keepAngle the second starts from the 90 degrees reached: five
// steps of 0.05 are half of 0.5 seconds, so 90 + 45 = 135, and one more step adds 9 to give 144.
TEST_F(W2DTimedAnimationsTest, RotationsTurnFromTheKeptAngleAndShowOnlyWhenAlone) {
    Ptr<Game::Entity> entity = Make("quad");
    Send(entity, RotateBy(90.0f, 0.5f, false));
    EXPECT_EQ(RunUntilFinished(), 31);  // 30 steps, the end reported one frame later
    EXPECT_FLOAT_EQ(Graphics(entity).GetAngle(), 90.0f);
    // Turned about its centre (32, 16), with 3.14 for pi.
    const Math::matrix44& shown = Scene(entity)->GetTransform();
    const float theta = 90.0f * 3.14f / 180.0f;
    EXPECT_NEAR(shown.row(0).x(), std::cos(theta), 1e-5f);
    EXPECT_NEAR(shown.row(0).y(), std::sin(theta), 1e-5f);
    // Turning about the centre means moving (32, 16) to the origin, turning and moving back. With
    // theta = 1.57 the corner's x is 10 + 32 - 0.03 + 16, about 57.97. Using the exact pi in theta
    // would miss the tolerance of the row checks above.
    EXPECT_NEAR(shown.row(3).x(), 10.0f + 32.0f - 32.0f * std::cos(theta) + 16.0f * std::sin(theta), 1e-3f);
    // The stored transform is the unturned one.
    EXPECT_EQ(entity->GetMatrix44(Attr::Transform), Math::matrix44::translation(10.0f, 20.0f, 5.0f));

    Send(entity, RotateBy(90.0f, 0.5f, true));
    for (int i = 0; i < 5; i++) {
        Step(0.05);
    }
    EXPECT_NEAR(Graphics(entity).GetAngle(), 135.0f, 1e-3f);
    // Beside another animation the angle moves, the picture does not.
    const Math::matrix44 before = Scene(entity)->GetTransform();
    Send(entity, BlendFor(5.0f, NewKey()));
    Step(0.05);
    EXPECT_NEAR(Graphics(entity).GetAngle(), 144.0f, 1e-3f);
    EXPECT_EQ(Scene(entity)->GetTransform(), before);
}

// Scrolling holds back the rotation alone: after the same frame its elapsed time is still 0, while
// the blend on the same entity has taken the whole 0.05.
TEST_F(W2DTimedAnimationsTest, RotationsWaitWhileThePlayScreenScrolls) {
    Ptr<PeepingManagerBase> peeping = PeepingManagerBase::Create();
    ASSERT_TRUE(peeping->IsScrolling());  // until its first update
    Ptr<Game::Entity> entity = Make("quad");
    Ptr<GF::Rotate> rotate = RotateBy(90.0f, 1.0f, false);
    Send(entity, rotate);
    Ptr<GF::Blend> blend = BlendFor(1.0f, NewKey());
    Send(entity, blend);
    Step(0.05);
    EXPECT_EQ(rotate->elapsed, 0.0f);
    EXPECT_FLOAT_EQ(blend->elapsed, 0.05f);
}

// A stop message is itself counted as an animation until the next frame, hence 2 and then 1. As
// sent here, with its fields left at their defaults, it leaves the blend running and its key
// taken.
TEST_F(W2DTimedAnimationsTest, StopAnimationWithoutBlendsEndsNothingAndIsGoneAfterAFrame) {
    Ptr<Game::Entity> entity = Make("quad");
    const Util::Guid key = NewKey();
    Send(entity, BlendFor(1.0f, key));
    Ptr<GF::StopAnimation> stop = GF::StopAnimation::Create();
    Send(entity, stop);
    EXPECT_EQ(Graphics(entity).GetNumAnimations(), 2);
    Step(kFrame60);
    EXPECT_EQ(Graphics(entity).GetNumAnimations(), 1);
    EXPECT_FALSE(Graphics(entity).IsSequenceFree(key));
    EXPECT_TRUE(_finished->received.empty());
}

// After 0.05 of 0.5 seconds a tenth of the way is done: (10, 5), with the z of 5 kept. The
// remaining 0.45 seconds take 27 frames, and the report follows in the 28th.
TEST_F(W2DTimedAnimationsTest, AStraightTravelMovesTheCornerAndWritesTheTransform) {
    Ptr<Game::Entity> entity = Make("quad");
    Send(entity, Travel({0, 0}, {100, 50}, 0.5f, false));
    Step(0.05);
    EXPECT_EQ(entity->GetMatrix44(Attr::Transform).row(3), Math::float4(10.0f, 5.0f, 5.0f, 1.0f));
    EXPECT_EQ(Scene(entity)->GetTransform().row(3), Math::float4(10.0f, 5.0f, 5.0f, 1.0f));
    EXPECT_EQ(RunUntilFinished(), 28);
    EXPECT_EQ(entity->GetMatrix44(Attr::Transform).row(3), Math::float4(100.0f, 50.0f, 5.0f, 1.0f));
}

TEST_F(W2DTimedAnimationsTest, CurvedTravelsUseTheBuiltInControlPointsUnlessOneIsPositive) {
    struct Case {
        const char* what;
        Math::float4 curve;
        Math::float2 midCorner;  // the corner at u = 0.5
    };
    // Start (0, 0) and end (400, 100) with NormalSize 64 x 32: centres S (32,
    // 16) and E (432, 116). Built in: C2 = (216, 16), C1 = (-60, -64).
    // B(0.5) = S/8 + 3 C1/8 + 3 C2/8 + E/8.
    const Case cases[] = {
        {"built in", {0, 0, -5, 0}, {(32 - 180 + 648 + 432) / 8.0f - 32, (16 - 192 + 48 + 116) / 8.0f - 16}},
        {"given", {100, 0, 300, 0}, {(32 + 300 + 900 + 432) / 8.0f - 32, (16 + 116) / 8.0f - 16}},
    };
    // In numbers, the built-in curve puts the corner at (932 / 8 - 32, -12 / 8 - 16) = (84.5,
    // -17.5) halfway. The given points (100, 0) and (300, 0) put it at (208 - 32, 16.5 - 16) =
    // (176, 0.5). A negative component alone does not count as a given curve.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ptr<Game::Entity> entity = Make("quad");
        Ptr<GF::SetPosition> travel = Travel({0, 0}, {400, 100}, 1.0f, true);
        travel->curve = c.curve;
        Send(entity, travel);
        // This step and the nine below add up to 0.5 of 1 second, which is u = 0.5. Ten further
        // steps complete the travel.
        Step(0.05);
        for (int i = 0; i < 9; i++) {
            Step(0.05);
        }
        const Math::float4 mid = entity->GetMatrix44(Attr::Transform).row(3);
        EXPECT_NEAR(mid.x(), c.midCorner.x(), 1e-2f);
        EXPECT_NEAR(mid.y(), c.midCorner.y(), 1e-2f);
        for (int i = 0; i < 10; i++) {
            Step(0.05);
        }
        const Math::float4 end = entity->GetMatrix44(Attr::Transform).row(3);
        EXPECT_NEAR(end.x(), 400.0f, 1e-3f);  // the corner stands at the end
        EXPECT_NEAR(end.y(), 100.0f, 1e-3f);
    }
}

// OnSave stores the goal and not the present state, so a game loaded later does not stop halfway.
// The blend's toValue is a percentage: 50 gives 50 * 255 / 100 = 127.5, stored as 127.
TEST_F(W2DTimedAnimationsTest, SavingRecordsWhereRunningAnimationsWillEnd) {
    Ptr<Game::Entity> entity = Make("quad");
    Send(entity, Travel({10, 20}, {300, 200}, 1.0f, false));
    Ptr<GF::Blend> blend = BlendFor(1.0f, NewKey());
    blend->toValue = 50.0f;
    Send(entity, blend);
    Step(0.1);
    Graphics(entity).OnSave();
    EXPECT_EQ(entity->GetMatrix44(Attr::Transform).row(3), Math::float4(300.0f, 200.0f, 5.0f, 1.0f));
    EXPECT_EQ(entity->GetInt(Attr::BaseOpacity), 127);
    EXPECT_EQ(Graphics(entity).GetNumAnimations(), 2);  // they keep running
}

// Without a picture colour and fades do nothing, but the clocks run and the
// waiting scripts hear of the end.
TEST_F(W2DTimedAnimationsTest, WithoutASceneEntityAnimationsStillEnd) {
    Ptr<Game::Entity> entity = Make("");
    const Util::Guid key = NewKey();
    Send(entity, BlendFor(0.05f, key));
    Send(entity, RotateBy(45.0f, 0.05f, false));
    Ptr<GF::Move> shake = GF::Move::Create();
    shake->duration = 0.05f;
    Send(entity, shake);
    Send(entity, Travel({0, 0}, {10, 10}, 0.05f, false));
    Send(entity, Show(false, true));
    EXPECT_FALSE(entity->GetBool(Attr::W2DVisible));
    for (int i = 0; i < 10; i++) {
        Step(kFrame60);
    }
    // Blend, rotation, shake and travel each report their end; the fade adds no message. Ten
    // frames are about 0.17 seconds, well past the durations of 0.05.
    EXPECT_EQ(_finished->received.size(), 4u);
    EXPECT_TRUE(Graphics(entity).IsSequenceFree(key));
    EXPECT_EQ(Graphics(entity).GetNumAnimations(), 0);
}

// The shift keeps the position alone: (10 - 3.5, 20 + 2) = (6.5, 22) with z 5, while the scaling
// and turn set just above are gone from both the attribute and the scene.
TEST_F(W2DTimedAnimationsTest, AShiftDropsTurnAndScaleAndAnUnchangedPriorityWritesNothing) {
    Ptr<Game::Entity> entity = Make("quad");
    Math::matrix44 turned = Math::matrix44::multiply(Math::matrix44::scaling(2.0f, 2.0f, 1.0f),
                                                     Math::matrix44::rotationz(0.5f));
    turned.row(3) = Math::float4(10.0f, 20.0f, 5.0f, 1.0f);
    entity->SetMatrix44(Attr::Transform, turned);
    Ptr<GF::CorvaneMoveXY> move = GF::CorvaneMoveXY::Create();
    move->dx = -3.5f;
    move->dy = 2.0f;
    Send(entity, move);
    EXPECT_EQ(entity->GetMatrix44(Attr::Transform), Math::matrix44::translation(6.5f, 22.0f, 5.0f));
    EXPECT_EQ(Scene(entity)->GetTransform(), Math::matrix44::translation(6.5f, 22.0f, 5.0f));

    Ptr<GF::SetRenderPriority> same = GF::SetRenderPriority::Create();
    same->priority = 5.0f;
    // A marker transform that differs from the stored one. If the unchanged priority, equal to the
    // present z of 5, were passed on to the scene, the marker would be overwritten.
    Scene(entity)->SetTransform(Math::matrix44());
    Send(entity, same);
    EXPECT_EQ(Scene(entity)->GetTransform(), Math::matrix44());  // nothing handed on
}

// A receiver of AnimationFinished may start animations at once: one under
// a later key takes its first step in the same pass, one under the same key
// from the next frame on.
TEST_F(W2DTimedAnimationsTest, AnimationsStartedByAFinishReceiverJoinThePassByKey) {
    Ptr<Game::Entity> entity = Make("quad");
    const Util::Guid early = Util::Guid::FromStringStatic("00000000-0000-4000-8000-000000000001");
    const Util::Guid late = Util::Guid::FromStringStatic("ffffffff-0000-4000-8000-000000000001");
    Ptr<GF::Blend> sameKey = BlendFor(1.0f, early);
    Ptr<GF::Blend> laterKey = BlendFor(1.0f, late);
    bool started = false;
    _finished->onMessage = [&](const Ptr<Messaging::Message>& message) {
        // The first scale below ends with a nil key and must not trigger the start; the flag keeps
        // the two blends from being sent twice. Both sends happen inside the property's own pass
        // over its animations, which therefore has to stand growing while it is walked.
        if (!started && message.Cast<GF::AnimationFinished>()->animationKey == early) {
            started = true;
            Send(entity, sameKey);
            Send(entity, laterKey);
        }
    };
    Send(entity, Ptr<GF::Scale>(GF::Scale::Create()));  // nil key: ends in its first frame
    Ptr<GF::Scale> first = GF::Scale::Create();
    first->animationKey = early;
    Send(entity, first);
    Step(kFrame60);
    EXPECT_TRUE(started);
    EXPECT_GT(laterKey->elapsed, 0.0f);
    EXPECT_EQ(sameKey->elapsed, 0.0f);
    Step(kFrame60);
    EXPECT_GT(sameKey->elapsed, 0.0f);
}

// Whether they fit inside the property or spill to the heap, the running
// animations end in key order (equal keys in arrival order) and no ended or
// dropped animation keeps its message.
TEST_F(W2DTimedAnimationsTest, AnimationsEndInKeyOrderAndLetTheirMessagesGoHoweverMany) {
    auto keyOf = [](const char* first) {
        return Util::Guid::FromStringStatic((std::string(first) + "-0000-4000-8000-000000000001").c_str());
    };
    const Util::Guid k0 = keyOf("10000000");
    const Util::Guid k1 = keyOf("20000000");
    const Util::Guid k2 = keyOf("30000000");
    const Util::Guid k3 = keyOf("40000000");
    struct Case {
        std::vector<Util::Guid> scaleKeys;  // in the order sent; a scale ends in its first frame
        std::vector<Util::Guid> endOrder;
    };
    const Case cases[] = {
        {{k1}, {k1}},
        {{k2, k3, k1, k1, k0}, {k0, k1, k1, k2, k3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleKeys.size());
        Ptr<Game::Entity> entity = Make("quad");
        std::vector<Util::Guid> ended;
        _finished->onMessage = [&](const Ptr<Messaging::Message>& message) {
            ended.push_back(message.Cast<GF::AnimationFinished>()->animationKey);
        };
        // It lasts 10 seconds under the lowest key, so it outlives the scales and has to stay in
        // place while entries behind it are removed. In the second case a scale shares its key.
        Ptr<GF::Blend> running = BlendFor(10.0f, k0);
        Send(entity, running);
        std::vector<Ptr<GF::Scale>> scales;
        for (const Util::Guid& key : c.scaleKeys) {
            scales.push_back(GF::Scale::Create());
            scales.back()->animationKey = key;
            Send(entity, scales.back());
        }
        EXPECT_EQ(Graphics(entity).GetNumAnimations(), static_cast<int>(c.scaleKeys.size()) + 1);
        Step(kFrame60);
        EXPECT_EQ(ended, c.endOrder);
        EXPECT_EQ(Graphics(entity).GetNumAnimations(), 1);
        EXPECT_GT(running->elapsed, 0.0f);
        // A count of 1 means that the test's own vector holds the last reference.
        for (const Ptr<GF::Scale>& scale : scales) {
            EXPECT_EQ(scale->GetRefCount(), 1);
        }
        // New animations after the list shrank still step, and a deactivation
        // lets every message go.
        Ptr<GF::SetPosition> travel = Travel({10, 20}, {110, 20}, 1.0f, false);
        Send(entity, travel);
        Step(0.5);
        EXPECT_FLOAT_EQ(travel->elapsed, 0.01f);
        EXPECT_EQ(Graphics(entity).GetNumAnimations(), 2);
        entity->OnDeactivate();
        EXPECT_EQ(running->GetRefCount(), 1);
        EXPECT_EQ(travel->GetRefCount(), 1);
        // The callback refers to this round's local list, which is destroyed at the end of the
        // round.
        _finished->onMessage = nullptr;
    }
}

} // namespace
