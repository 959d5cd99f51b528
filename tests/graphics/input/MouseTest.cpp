/*
 * Feeds events straight into a mouse and checks its buttons, wheel, position, focus and capture
 * handling. No input server runs, so each test calls OnAttach and, where frames matter,
 * OnBeginFrame itself. That pass clears the one-frame flags for buttons and wheel, and ends the
 * held state of a button released in the frame before. The focus flag outlives it, changing only
 * with later events. Resets come in two strengths: focus changes and Reset also forget the pointer
 * position, while another mouse's capture only lets the buttons go.
 */
#include "graphics/input/Mouse.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

namespace {

// Also used for moves and for events without a button; the button number then just fills the
// field.
Input::InputEvent ButtonEvent(Input::InputEvent::Type type, uint32_t button, float x, float y) {
    Input::InputEvent event(type);
    event.SetMouseButton(button);
    event.SetPixelPosition(Math::float2(x, y));
    return event;
}

TEST(MouseTest, FocusLossAndMinimiseSetTheFlagUntilFocusReturns) {
    Ptr<Input::Mouse> mouse = Input::Mouse::Create();
    mouse->OnAttach();
    EXPECT_FALSE(mouse->IsFocusLost());
    EXPECT_TRUE(mouse->IsCursorInClientArea());
    mouse->OnEvent(ButtonEvent(Input::InputEvent::MouseButtonDown, 0, 10.0f, 20.0f));
    mouse->OnEvent(Input::InputEvent(Input::InputEvent::FocusLost));
    EXPECT_TRUE(mouse->IsFocusLost());
    // The held button is let go in this frame.
    EXPECT_FALSE(mouse->ButtonHeld(0));
    // The release is reported although no button-up event arrived, so code waiting for one is not
    // left hanging.
    EXPECT_TRUE(mouse->ButtonWentUp(0));
    mouse->OnBeginFrame();
    // Unlike the button flags, this one is a lasting state: a new frame does not clear it.
    EXPECT_TRUE(mouse->IsFocusLost());
    mouse->OnEvent(Input::InputEvent(Input::InputEvent::FocusGained));
    EXPECT_FALSE(mouse->IsFocusLost());
}

TEST(MouseTest, ButtonsFollowTheFrameRuleAndCarryThePosition) {
    Ptr<Input::Mouse> mouse = Input::Mouse::Create();
    mouse->OnAttach();
    mouse->OnEvent(ButtonEvent(Input::InputEvent::MouseButtonDown, 0, 100.0f, 200.0f));
    EXPECT_TRUE(mouse->ButtonWentDown(0));
    EXPECT_TRUE(mouse->ButtonHeld(0));
    mouse->OnBeginFrame();
    mouse->OnEvent(ButtonEvent(Input::InputEvent::MouseButtonUp, 0, 512.0f, 384.0f));
    EXPECT_TRUE(mouse->ButtonWentUp(0));
    // Held is still true in the frame of the release and falls only with the next begin-frame
    // pass, so held and went-up can both be true.
    EXPECT_TRUE(mouse->ButtonHeld(0));
    EXPECT_EQ(mouse->GetPixelPosition().x(), 512.0f);
    // A y of 384 reads as 0.5, so the position is measured against a height of 768 even though
    // this test opens no display.
    EXPECT_EQ(mouse->GetNormalizedPosition().y(), 0.5f);
    mouse->OnBeginFrame();
    EXPECT_FALSE(mouse->ButtonHeld(0));
    EXPECT_FALSE(mouse->ButtonWentUp(0));
}

TEST(MouseTest, ButtonsOutsideTheThreeChangeNothing) {
    Ptr<Input::Mouse> mouse = Input::Mouse::Create();
    mouse->OnAttach();
    for (uint32_t button : {3u, 4u, 0xFFFFFFFFu}) {
        mouse->OnEvent(ButtonEvent(Input::InputEvent::MouseButtonDown, button, 5.0f, 5.0f));
        // 0xFFFFFFFF turns into -1 here, so the query must cope with negative numbers as well as
        // with those past the last button.
        EXPECT_FALSE(mouse->ButtonHeld(static_cast<int>(button)));
    }
    for (int button = 0; button < Base::MouseBase::kNumButtons; button++) {
        EXPECT_FALSE(mouse->ButtonWentDown(button));
    }
    // An event with an unknown button is ignored as a whole: its position of 5 is not taken over
    // either.
    EXPECT_EQ(mouse->GetPixelPosition().x(), 0.0f);
}

struct ButtonFlags {
    bool held;
    bool wentDown;
    bool wentUp;
    bool doubleClicked;
    bool operator==(const ButtonFlags& o) const {
        return held == o.held && wentDown == o.wentDown && wentUp == o.wentUp && doubleClicked == o.doubleClicked;
    }
};

// Lets a failed comparison print the four flags by name.
std::ostream& operator<<(std::ostream& out, const ButtonFlags& f) {
    return out << "{held " << f.held << ", down " << f.wentDown << ", up " << f.wentUp << ", double " << f.doubleClicked
               << "}";
}

ButtonFlags ButtonFlagsOf(const Input::Mouse& mouse, int button) {
    return {mouse.ButtonHeld(button), mouse.ButtonWentDown(button), mouse.ButtonWentUp(button),
            mouse.ButtonDoubleClicked(button)};
}

// Each case: the left button's events frame by frame, and its flags at the
// end of each frame.
TEST(MouseTest, ButtonFramesFollowTheRule) {
    using E = Input::InputEvent;
    // Both vectors need the same length, because the loop uses the frame number to index the
    // expected flags.
    struct Case {
        const char* what;
        std::vector<std::vector<E::Type>> frames;
        std::vector<ButtonFlags> after;
    };
    // In the double-click case the second frame reads {false, false, true, true}: the double click
    // sets neither held nor went-down, and the up that follows is still reported. With focus lost,
    // held falls in the same frame, whereas an ordinary button-up leaves it set until the next
    // one.
    const Case cases[] = {
        {"click in one frame", {{E::MouseButtonDown, E::MouseButtonUp}, {}},
         {{true, true, true, false}, {false, false, false, false}}},
        // The window's double click: down, up, double, up. The double click sets no held.
        {"double click over two frames", {{E::MouseButtonDown, E::MouseButtonUp}, {E::MouseButtonDoubleClick, E::MouseButtonUp}, {}},
         {{true, true, true, false}, {false, false, true, true}, {false, false, false, false}}},
        {"focus lost while held", {{E::MouseButtonDown}, {E::FocusLost}, {}},
         {{true, true, false, false}, {false, false, true, false}, {false, false, false, false}}},
        {"held over frames", {{E::MouseButtonDown}, {}, {E::MouseButtonUp}},
         {{true, true, false, false}, {true, false, false, false}, {true, false, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ptr<Input::Mouse> mouse = Input::Mouse::Create();
        mouse->OnAttach();
        for (size_t f = 0; f < c.frames.size(); f++) {
            // Runs before the frame's events, so the flags checked below are those the events of
            // this frame left behind.
            mouse->OnBeginFrame();
            for (E::Type type : c.frames[f]) {
                mouse->OnEvent(ButtonEvent(type, 0, 1.0f, 2.0f));
            }
            EXPECT_EQ(ButtonFlagsOf(*mouse, 0), c.after[f]) << "frame " << f;
        }
    }
}

TEST(MouseTest, WheelFlagsTogetherForOneFrame) {
    Ptr<Input::Mouse> mouse = Input::Mouse::Create();
    mouse->OnAttach();
    mouse->OnEvent(Input::InputEvent(Input::InputEvent::MouseWheelForward));
    mouse->OnEvent(Input::InputEvent(Input::InputEvent::MouseWheelBackward));
    // Opposite wheel steps in one frame do not cancel out; each has its own flag.
    EXPECT_TRUE(mouse->WheelForward());
    EXPECT_TRUE(mouse->WheelBackward());
    mouse->OnBeginFrame();
    EXPECT_FALSE(mouse->WheelForward());
    EXPECT_FALSE(mouse->WheelBackward());
}

TEST(MouseTest, CursorAreaAndPauseFlags) {
    Ptr<Input::Mouse> mouse = Input::Mouse::Create();
    mouse->OnAttach();
    Input::InputEvent away(Input::InputEvent::CursorAreaChanged);
    away.SetCursorInsideClient(false);
    mouse->OnEvent(away);
    EXPECT_FALSE(mouse->IsCursorInClientArea());
    Input::InputEvent move(Input::InputEvent::MouseMove);
    move.SetPixelPosition(Math::float2(-20.0f, 900.0f));  // a captured drag outside: unclamped
    mouse->OnEvent(move);
    // The move itself brings the cursor back into the client area, whatever its coordinates: (-20,
    // 900) counts too.
    EXPECT_TRUE(mouse->IsCursorInClientArea());
    EXPECT_EQ(mouse->GetPixelPosition(), Math::float2(-20.0f, 900.0f));
    // A reset keeps the cursor area but forgets the position.
    mouse->OnEvent(Input::InputEvent(Input::InputEvent::Reset));
    EXPECT_EQ(mouse->GetPixelPosition(), Math::float2(0.0f, 0.0f));
    EXPECT_FALSE(mouse->IsPaused());
    mouse->SetPaused(true);
    EXPECT_TRUE(mouse->IsPaused());
}

// The position counts as the pointer's once an event has brought one; a reset
// puts it at (0, 0), which is not where the pointer is.
TEST(MouseTest, APositionIsThePointersUntilAReset) {
    Ptr<Input::Mouse> mouse = Input::Mouse::Create();
    mouse->OnAttach();
    // The position reads (0, 0) at this point as well, so only this flag tells an unknown position
    // from a pointer really at the corner.
    EXPECT_FALSE(mouse->HasPointerPosition());
    for (Input::InputEvent::Type reset :
         {Input::InputEvent::FocusLost, Input::InputEvent::FocusGained, Input::InputEvent::Reset}) {
        // All nine pairs run on one mouse, each starting from the reset before it. The rounds
        // after FocusLost also show that a position is accepted again before the focus has
        // returned.
        for (Input::InputEvent::Type given :
             {Input::InputEvent::MouseMove, Input::InputEvent::MouseButtonDown, Input::InputEvent::MouseButtonUp}) {
            mouse->OnEvent(ButtonEvent(given, 0, 300.0f, 200.0f));
            EXPECT_TRUE(mouse->HasPointerPosition());
            mouse->OnEvent(Input::InputEvent(reset));
            EXPECT_FALSE(mouse->HasPointerPosition());
            EXPECT_EQ(mouse->GetPixelPosition(), Math::float2(0.0f, 0.0f));
        }
    }
    // Another's capture lets the buttons go but leaves the pointer where it is.
    mouse->OnEvent(ButtonEvent(Input::InputEvent::MouseMove, 0, 300.0f, 200.0f));
    // This mouse never obtained the capture, so the event counts as another's.
    mouse->OnEvent(Input::InputEvent(Input::InputEvent::MouseCaptureBegun));
    EXPECT_TRUE(mouse->HasPointerPosition());
}

// Another mouse taking the capture resets this one; its own capture does not.
TEST(MouseTest, CaptureBegunByAnotherResets) {
    Ptr<Input::Mouse> mouse = Input::Mouse::Create();
    mouse->OnAttach();
    mouse->OnEvent(ButtonEvent(Input::InputEvent::MouseButtonDown, 2, 1.0f, 1.0f));
    // With its own capture flag set, the mouse ignores the capture event and button 2 stays held.
    // Once released, the same event resets it.
    mouse->OnObtainCapture();  // no input server: only the flag
    mouse->OnEvent(Input::InputEvent(Input::InputEvent::MouseCaptureBegun));
    EXPECT_TRUE(mouse->ButtonHeld(2));
    mouse->OnReleaseCapture();
    mouse->OnEvent(Input::InputEvent(Input::InputEvent::MouseCaptureBegun));
    EXPECT_FALSE(mouse->ButtonHeld(2));
    EXPECT_TRUE(mouse->ButtonWentUp(2));
    // The pointer itself has not moved.
    EXPECT_EQ(mouse->GetPixelPosition(), Math::float2(1.0f, 1.0f));
}

} // namespace
