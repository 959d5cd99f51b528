/*
 * Checks how a text label entity turns its attributes into a W2DText and how messages change it
 * afterwards. Each test attaches a label, sometimes with a container entity it refers to by guid,
 * sends it visibility, shift or blend messages, and reads back two sides: the text object on or
 * off the stage, and the attributes that a save would keep. The two sides can differ on purpose,
 * above all while a container is hidden or cannot be found.
 */
#include "w2d/TextProperty.h"

#include "VisualWorld.h"
#include "managers/TextsManagerBase.h"
#include "w2d/W2DText.h"

#include <gtest/gtest.h>

namespace {

namespace GF = W2DGraphicsFeature;
using W2DGameFeature::TextProperty;

// Texts in "Item" rows; their container is the "HotSpot" row "lamp".
class TextPropertyTest : public W2DTest::VisualWorld {
protected:
    TextPropertyTest() : VisualWorld({"W2DGameFeature::TextProperty"}) {}

    template <class SETUP>
    Ptr<Game::Entity> Label(SETUP setup) {
        return Attach("Item", "key", [&](Game::Entity& entity) {
            entity.SetString(Attr::Colour, "0.0.0.255");
            setup(entity);
        });
    }
    Ptr<Game::Entity> Container(bool visible) {
        return Attach("HotSpot", "lamp", [&](Game::Entity& entity) { entity.SetBool(Attr::W2DVisible, visible); });
    }
    static TextProperty& Text(const Ptr<Game::Entity>& entity) { return Find<TextProperty>(entity); }

    Ptr<TextsManagerBase> _texts = TextsManagerBase::Create();
};

TEST_F(TextPropertyTest, TheTextTakesItsLookFromTheEntity) {
    Util::Guid id;
    id.Generate();
    Ptr<Game::Entity> plain = Label([&](Game::Entity& e) {
        e.SetGuid(Attr::TextGuid, id);
        e.SetFloat(Attr::W2DItemRotation, 12.0f);
    });
    const W2D::W2DText& text = *Text(plain).GetText();
    EXPECT_EQ(text.colour, Math::float4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(text.fontName, Util::String("default"));
    // The guid is freshly generated, so the expected string is whatever the manager answers for
    // it, not a fixed wording.
    EXPECT_EQ(text.text, _texts->GetText(id));
    EXPECT_EQ(text.alignment, 10u);
    EXPECT_FLOAT_EQ(text.rotation, 12.0f);
    EXPECT_EQ(text.position, Math::float4(100.0f, 200.0f, 10.0f, 1.0f));
    EXPECT_EQ(text.size, Math::float4(64.0f, 32.0f, 0.0f, 1.0f));
    EXPECT_EQ(text.GetStage(), Stage());

    Send(plain, Visibility(false));
    // Hiding detaches the text but does not destroy it, which is why the reference taken above can
    // still be read.
    EXPECT_FALSE(text.IsAttached());
    EXPECT_FALSE(plain->GetBool(Attr::W2DVisible));
    _entityManager->RemoveEntity(plain);

    Ptr<Game::Entity> fonted = Label([](Game::Entity& e) { e.SetString(Attr::Font, "plaque"); });
    EXPECT_EQ(Text(fonted).GetText()->fontName, Util::String("plaque"));
}

TEST_F(TextPropertyTest, AHiddenContainerKeepsItsTextOffTheStage) {
    Ptr<Game::Entity> box = Container(false);
    Ptr<Game::Entity> label = Label([&](Game::Entity& e) { e.SetGuid(Attr::Container, box->GetGuid(Attr::Guid)); });
    EXPECT_EQ(StageSize(), 0);
    EXPECT_FALSE(Text(label).IsShown());
    EXPECT_TRUE(label->GetBool(Attr::W2DVisible));  // left for the container to restore

    Send(label, Visibility(true));  // not while the container is hidden
    EXPECT_EQ(StageSize(), 0);
    // The box gets no message, just a new attribute value; after that, the same request that
    // failed above puts the label on the stage.
    box->SetBool(Attr::W2DVisible, true);
    Send(label, Visibility(true));
    EXPECT_EQ(StageSize(), 1);
}

TEST_F(TextPropertyTest, AMissingContainerLeavesTheTextShownButOffTheStage) {
    Util::Guid nobody;
    nobody.Generate();
    Ptr<Game::Entity> label = Label([&](Game::Entity& e) { e.SetGuid(Attr::Container, nobody); });
    EXPECT_EQ(StageSize(), 0);
    EXPECT_TRUE(Text(label).IsShown());
    Send(label, Visibility(false));
    // The request reaches the attribute but not the shown state, so the two disagree from here on.
    EXPECT_TRUE(Text(label).IsShown());
    EXPECT_FALSE(label->GetBool(Attr::W2DVisible));
    _entityManager->RemoveEntity(label);  // removes nothing
    EXPECT_EQ(StageSize(), 0);
}

// The shifts a scrolled layer's container passes on: the label keeps to its
// place on the layer, also while hidden, and its saved "Transform" with it.
TEST_F(TextPropertyTest, AParallaxShiftMovesTheTextWhereverItIs) {
    // The scale of 2 is there for the last check: a shift that rebuilt the matrix from the
    // position alone would lose it.
    Ptr<Game::Entity> label = Label([](Game::Entity& e) {
        e.SetMatrix44(Attr::Transform, Math::matrix44::multiply(Math::matrix44::scaling(2.0f, 2.0f, 1.0f),
                                                                Math::matrix44::translation(100.0f, 200.0f, 10.0f)));
    });
    W2D::W2DText& text = *Text(label).GetText();
    // Cleared so that the check after the shift proves the shift itself set the flag.
    text.changed = false;  // as after a render
    auto shift = [&](float dx, float dy) {
        Ptr<GF::CorvaneMoveXY> move = GF::CorvaneMoveXY::Create();
        move->dx = dx;
        move->dy = dy;
        Send(label, move);
    };
    // 100 - 30.5 = 69.5 and 200 + 4 = 204; depth stays 10.
    shift(-30.5f, 4.0f);
    EXPECT_EQ(text.position, Math::float4(69.5f, 204.0f, 10.0f, 1.0f));
    EXPECT_TRUE(text.changed);
    Send(label, Visibility(false));
    // Sent while the text is off the stage. If it were dropped, the text would come back at 69.5
    // instead of 69.5 - 20 = 49.5.
    shift(-20.0f, 0.0f);
    Send(label, Visibility(true));
    EXPECT_TRUE(text.IsAttached());
    EXPECT_EQ(text.position, Math::float4(49.5f, 204.0f, 10.0f, 1.0f));
    const Math::matrix44 saved = label->GetMatrix44(Attr::Transform);
    EXPECT_EQ(saved.row(3), Math::float4(49.5f, 204.0f, 10.0f, 1.0f));
    EXPECT_FLOAT_EQ(saved.at(0, 0), 2.0f);  // only the place changes
}

TEST_F(TextPropertyTest, ABlendIsKeptForTheSaveOnly) {
    Ptr<Game::Entity> label = Label([](Game::Entity&) {});
    Ptr<GF::Blend> blend = GF::Blend::Create();
    blend->toValue = 40.0f;
    blend->duration = 1.0f;
    Send(label, blend);
    // Idle although a blend of one second was just sent: nothing is left to run, so the colour is
    // still opaque after half of it.
    EXPECT_TRUE(Text(label).IsIdle());
    Step(0.5);
    EXPECT_EQ(Text(label).GetText()->colour, Math::float4(0.0f, 0.0f, 0.0f, 1.0f));
    label->OnSave();
    // The save holds the blend's target, not a half-way value: 40 percent of 255 is 102.
    EXPECT_EQ(label->GetInt(Attr::BaseOpacity), 102);
}

} // namespace
