/*
 * Checks the property that draws an entity as a plain coloured quad. Colour and opacity come from
 * the entity's attributes; messages then show, hide or fade the quad, and game time moves a fade
 * on step by step. Running fades write the opacity back to the entity, while a save stores the
 * value the fade will end on.
 */
#include "w2d/EQuadProperty.h"

#include "VisualWorld.h"
#include "script/Action.h"
#include "w2d/W2DQuad.h"

#include <gtest/gtest.h>

namespace {

namespace GF = W2DGraphicsFeature;
using W2DGameFeature::EQuadProperty;

class EQuadPropertyTest : public W2DTest::VisualWorld {
protected:
    EQuadPropertyTest() : VisualWorld({"W2DGameFeature::EQuadProperty"}) {}

    Ptr<Game::Entity> Quad(const char* colour, int opacity = 255) {
        return Attach("Item", "key", [&](Game::Entity& entity) {
            entity.SetString(Attr::Colour, colour);
            entity.SetInt(Attr::BaseOpacity, opacity);
        });
    }
    static W2D::W2DQuad& QuadOf(const Ptr<Game::Entity>& entity) { return *Find<EQuadProperty>(entity).GetQuad(); }
    // The values are percentages of full opacity. A start of -1 fades from the opacity the entity
    // has, here 255.
    static Ptr<GF::Blend> Fade(float from, float to, float duration) {
        Ptr<GF::Blend> blend = GF::Blend::Create();
        blend->fromValue = from;
        blend->toValue = to;
        blend->duration = duration;
        return blend;
    }
};

TEST_F(EQuadPropertyTest, ColourAndOpacityComeFromTheEntity) {
    struct Case {
        const char* colour;
        int opacity;
        Math::float4 expected;
    };
    const Case cases[] = {
        {"", 255, Math::float4(0.0f, 0.0f, 0.0f, 1.0f)},  // no colour: opaque black
        {"255.0.0.255", 255, Math::float4(1.0f, 0.0f, 0.0f, 1.0f)},
        {"255.0.0.255", 128, Math::float4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f)},
        {"0..51.102..255", 255, Math::float4(0.0f, 0.2f, 0.4f, 1.0f)},  // runs of dots split once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        Ptr<Game::Entity> entity = Quad(c.colour, c.opacity);
        W2D::W2DQuad& quad = QuadOf(entity);
        EXPECT_FLOAT_EQ(quad.colour.x(), c.expected.x());
        EXPECT_FLOAT_EQ(quad.colour.y(), c.expected.y());
        EXPECT_FLOAT_EQ(quad.colour.z(), c.expected.z());
        EXPECT_FLOAT_EQ(quad.colour.w(), c.expected.w());
        EXPECT_EQ(quad.position, Math::float4(100.0f, 200.0f, 10.0f, 1.0f));
        EXPECT_EQ(quad.depth, 10);
        EXPECT_EQ(quad.GetStage(), Stage());
        // Removing the entity takes its quad off the stage, so each case starts with an empty one.
        _entityManager->RemoveEntity(entity);
        EXPECT_EQ(StageSize(), 0);
    }
}

TEST_F(EQuadPropertyTest, VisibilityPutsTheQuadOnAndOffTheStage) {
    Ptr<Game::Entity> entity = Quad("");
    Send(entity, Visibility(false));
    EXPECT_EQ(StageSize(), 0);
    EXPECT_FALSE(entity->GetBool(Attr::W2DVisible));
    Send(entity, Visibility(true));
    // Showing twice must not put the quad on the stage twice.
    Send(entity, Visibility(true));
    EXPECT_EQ(StageSize(), 1);
    EXPECT_TRUE(entity->GetBool(Attr::W2DVisible));
}

TEST_F(EQuadPropertyTest, AFadeToNothingPaintsBlackAndCountsDownTheOpacity) {
    Ptr<Game::Entity> entity = Quad("255.0.0.255");
    EQuadProperty& property = Find<EQuadProperty>(entity);
    Send(entity, Fade(-1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(property.IsIdle());
    Step(0.1);
    W2D::W2DQuad& quad = QuadOf(entity);
    EXPECT_EQ(quad.colour.x() + quad.colour.y() + quad.colour.z(), 0.0f);  // black from the first step
    EXPECT_FLOAT_EQ(quad.colour.w(), 0.9f);
    // 0.9 of 255 is 229.5, and the fraction is dropped.
    EXPECT_EQ(entity->GetInt(Attr::BaseOpacity), 229);
    Step(0.5);  // a long frame counts 0.01 s
    EXPECT_FLOAT_EQ(quad.colour.w(), 0.89f);
    // The fade's clock goes from 0.11 to 1.01 of its 1 second, and the opacity stops at 0 rather
    // than going below.
    for (int i = 0; i < 9; i++) {
        Step(0.1);
    }
    EXPECT_EQ(entity->GetInt(Attr::BaseOpacity), 0);
    EXPECT_FALSE(property.IsIdle());  // the frame past the end ends it
    Step(0.1);
    EXPECT_TRUE(property.IsIdle());
    entity->OnSave();  // still kept: its end is saved
    EXPECT_EQ(entity->GetInt(Attr::BaseOpacity), 0);
}

TEST_F(EQuadPropertyTest, ASaveWritesTheEndOfAFadeStillRunning) {
    Ptr<Game::Entity> entity = Quad("", 255);
    Send(entity, Fade(100.0f, 50.0f, 10.0f));
    Step(0.1);
    entity->OnSave();
    // Half of 255, cut to 127. The running fade is only at 99.5 percent, which would have given
    // 253.
    EXPECT_EQ(entity->GetInt(Attr::BaseOpacity), 127);
}

TEST_F(EQuadPropertyTest, ABlendActionWaitsForTheQuad) {
    Ptr<Game::Entity> entity = Quad("");
    const std::string statement = "Blend time 0.2 tovalue 0 sequence true";
    Ptr<Actions::Action> blend = Actions::CreateAction(statement.c_str());
    blend->SetEntity(entity);
    blend->ParseArgs(Util::CommandLineArgs(statement.c_str()));
    // True means the action is still busy: it has started the fade and now waits for the property
    // to be idle.
    EXPECT_TRUE(blend->Update());
    Step(0.1);
    Step(0.1);
    // The 0.2 seconds are reached, but a fade ends only with a frame after that, so the action
    // still waits.
    EXPECT_TRUE(blend->Update());
    Step(0.1);
    Step(0.1);
    EXPECT_FALSE(blend->Update());
}

using EQuadPropertyDeathTest = EQuadPropertyTest;

TEST_F(EQuadPropertyDeathTest, AColourOfFewerThanFourPartsIsFatal) {
    // Only dots separate the parts, so this colour counts as one. 'key' is the name Quad gives its
    // entity.
    EXPECT_EXIT(Quad("255 0 0 255"), ::testing::ExitedWithCode(3), "Your text color's bad.*entity 'key'");
}

} // namespace
