/*
 * Drives the particle property through entity attributes and messages, and checks the emitter it
 * puts on the stage. A test attaches an entity with its attributes set in a callback, sends it
 * messages, lets time pass with Step, then reads the emitter's place, the entity's attributes and
 * the stage size. Each show makes a new emitter, so tests fetch it again through GetParticle
 * instead of keeping an old one. The link tests add a second entity whose place and rotation the
 * effect follows.
 */
#include "w2d/W2DParticleProperty.h"

#include "VisualWorld.h"
#include "game/BaseGameMessages.h"
#include "managers/GameMessages.h"
#include "script/Action.h"
#include "script/SetPosition.h"
#include "ui/ParticleFinished.h"
#include "w2d/W2DParticleEntity.h"

#include <gtest/gtest.h>

namespace {

namespace GF = W2DGraphicsFeature;
using W2DGameFeature::W2DParticleProperty;

// The script action that moves an entity, as a trigger's statement reads.
Ptr<Actions::Action> Move(const std::string& arguments) {
    // The whole statement serves twice: it picks the action class and is then parsed as a command
    // line, so the action's name stays in as the first word.
    const std::string statement = "SetPosition " + arguments;
    Ptr<Actions::Action> action = Actions::CreateAction(statement.c_str());
    action->ParseArgs(Util::CommandLineArgs(statement.c_str()));
    return action;
}

// Row 3 of the transform holds the translation. The emitter is used without a check, so an effect
// must be showing when this is called.
Math::float4 At(const W2DParticleProperty& property) {
    return property.GetParticle()->GetTransform().row(3);
}

class W2DParticlePropertyTest : public W2DTest::VisualWorld {
protected:
    W2DParticlePropertyTest() : VisualWorld({"W2DGameFeature::W2DParticleProperty"}) {}

    // The attributes are set in the callback, so a visible effect already has its emitter when
    // this returns. The entity stands at (100, 200, 10), the place the expected positions below
    // are reckoned from.
    Ptr<Game::Entity> Effect(const char* ptc, bool repeat, bool visible = true) {
        return Attach("Item", "key", [&](Game::Entity& entity) {
            entity.SetString(Attr::PTC, ptc);
            entity.SetBool(Attr::Repeat, repeat);
            entity.SetBool(Attr::W2DVisible, visible);
        });
    }
    static W2DParticleProperty& Particles(const Ptr<Game::Entity>& entity) { return Find<W2DParticleProperty>(entity); }
    // The render side's answer to a one-shot emitter: it has run out.
    void RunOut(const Ptr<W2D::W2DParticleEntity>& particle) {
        Stage()->Render();
        Step();  // the emitter asks for its end
        // This answers the message the emitter sent in the step above, so it can't come earlier.
        // The result is set before the message is marked handled, so that whoever sees it handled
        // also finds the result.
        particle->GetFinishedMessage()->SetFinished(true);
        particle->GetFinishedMessage()->SetHandled();
    }
};

TEST_F(W2DParticlePropertyTest, ParticleNameIsTheBareFileName) {
    struct Case {
        const char* ptc;
        const char* name;
    };
    // Slash, backslash and colon all end a folder part, and the extension is dropped. A path that
    // ends in a separator leaves an empty name.
    const Case cases[] = {
        {"fountain", "fountain"},
        {"effects/garden/fountain.mpt", "fountain"},
        {"effects\\fountain.mpt", "fountain"},
        {"particles:fountain.mpt", "fountain"},
        {"", ""},
        {"effects/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ptc);
        EXPECT_EQ(W2DParticleProperty::ParticleName(c.ptc), Util::String(c.name));
    }
}

TEST_F(W2DParticlePropertyTest, ShownEffectsStandOnTheStageAndAShowRestartsThem) {
    Ptr<Game::Entity> entity = Effect("effects/fountain.mpt", true);
    W2DParticleProperty& property = Particles(entity);
    // Holding the old emitter keeps it alive after it is replaced. Its address can't be reused, so
    // the later comparison with the new emitter means something, and it can still be asked whether
    // it is attached.
    const Ptr<W2D::W2DParticleEntity> first = property.GetParticle();
    ASSERT_TRUE(first.IsValid());
    // The bare name serves as both folder and file: "effects/fountain.mpt" gives "fountain", then
    // "fountain/fountain".
    EXPECT_EQ(first->GetParticlePath(), Util::String("fountain/fountain"));
    EXPECT_TRUE(first->repeat);
    EXPECT_EQ(first->GetStage(), Stage());
    EXPECT_EQ(At(property), Math::float4(100.0f, 200.0f, 10.0f, 1.0f));

    Send(entity, Visibility(true));
    ASSERT_TRUE(property.GetParticle().IsValid());
    EXPECT_NE(property.GetParticle(), first);
    EXPECT_FALSE(first->IsAttached());
    EXPECT_EQ(StageSize(), 1);

    Send(entity, Visibility(false));
    EXPECT_FALSE(property.GetParticle().IsValid());
    EXPECT_FALSE(entity->GetBool(Attr::W2DVisible));
    EXPECT_EQ(StageSize(), 0);

    // The bare name of "effects/" is empty, so no emitter is made, although the entity isn't
    // hidden.
    Ptr<Game::Entity> none = Attach("Item", "lamp", [](Game::Entity& e) { e.SetString(Attr::PTC, "effects/"); });
    EXPECT_FALSE(Particles(none).GetParticle().IsValid());
}

TEST_F(W2DParticlePropertyTest, AFinishedOneShotHidesItsEntityOnceAndLeavesNothingOnTheStage) {
    Ptr<Game::Entity> entity = Effect("sparkle", false);
    W2DParticleProperty& property = Particles(entity);
    RunOut(property.GetParticle());
    Step();  // the emitter takes itself out; the stage drops it
    Step();  // the property sees the end
    // The effect was visible from its attribute, without a show message, so the single entry is
    // the hide that the property sent itself.
    EXPECT_EQ(_hidden->received, std::vector<std::string>{"W2DGraphicsFeature::SetVisibilityMsg"});
    EXPECT_FALSE(entity->GetBool(Attr::W2DVisible));
    EXPECT_FALSE(property.GetParticle().IsValid());
    EXPECT_EQ(StageSize(), 0);
    // A further step must not send the hide again.
    Step();
    EXPECT_EQ(_hidden->received.size(), 1u);
}

// Long run: many one-shot effects shown by a script and run out leave the
// stage as it was.
TEST_F(W2DParticlePropertyTest, TenThousandOneShotEffectsLeaveTheStageAsItWas) {
    Ptr<Game::Entity> entity = Effect("sparkle", false, false);
    Ptr<Game::Entity> fountain = Attach("Item", "lamp", [](Game::Entity& e) {
        e.SetString(Attr::PTC, "fountain");
        e.SetBool(Attr::Repeat, true);
    });
    // The looping fountain is on the stage throughout, so clearing the whole stage instead of just
    // the finished emitter would fail the final check too.
    const int before = StageSize();
    for (int i = 0; i < 10000; i++) {
        Send(entity, Visibility(true));
        RunOut(Particles(entity).GetParticle());
        Step();
        Step();
        // Stops at the first effect left behind, before its show or a later one could replace it
        // and cover the fault.
        ASSERT_FALSE(Particles(entity).GetParticle().IsValid()) << "effect " << i;
    }
    EXPECT_EQ(StageSize(), before);
    // The log takes the shows sent by the test as well as the hides from the property: 10000 of
    // each.
    EXPECT_EQ(_hidden->received.size(), 20000u);  // each show and its one hide
}

TEST_F(W2DParticlePropertyTest, AStraightMoveShiftsTheEffectFromItsOwnPlace) {
    Ptr<Game::Entity> entity = Effect("fountain", true);
    W2DParticleProperty& property = Particles(entity);
    Send(entity, Move("time 2 startx 100 starty 100 endx 200 endy 100"));
    Step(1.0);
    // Halfway through the two seconds the path has gone 50 units in x and none in y. That shift is
    // added to the effect's own place, so y stays 200 rather than the 100 in the statement. The z
    // value goes from 10 to 110.
    EXPECT_EQ(At(property), Math::float4(150.0f, 200.0f, 110.0f, 1.0f));
    // The attribute keeps the entity's own place.
    EXPECT_EQ(entity->GetMatrix44(Attr::Transform).row(3), Math::float4(100.0f, 200.0f, 10.0f, 1.0f));
    // Runs well past the two seconds: the effect stops at the end of the path, a shift of 100, and
    // the motion is released. The raised z stays.
    Step(5.0);
    EXPECT_EQ(At(property), Math::float4(200.0f, 200.0f, 110.0f, 1.0f));
    EXPECT_FALSE(property.GetMotion().IsValid());
}

TEST_F(W2DParticlePropertyTest, ACurveWithoutControlPointsTakesTheDefaultOnes) {
    Ptr<Game::Entity> entity = Effect("fountain", true);
    W2DParticleProperty& property = Particles(entity);
    // The only control value given is a zero, and it counts as not given: the default x of 75 is
    // used all the same.
    Send(entity, Move("time 2 startx 100 starty 100 endx 300 endy 100 isCurve true curveP1X 0"));
    // One of two seconds gives t = 0.5, where a cubic Bezier curve weighs its points 1, 3, 3 and 1
    // eighths: x = (100 + 225 + 450 + 300) / 8 = 134.375 and y = (100 + 60 + 300 + 100) / 8 = 70.
    // Unlike a straight move, the curve gives the place itself; as a shift from the entity's
    // place, y would be 170.
    Step(1.0);
    // Start (100, 100), end (300, 100): controls (75, 20) and (150, 100).
    EXPECT_FLOAT_EQ(At(property).x(), 134.375f);
    EXPECT_FLOAT_EQ(At(property).y(), 70.0f);
    EXPECT_FLOAT_EQ(At(property).z(), 110.0f);
}

TEST_F(W2DParticlePropertyTest, AMoveWithoutDurationJumpsToItsEnd) {
    for (const char* curve : {"false", "true"}) {
        SCOPED_TRACE(curve);
        Ptr<Game::Entity> entity = Effect("fountain", true);
        W2DParticleProperty& property = Particles(entity);
        // The start equals the entity's own place, so the straight shift and the curve's absolute
        // end both come to (300, 250).
        Send(entity, Move(std::string("time 0 startx 100 starty 200 endx 300 endy 250 isCurve ") + curve));
        Step(0.0);
        const Math::float4 at = At(property);
        // Dividing the elapsed time by a duration of zero would give a value that isn't finite and
        // spoil the whole position.
        EXPECT_TRUE(std::isfinite(at.x()) && std::isfinite(at.y()));
        EXPECT_FLOAT_EQ(at.x(), 300.0f);
        EXPECT_FLOAT_EQ(at.y(), 250.0f);
        EXPECT_FALSE(property.GetMotion().IsValid());
        _entityManager->RemoveEntity(entity);
    }
}

TEST_F(W2DParticlePropertyTest, TransformRequestsWhileHiddenLeaveTheEntityAlone) {
    Ptr<Game::Entity> entity = Effect("fountain", true, false);
    Ptr<BaseGameFeature::UpdateTransform> update = BaseGameFeature::UpdateTransform::Create();
    update->transform = Math::matrix44::translation(1.0f, 2.0f, 3.0f);
    Send(entity, update);
    // With no emitter to ask, the attribute is what shows that the request was ignored.
    EXPECT_EQ(entity->GetMatrix44(Attr::Transform).row(3), Math::float4(100.0f, 200.0f, 10.0f, 1.0f));

    Send(entity, Visibility(true));
    Send(entity, update);
    EXPECT_EQ(At(Particles(entity)), Math::float4(1.0f, 2.0f, 3.0f, 1.0f));
    // An accepted transform request is written to the attribute as well, unlike a scripted move,
    // which leaves the attribute alone.
    EXPECT_EQ(entity->GetMatrix44(Attr::Transform).row(3), Math::float4(1.0f, 2.0f, 3.0f, 1.0f));

    Ptr<GF::CorvaneMoveXY> shift = GF::CorvaneMoveXY::Create();
    shift->dx = 10.0f;
    shift->dy = -2.0f;
    Send(entity, shift);
    // The shift is added to the current place: 1 + 10, 2 - 2, and z unchanged.
    EXPECT_EQ(At(Particles(entity)), Math::float4(11.0f, 0.0f, 3.0f, 1.0f));
}

TEST_F(W2DParticlePropertyTest, AnEmitterModeSentWhileNothingShowsWaitsForTheNextEffect) {
    Ptr<Game::Entity> entity = Effect("fountain", true, false);
    Ptr<W2DGameFeature::SetEmitterPositionMode> mode = W2DGameFeature::SetEmitterPositionMode::Create();
    mode->mode = true;
    // No emitter exists yet, so the property has to keep the mode until the next show.
    Send(entity, mode);
    Send(entity, Visibility(true));
    EXPECT_TRUE(Particles(entity).GetParticle()->emitterPositionMode);
    // Once used, the next effect takes the attribute's mode again.
    Send(entity, Visibility(true));
    EXPECT_FALSE(Particles(entity).GetParticle()->emitterPositionMode);
}

TEST_F(W2DParticlePropertyTest, SavingHidesAOneShotEffectAScriptShowed) {
    Ptr<Game::Entity> scripted = Effect("sparkle", false, false);
    Ptr<Game::Entity> looping = Attach("Item", "lamp", [](Game::Entity& e) {
        e.SetString(Attr::PTC, "fountain");
        e.SetBool(Attr::Repeat, true);
        e.SetBool(Attr::W2DVisible, false);
    });
    Send(scripted, Visibility(true));
    Send(looping, Visibility(true));
    scripted->OnSave();
    // Both entities started hidden and were shown by message, so only the repeat setting can make
    // their saved visibility differ.
    looping->OnSave();
    EXPECT_FALSE(scripted->GetBool(Attr::W2DVisible));
    EXPECT_TRUE(looping->GetBool(Attr::W2DVisible));
    // A running effect is taken off at a save.
    EXPECT_FALSE(Particles(looping).GetParticle().IsValid());
}

// A linked effect keeps its offset from the lamp (at (100, 200)) and turns
// with the lamp's graphics rotation.
class W2DParticleLinkTest : public W2DTest::VisualWorld {
protected:
    // The second list adds the graphics property, which gives the linked lamp a rotation to
    // follow.
    W2DParticleLinkTest()
        : VisualWorld({"W2DGameFeature::W2DParticleProperty"}, {"W2DGraphicsFeature::W2DGraphicsProperty"}) {}
};

TEST_F(W2DParticleLinkTest, ALinkedEffectTurnsItsOffsetWithTheLinkedEntity) {
    Ptr<Game::Entity> lamp = Attach("HotSpot", "lamp", [](Game::Entity&) {});
    Ptr<Game::Entity> glow = Attach("Item", "key", [&](Game::Entity& e) {
        e.SetString(Attr::PTC, "glow");
        e.SetBool(Attr::Repeat, true);
        e.SetGuid(Attr::Link, lamp->GetGuid(Attr::Guid));
        e.SetMatrix44(Attr::Transform, Math::matrix44::translation(110.0f, 200.0f, 10.0f));
    });
    W2DParticleProperty& property = Find<W2DParticleProperty>(glow);
    // The link is looked up by guid, and the lamp is expected to be found once a step has passed.
    Step();
    EXPECT_EQ(property.GetLinkedEntity(), lamp);
    EXPECT_FLOAT_EQ(At(property).x(), 110.0f);
    EXPECT_FLOAT_EQ(At(property).y(), 200.0f);

    Ptr<GF::Rotate> turn = GF::Rotate::Create();
    turn->duration = 0.01f;
    turn->angle = 90.0f;
    Send(lamp, turn);
    // This step already outlasts the turn of 0.01 seconds; the next gives the effect a step in
    // which the lamp has finished turning.
    Step(0.02);
    Step(0.02);
    // The offset is (110, 200) - (100, 200) = (10, 0). Turned by 90 degrees it becomes (0, -10),
    // which puts the effect at (100, 190). The tolerance allows for rounding in the rotation.
    EXPECT_NEAR(At(property).x(), 100.0f, 1e-3f);
    EXPECT_NEAR(At(property).y(), 190.0f, 1e-3f);
    // A move waits while the link is followed.
    Send(glow, Move("time 1 startx 0 starty 0 endx 100 endy 0"));
    Step(0.5);
    // Half of this move would have shifted x by 50, to 150, had it been applied.
    EXPECT_NEAR(At(property).x(), 100.0f, 1e-3f);

    Ptr<Game::Entity> unlinked = Attach("Item", "lamp", [](Game::Entity& e) {
        e.SetString(Attr::PTC, "glow");
        Util::Guid nobody;
        nobody.Generate();
        e.SetGuid(Attr::Link, nobody);
    });
    // A fresh guid belongs to no entity, so the lookup finds nothing and the link stays empty.
    Step();
    EXPECT_FALSE(Find<W2DParticleProperty>(unlinked).GetLinkedEntity().IsValid());
}

class W2DParticlePlainLinkTest : public W2DTest::VisualWorld {
protected:
    // No graphics property is named here, so the lamp has no rotation to pass on.
    W2DParticlePlainLinkTest() : VisualWorld({"W2DGameFeature::W2DParticleProperty"}) {}
};

TEST_F(W2DParticlePlainLinkTest, WithoutARotationSourceTheOffsetStaysAsItIs) {
    Ptr<Game::Entity> lamp = Attach("HotSpot", "lamp", [](Game::Entity&) {});
    Ptr<Game::Entity> glow = Attach("Item", "key", [&](Game::Entity& e) {
        e.SetString(Attr::PTC, "glow");
        e.SetGuid(Attr::Link, lamp->GetGuid(Attr::Guid));
        e.SetMatrix44(Attr::Transform, Math::matrix44::translation(110.0f, 200.0f, 10.0f));
    });
    Step();
    // The lamp moves only after a step in which it still stood at (100, 200), the place the offset
    // of (10, 0) belongs to. The effect then follows to 300 + 10 and 50 + 0.
    lamp->SetMatrix44(Attr::Transform, Math::matrix44::translation(300.0f, 50.0f, 10.0f));
    Step();
    EXPECT_EQ(At(Find<W2DParticleProperty>(glow)), Math::float4(310.0f, 50.0f, 10.0f, 1.0f));
}

} // namespace
