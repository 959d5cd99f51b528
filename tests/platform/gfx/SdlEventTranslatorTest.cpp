/*
 * Feeds hand-built SDL events to an SdlEventTranslator and checks the Win32-style messages it
 * appends to a vector. Small builders fill in events for window 7, the one id the test's lookup
 * accepts. A table test renders the messages of each case as hex text and compares that with the
 * expected string. The tests after it look at what the text leaves out: the packed lParam, the key
 * state and the result of Translate. Events given to one translator share its state, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/sdl/SdlEventTranslator.h"

using namespace Platform::Gfx;

namespace {

// Only compared, never dereferenced. Its value shows up in the table as the wParam of the
// set-cursor messages, "20 1000".
WindowHandle kWindow = reinterpret_cast<WindowHandle>(0x1000);

SdlEventTranslator MakeTranslator() {
    // The translator asks this for the window behind an SDL id; false means the id is not one of
    // ours. The client size decides the hit test of a move, and the table's 203 is expected of a
    // window with doubleClicks set.
    return SdlEventTranslator([](uint32_t id, SdlEventTranslator::Target& target) {
        if (id != 7) return false;
        target.window = kWindow;
        target.doubleClicks = true;
        target.clientWidth = 1024;
        target.clientHeight = 768;
        return true;
    });
}

// The modifiers are only what the caller passes: an earlier Alt key-down does not add KMOD_LALT to
// later events, so a case has to name it itself.
SDL_Event Key(uint32_t type, SDL_Keycode key, uint16_t mod = 0, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = 7;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = 7;
    // The event starts zeroed and the copy stops a byte short of the buffer, so the text stays
    // null-terminated; a longer string would be cut.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}

// The clicks count is SDL's own: 1 for a single press, 2 for the second press of a double click.
SDL_Event Button(uint32_t type, uint8_t button, uint8_t clicks, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = 7;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = 7;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event WindowEvent(uint8_t which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = 7;
    e.window.event = which;
    return e;
}

SDL_Event Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = 7;
    // Positive is away from the user. The table expects 120 per notch in the high word of wParam:
    // -2 gives -240, which is FF10 in 16 bits, hence FF100000.
    e.wheel.y = y;
    return e;
}

// "message wParam" of each message, in hex, the way the table reads.
std::string Describe(const std::vector<Message>& messages) {
    std::string out;
    char text[64];
    for (const Message& m : messages) {
        // The separator is left out while nothing is written yet, so no messages at all give an
        // empty string, as the unknown-key case expects.
        std::snprintf(text, sizeof(text), "%s%X %X", out.empty() ? "" : ", ", m.message, static_cast<unsigned>(m.wParam));
        out += text;
    }
    return out;
}

} // namespace

TEST(SdlEventTranslatorTest, TranslatesEventsAsWin32Does) {
    struct Case { const char* what; std::vector<SDL_Event> events; const char* expected; };
    // The numbers are Win32's: 100 and 101 are key down and up, 104 and 105 their system forms,
    // 102 a character. Characters are expected in Windows-1252: the euro sign's three UTF-8 bytes
    // become 80, and a character that code page lacks becomes 3F, a question mark.
    const Case cases[] = {
        {"letter key: down, up", {Key(SDL_KEYDOWN, SDLK_a), Key(SDL_KEYUP, SDLK_a)}, "100 41, 101 41"},
        {"text arrives as characters", {Text("a")}, "102 61"},
        {"shift comes as the generic code", {Key(SDL_KEYDOWN, SDLK_RSHIFT)}, "100 10"},
        {"control comes as the generic code", {Key(SDL_KEYDOWN, SDLK_LCTRL)}, "100 11"},
        {"auto-repeat key-downs are delivered", {Key(SDL_KEYDOWN, SDLK_LEFT), Key(SDL_KEYDOWN, SDLK_LEFT, 0, 1)}, "100 25, 100 25"},
        {"alt alone is a system key", {Key(SDL_KEYDOWN, SDLK_LALT), Key(SDL_KEYUP, SDLK_LALT)}, "104 12, 105 12"},
        {"keys with alt are system keys", {Key(SDL_KEYDOWN, SDLK_x, KMOD_LALT)}, "104 58"},
        {"alt+enter is a system key-down", {Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)}, "104 D"},
        // The enter of Alt+Enter switches the window: its release is no key-up
        // for the game, whichever key the hand lets go first.
        {"alt+enter, alt let go first",
         {Key(SDL_KEYDOWN, SDLK_LALT), Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), Key(SDL_KEYUP, SDLK_LALT),
          Key(SDL_KEYUP, SDLK_RETURN)},
         "104 12, 104 D, 105 12, 105 D"},
        {"alt+enter, enter let go first",
         {Key(SDL_KEYDOWN, SDLK_LALT), Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), Key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT),
          Key(SDL_KEYUP, SDLK_LALT, KMOD_LALT)},
         "104 12, 104 D, 105 D, 105 12"},
        {"enter after alt+enter is plain again",
         {Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), Key(SDL_KEYUP, SDLK_RETURN), Key(SDL_KEYDOWN, SDLK_RETURN),
          Key(SDL_KEYUP, SDLK_RETURN)},
         "104 D, 105 D, 100 D, 102 D, 101 D"},
        {"F10 is a system key", {Key(SDL_KEYDOWN, SDLK_F10), Key(SDL_KEYUP, SDLK_F10)}, "104 79, 105 79"},
        {"F1", {Key(SDL_KEYDOWN, SDLK_F1)}, "100 70"},
        {"numeric pad", {Key(SDL_KEYDOWN, SDLK_KP_0), Key(SDL_KEYDOWN, SDLK_KP_9), Key(SDL_KEYDOWN, SDLK_KP_MINUS)}, "100 60, 100 69, 100 6D"},
        {"backspace gives its character", {Key(SDL_KEYDOWN, SDLK_BACKSPACE)}, "100 8, 102 8"},
        {"tab gives its character", {Key(SDL_KEYDOWN, SDLK_TAB)}, "100 9, 102 9"},
        {"enter gives its character", {Key(SDL_KEYDOWN, SDLK_RETURN)}, "100 D, 102 D"},
        {"escape gives its character", {Key(SDL_KEYDOWN, SDLK_ESCAPE)}, "100 1B, 102 1B"},
        {"ctrl+a gives 1", {Key(SDL_KEYDOWN, SDLK_a, KMOD_LCTRL)}, "100 41, 102 1"},
        {"ctrl+z gives 26", {Key(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL)}, "100 5A, 102 1A"},
        {"text with alt held is dropped", {Key(SDL_KEYDOWN, SDLK_LALT), Text("q")}, "104 12"},
        {"latin-1 in one byte", {Text("\xC3\xA9")}, "102 E9"},
        {"euro sign in Windows-1252", {Text("\xE2\x82\xAC")}, "102 80"},
        {"outside Windows-1252", {Text("\xE2\x98\x83")}, "102 3F"},
        {"two characters, two messages", {Text("ok")}, "102 6F, 102 6B"},
        {"unknown key makes nothing", {Key(SDL_KEYDOWN, SDLK_AUDIOPLAY)}, ""},
        {"set-cursor before each move", {Motion(10, 20)}, "20 1000, 200 0"},
        {"double click: down, up, double, up",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 5, 5), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 5, 5),
          Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 5, 5), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 5, 5)},
         "201 1, 202 0, 203 1, 202 0"},
        {"right and middle buttons", {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 0, 0), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 0, 0)},
         "204 2, 208 2"},
        {"wheel forward", {Wheel(1)}, "20A 780000"},
        {"wheel backward", {Wheel(-2)}, "20A FF100000"},
        {"focus gained and lost", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, "7 0, 8 0"},
        {"mouse leaves: set-cursor outside", {WindowEvent(SDL_WINDOWEVENT_LEAVE)}, "20 1000"},
        {"close", {WindowEvent(SDL_WINDOWEVENT_CLOSE)}, "10 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new translator for each case, since held keys are remembered: the case that drops text
        // ends with Alt still down, and the Latin-1 text after it would be dropped too.
        SdlEventTranslator translator = MakeTranslator();
        std::vector<Message> out;
        for (const SDL_Event& e : c.events) {
            translator.Translate(e, out);
        }
        // Not an ASSERT, so one failing case does not keep the rest from running.
        EXPECT_EQ(Describe(out), c.expected);
        for (const Message& m : out) {
            EXPECT_EQ(m.window, kWindow);
        }
    }
}

TEST(SdlEventTranslatorTest, PositionsAndHitTests) {
    SdlEventTranslator translator = MakeTranslator();
    std::vector<Message> out;
    // Each move makes two messages, set-cursor and then the move: out[0] and out[1] belong to this
    // one, out[2] and out[3] to the next.
    translator.Translate(Motion(100, 200), out);
    translator.Translate(Motion(-5, 900), out);  // a captured drag outside the client area
    // Stops the test here if a message is missing, as the indexing below would run past the end.
    ASSERT_EQ(out.size(), 4u);
    // A set-cursor message packs the hit test in the low word and the message that caused it in
    // the high word.
    EXPECT_EQ(LowWordSigned(out[0].lParam), HitTest::Client);
    EXPECT_EQ(HighWordSigned(out[0].lParam), static_cast<int16_t>(Msg::MouseMove));
    EXPECT_EQ(LowWordSigned(out[1].lParam), 100);
    EXPECT_EQ(HighWordSigned(out[1].lParam), 200);
    EXPECT_EQ(LowWordSigned(out[2].lParam), HitTest::Nowhere);
    // Needs the signed reading: -5 is stored as FFFB, which would read as 65531 unsigned.
    EXPECT_EQ(LowWordSigned(out[3].lParam), -5);
    EXPECT_EQ(HighWordSigned(out[3].lParam), 900);
}

TEST(SdlEventTranslatorTest, KeyMessagesCarryWin32Flags) {
    SdlEventTranslator translator = MakeTranslator();
    std::vector<Message> out;
    translator.Translate(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), out);
    // No key-down of this key came before, so the repeat bit checked below can only come from the
    // event's own repeat field.
    translator.Translate(Key(SDL_KEYDOWN, SDLK_b, 0, 1), out);
    translator.Translate(Key(SDL_KEYUP, SDLK_b), out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].keyState, KeyState::Alt);
    EXPECT_NE(out[0].lParam & (1 << 29), 0);  // Alt context
    EXPECT_NE(out[1].lParam & (1 << 30), 0);  // repeat: the key was down before
    // Bit 31 is the sign bit of a 32-bit value, so the test is made on unsigned values.
    EXPECT_NE(static_cast<uint32_t>(out[2].lParam) & (1u << 31), 0u);  // released
}

TEST(SdlEventTranslatorTest, IgnoresOtherWindowsAndStateEvents) {
    SdlEventTranslator translator = MakeTranslator();
    std::vector<Message> out;
    SDL_Event other = Key(SDL_KEYDOWN, SDLK_a);
    // An id the lookup refuses.
    other.key.windowID = 8;
    EXPECT_FALSE(translator.Translate(other, out));
    // This one is for the known window, yet a size change makes no message either.
    EXPECT_FALSE(translator.Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), out));
    EXPECT_TRUE(out.empty());
}
