/*
 * Feeds events straight into a keyboard, without an input server, and reads back its key states
 * and typed text. The tests therefore make the calls a server would: OnAttach first, then
 * OnBeginFrame between frames. Went-down and went-up flags and the collected characters last until
 * the next OnBeginFrame, while a held key carries over unless it was released.
 */
#include "graphics/input/Keyboard.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

Input::InputEvent KeyEvent(Input::InputEvent::Type type, uint32_t keyCode) {
    Input::InputEvent event(type);
    event.SetKeyCode(keyCode);
    return event;
}

struct KeyFlags {
    bool held;
    bool wentDown;
    bool wentUp;
    bool operator==(const KeyFlags& other) const {
        return held == other.held && wentDown == other.wentDown && wentUp == other.wentUp;
    }
};

// Lets a failed comparison print the three flags by name.
std::ostream& operator<<(std::ostream& out, const KeyFlags& f) {
    return out << "{held " << f.held << ", down " << f.wentDown << ", up " << f.wentUp << "}";
}

KeyFlags KeyFlagsOf(const Input::Keyboard& keyboard, int key) {
    return {keyboard.KeyHeld(key), keyboard.KeyWentDown(key), keyboard.KeyWentUp(key)};
}

// Each case: the events of one frame, the flags after them, and the flags
// after the next begin-frame pass.
TEST(KeyboardTest, KeepsTheFrameRule) {
    using E = Input::InputEvent;
    constexpr int kKey = 9;
    struct Case {
        const char* what;
        std::initializer_list<E::Type> events;
        KeyFlags inFrame;
        KeyFlags nextFrame;
    };
    // A key-up only adds the went-up flag; held stays set until the next begin-frame pass, which
    // clears it. Down then up thus reads {true, true, true}, then all false. Focus loss differs:
    // it clears held and went-down at once and leaves only went-up.
    const Case cases[] = {
        {"press and release in one frame", {E::KeyDown, E::KeyUp}, {true, true, true}, {false, false, false}},
        {"auto-repeat", {E::KeyDown, E::KeyDown, E::KeyDown}, {true, true, false}, {true, false, false}},
        // The second down finds the key still held and sets nothing more.
        {"release and press again", {E::KeyDown, E::KeyUp, E::KeyDown}, {true, true, true}, {false, false, false}},
        {"up for a key never down", {E::KeyUp}, {false, false, true}, {false, false, false}},
        {"focus lost while held", {E::KeyDown, E::FocusLost}, {false, false, true}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new keyboard for each case, so no flags leak from one into the next.
        Ptr<Input::Keyboard> keyboard = Input::Keyboard::Create();
        keyboard->OnAttach();
        keyboard->OnBeginFrame();
        for (E::Type type : c.events) {
            keyboard->OnEvent(KeyEvent(type, kKey));
        }
        EXPECT_EQ(KeyFlagsOf(*keyboard, kKey), c.inFrame);
        // Only one key is touched, so the any-key answer must equal that key's own flag.
        EXPECT_EQ(keyboard->AnyKeyWentUp(), c.inFrame.wentUp);
        keyboard->OnBeginFrame();
        EXPECT_EQ(KeyFlagsOf(*keyboard, kKey), c.nextFrame);
    }
}

TEST(KeyboardTest, CharactersCollectInOrderUntilTheNextFrame) {
    Ptr<Input::Keyboard> keyboard = Input::Keyboard::Create();
    keyboard->OnAttach();
    for (char c : {'h', 'i', '!'}) {
        Input::InputEvent event(Input::InputEvent::Character);
        // Going through unsigned char keeps a char above 127 from being sign-extended into a huge
        // character code.
        event.SetCharacter(static_cast<unsigned char>(c));
        keyboard->OnEvent(event);
    }
    EXPECT_STREQ(keyboard->GetCharInput().AsCharPtr(), "hi!");
    keyboard->OnBeginFrame();
    EXPECT_TRUE(keyboard->GetCharInput().IsEmpty());
}

TEST(KeyboardTest, CodesOutsideTheKeysChangeNothingAndReadFalse) {
    Ptr<Input::Keyboard> keyboard = Input::Keyboard::Create();
    keyboard->OnAttach();
    // 136 is the first code past the keys. 0xFFFFFFFF becomes -1 when cast for the queries, so
    // both ends of the range are tested.
    for (uint32_t code : {136u, 137u, 0xFFFFFFFFu}) {
        keyboard->OnEvent(KeyEvent(Input::InputEvent::KeyDown, code));
        keyboard->OnEvent(KeyEvent(Input::InputEvent::KeyUp, code));
        EXPECT_FALSE(keyboard->KeyHeld(static_cast<int>(code)));
        EXPECT_FALSE(keyboard->KeyWentUp(static_cast<int>(code)));
    }
    EXPECT_FALSE(keyboard->AnyKeyWentUp());
    EXPECT_FALSE(keyboard->KeyWentDown(-1));
}

// Another keyboard taking the capture resets this one; its own capture does not.
TEST(KeyboardTest, CaptureBegunByAnotherResets) {
    Ptr<Input::Keyboard> keyboard = Input::Keyboard::Create();
    keyboard->OnAttach();
    keyboard->OnEvent(KeyEvent(Input::InputEvent::KeyDown, 3));
    // Marks the capture as this keyboard's own, so the event that follows must leave key 3 held.
    keyboard->OnObtainCapture();  // no input server: only the flag
    keyboard->OnEvent(Input::InputEvent(Input::InputEvent::KeyboardCaptureBegun));
    EXPECT_TRUE(keyboard->KeyHeld(3));
    keyboard->OnReleaseCapture();
    keyboard->OnEvent(Input::InputEvent(Input::InputEvent::KeyboardCaptureBegun));
    EXPECT_FALSE(keyboard->KeyHeld(3));
    // The reset does not drop the key silently: what was held is reported as gone up.
    EXPECT_TRUE(keyboard->KeyWentUp(3));
}

} // namespace
