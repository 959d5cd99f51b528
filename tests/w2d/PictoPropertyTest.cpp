/*
 * Checks that a picto entity stores a visibility request in Attr::W2DVisible and passes it on to
 * the interface manager, whose override here records the requests in order.
 */
#include "w2d/PictoProperty.h"

#include "VisualWorld.h"
#include "views/InterfaceManagerBase.h"

#include <gtest/gtest.h>

namespace {

namespace GF = W2DGraphicsFeature;

// Lists the visibility requests the screens would receive.
class RecordingInterfaceManager : public InterfaceManagerBase {
public:
    // The base handler is not called, so a forwarded request ends here. Just the visible flag is
    // kept: the faded request below counts as a plain false.
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(GF::SetVisibilityMsg::MessageId)) {
            requests.push_back(message.Cast<GF::SetVisibilityMsg>()->visible);
        }
    }
    std::vector<bool> requests;
};

class PictoPropertyTest : public W2DTest::VisualWorld {
protected:
    PictoPropertyTest() : VisualWorld({"W2DGameFeature::PictoProperty"}) {}

    Ptr<RecordingInterfaceManager> _interface = new RecordingInterfaceManager();
};

TEST_F(PictoPropertyTest, EveryVisibilityRequestReachesTheScreens) {
    Ptr<Game::Entity> picto = Attach("Item", "key", [](Game::Entity&) {});
    // The picto puts nothing on the stage; its effect shows in the attribute and the recorded
    // list.
    EXPECT_EQ(StageSize(), 0);
    Ptr<GF::SetVisibilityMsg> faded = Visibility(false);
    faded->faded = true;
    Send(picto, faded);
    EXPECT_FALSE(picto->GetBool(Attr::W2DVisible));
    Send(picto, Visibility(true));
    Send(picto, Visibility(true));  // unchanged, still forwarded
    EXPECT_TRUE(picto->GetBool(Attr::W2DVisible));
    EXPECT_EQ(_interface->requests, (std::vector<bool>{false, true, true}));

    // A blend reaches the property through the dispatcher and changes nothing.
    EXPECT_TRUE(Find<W2DGameFeature::PictoProperty>(picto).AcceptsMessage(GF::Blend::MessageId));
    // The count stays at the three visibility requests, so the blend was not forwarded as one.
    Send(picto, GF::Blend::Create());
    EXPECT_EQ(_interface->requests.size(), 3u);
}

} // namespace
