/*
 * Checks that an anchor entity accepts four kinds of message but is not shifted by the two that
 * could move it, while a visibility message still reaches its W2DVisible attribute. The single
 * test attaches an item, sends it messages through the fixture and reads its attributes back.
 */
#include "gameplay/AnchorProperty.h"

#include "InteractionWorld.h"

#include <gtest/gtest.h>

namespace {

namespace GF = W2DGraphicsFeature;

class AnchorPropertyTest : public GameplayTest::InteractionWorld {
protected:
    AnchorPropertyTest() : InteractionWorld("W2DGameFeature::AnchorProperty", "") {}
};

TEST_F(AnchorPropertyTest, AnAnchorTakesItsMessagesAndStaysWhereItIs) {
    Ptr<Game::Entity> anchor = Attach("Item", "key");
    const Ptr<Messaging::Dispatcher>& dispatcher = anchor->GetDispatcher();
    EXPECT_TRUE(dispatcher->AcceptsMessage(W2DGameFeature::MoveToAnchor::MessageId));
    EXPECT_TRUE(dispatcher->AcceptsMessage(W2DGameFeature::CanShowHint::MessageId));
    EXPECT_TRUE(dispatcher->AcceptsMessage(GF::CorvaneMoveXY::MessageId));
    EXPECT_TRUE(dispatcher->AcceptsMessage(GF::SetVisibilityMsg::MessageId));
    Ptr<W2DGameFeature::MoveToAnchor> move = W2DGameFeature::MoveToAnchor::Create();
    Send(anchor, move);
    Ptr<GF::CorvaneMoveXY> shift = GF::CorvaneMoveXY::Create();
    shift->dx = 40.0f;
    Send(anchor, shift);
    // The item stands at x 100, so a dx of 40 that took effect would read 140 here.
    EXPECT_EQ(anchor->GetMatrix44(Attr::Transform).row(3), Math::float4(100.0f, 200.0f, 10.0f, 1.0f));

    Ptr<GF::SetVisibilityMsg> hide = GF::SetVisibilityMsg::Create();
    Send(anchor, hide);
    EXPECT_FALSE(anchor->GetBool(Attr::W2DVisible));
    Step();  // its frame callbacks run and do nothing
}

} // namespace
