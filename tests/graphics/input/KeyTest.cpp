/*
 * Checks the two-way mapping between key names and key codes: sample names against fixed codes, a
 * round trip over every code, and texts that must be refused.
 */
#include "graphics/input/Key.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyTest, NamesResolveToTheirCodes) {
    struct Case { const char* name; int code; };
    const Case cases[] = {
        {"Back", 0}, {"Escape", 9}, {"Space", 14}, {"F1", 50}, {"LaunchApp2", 99},
        {"Key0", 100}, {"A", 110}, {"Z", 135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Input::Key::FromString(c.name), c.code);
    }
}

TEST(KeyTest, EveryNameFindsItsOwnCode) {
    for (int code = 0; code < Input::Key::kNumKeys; code++) {
        ASSERT_NE(Input::Key::ToString(code), nullptr) << code;
        EXPECT_EQ(Input::Key::FromString(Input::Key::ToString(code)), code) << Input::Key::ToString(code);
    }
    // Z is 135, the last code, so 136 is the first one past the end; -1 tests the lower side.
    for (int code : {-1, 136, 137}) {
        EXPECT_EQ(Input::Key::ToString(code), nullptr) << code;
    }
}

TEST(KeyTest, TextsThatAreNoKeyNameGiveNoKey) {
    // Scripts index the key states with the answer: it must never be a key code.
    const char* const texts[] = {"escape", "ESCAPE", "Escape ", " Escape", "", "AnyKey", "\xe9", "Esc\xc3\xa4pe",
                                 "Key10", "a", "z", "f1", "\xff\xff", "ZZ", "0"};
    // Matching is exact: case, stray spaces and non-ASCII bytes each make a text fail, as does a
    // near miss such as "Key10".
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Input::Key::FromString(text), Input::Key::kInvalidKey);
    }
}

} // namespace
