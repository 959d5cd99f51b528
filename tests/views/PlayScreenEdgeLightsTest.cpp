#include "views/PartsPanelFixture.h"

#include "graphics/input/InputServer.h"
#include "graphics/input/Mouse.h"
#include "w2d/PeepingManagerBase.h"

#include <string>

namespace {

using namespace PartsPanelTest;

// The play screen's edge lights as the scroll manager sets them, frame by
// frame, over the managers' world; the layers are entities named by their
// widths.
class EdgeLights : public Fixture {
protected:
    EdgeLights() {
        _mice->Open();
        _peeping->OnActivate();
    }
    ~EdgeLights() override {
        _peeping->OnDeactivate();
        _mice->Close();
    }
    void Enter(const char* level, std::initializer_list<const char*> layers) {
        SetLevel(level);
        for (const char* layer : layers) {
            Make("Item", layer);
        }
        _peeping->OnLoad();
    }
    // One frame with the mouse at x; the lights after it as "left/right".
    std::string Frame(float x = 500.0f) {
        Input::Mouse& mouse = *_mice->GetDefaultMouse();
        mouse.OnBeginFrame();
        Input::InputEvent move(Input::InputEvent::MouseMove);
        move.SetPixelPosition(Math::float2(x, 300.0f));
        mouse.OnEvent(move);
        _time->UpdateTime(0.5, ++_frame);
        _peeping->OnFrame();
        return std::string(_screen->IsLeftLightShown() ? "on" : "off") + "/" +
               (_screen->IsRightLightShown() ? "on" : "off");
    }

    Ptr<Input::InputServer> _mice = Input::InputServer::Create();
    Ptr<PeepingManagerBase> _peeping = PeepingManagerBase::Create();
};

// A room as wide as the screen has nothing beyond either edge, wherever the
// offset stands and whatever the mouse does.
TEST_F(EdgeLights, ARoomWithoutAMovingLayerShowsNoLights) {
    for (const auto& layers : {std::initializer_list<const char*>{}, {"1024"}}) {
        SCOPED_TRACE(layers.size());
        Enter("hall", layers);
        _screen->ShowLights(true, true);  // as a closing panel leaves them
        EXPECT_EQ(Frame(), "off/off");
        EXPECT_EQ(Frame(0.0f), "off/off");
        EXPECT_EQ(Frame(1024.0f), "off/off");
    }
}

TEST_F(EdgeLights, AWideRoomLightsTheSidesThatHaveMoreToSee) {
    Enter("garden", {"1024", "2048"});
    EXPECT_EQ(Frame(), "on/on");
    for (int i = 0; i < 10; i++) {
        Frame(0.0f);  // 100 units a frame toward the left border
    }
    EXPECT_FLOAT_EQ(_peeping->GetScrollOffset(), PeepingManagerBase::kScrollLimit);
    EXPECT_EQ(Frame(), "off/on");
    for (int i = 0; i < 20; i++) {
        Frame(1024.0f);
    }
    EXPECT_EQ(Frame(), "on/off");
    _peeping->SetScrollLocked(true);
    EXPECT_EQ(Frame(), "off/off");
}

} // namespace
