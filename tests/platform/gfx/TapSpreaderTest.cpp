/*
 * Checks that a mouse press and its release do not leave a TapSpreader in the same pump: the
 * release, and what comes after it, is held for the next one. Pumps runs a whole input through one
 * spreader and flattens what comes out into text, so a case is a single string compare. Each pump
 * begins with BeginPump, which hands out what was held, before Add takes new input; that keeps the
 * order of arrival.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx/TapSpreader.h"

using namespace Platform::Gfx;

namespace {

// What each pump hands out, one message name per entry and "|" between pumps;
// pumps go on after the input ends until nothing is held.
std::string Pumps(const std::vector<std::vector<uint32_t>>& input) {
    TapSpreader taps;
    std::string result;
    // At most four pumps are run past the input, so a spreader that never lets go ends in a wrong
    // string instead of an endless loop. The double click needs two of them.
    for (size_t pump = 0; pump < input.size() + 4; pump++) {
        if (pump >= input.size() && !taps.IsHolding()) {
            break;
        }
        std::vector<Message> out;
        taps.BeginPump(out);
        if (pump < input.size()) {
            for (uint32_t message : input[pump]) {
                taps.Add({nullptr, message, 0, 0, 0}, out);
            }
        }
        if (pump > 0) {
            result += "|";
        }
        for (const Message& m : out) {
            char text[8];
            std::snprintf(text, sizeof(text), "%X ", m.message);
            result += text;
        }
    }
    return result;
}

} // namespace

TEST(TapSpreaderTest, ReleaseOfAPressInTheSamePumpWaitsForTheNext) {
    struct Case {
        const char* what;
        std::vector<std::vector<uint32_t>> input;
        const char* expected;
    };
    const Case cases[] = {
        {"tap", {{Msg::LButtonDown, Msg::LButtonUp}}, "201 |202 "},
        {"held press", {{Msg::LButtonDown}, {}, {Msg::LButtonUp}}, "201 ||202 "},
        {"what follows the release waits with it", {{Msg::MouseMove, Msg::LButtonDown, Msg::LButtonUp, Msg::MouseMove, Msg::KeyDown}},
         "200 201 |202 200 100 "},
        {"the next pump's input comes after the held", {{Msg::LButtonDown, Msg::LButtonUp}, {Msg::KeyDown}}, "201 |202 100 "},
        {"double click in one pump",
         {{Msg::LButtonDown, Msg::LButtonUp, Msg::LButtonDoubleClick, Msg::LButtonUp}},
         "201 |202 203 |202 "},
        {"another button's release passes", {{Msg::LButtonDown, Msg::RButtonUp, Msg::MButtonDown}}, "201 205 207 "},
        {"right and middle taps", {{Msg::RButtonDown, Msg::RButtonUp}, {Msg::MButtonDown, Msg::MButtonUp}}, "204 |205 207 |208 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Pumps(c.input), c.expected);
    }
}

TEST(TapSpreaderTest, ForgetsWhatIsHeldForAWindowThatIsGone) {
    TapSpreader taps;
    std::vector<Message> out;
    WindowHandle gone = reinterpret_cast<WindowHandle>(0x10);
    taps.BeginPump(out);
    taps.Add({gone, Msg::LButtonDown, 0, 0, 0}, out);
    taps.Add({gone, Msg::LButtonUp, 0, 0, 0}, out);
    ASSERT_TRUE(taps.IsHolding());
    taps.Forget(gone);
    // The press went out in the first pump; left in out, it would hide whether the second pump
    // handed out the release.
    out.clear();
    taps.BeginPump(out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(taps.IsHolding());
}
