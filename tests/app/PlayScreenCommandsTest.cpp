/*
 * Checks how play screen script lines are read into a subject and a value, and what running them
 * answers when there is no play screen. Parse does the first step without needing a screen; Run
 * takes the pair that Parse gives.
 */
#include "app/PlayScreenCommands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlayScreenCommandsTest, ReadsItsLinesAndLeavesOthers) {
    struct Case {
        const char* command;
        const char* rest;
        bool read;
        const char* what;
        const char* value;
    };
    // The subject keeps the word "expect", which tells the check "expect recharge" from the action
    // "recharge". For "remaining" the item and its count travel together as the value, "Candle 0",
    // and the count must be a number. Topics have their own words: "lights left" is read, while
    // "lights on" is not.
    const Case cases[] = {
        {"expect", "playscreen kind Quest", true, "expect kind", "Quest"},
        {"expect", "playscreen kind none", true, "expect kind", "none"},
        {"expect", "playscreen panelbuttons raised", true, "expect panelbuttons", "raised"},
        {"expect", "playscreen recharge off", true, "expect recharge", "off"},
        {"expect", "playscreen ready on", true, "expect ready", "on"},
        {"expect", "playscreen hint disabled", true, "expect hint", "disabled"},
        {"expect", "playscreen lights left", true, "expect lights", "left"},
        {"expect", "playscreen lights on", false, "", ""},
        {"playscreen", "inventory Parts on", true, "inventory Parts", "on"},
        {"playscreen", "recharge", true, "recharge", ""},
        {"expect", "playscreen remaining Candle 0", true, "expect remaining", "Candle 0"},
        {"expect", "playscreen remaining Candle", false, "", ""},
        {"expect", "playscreen remaining Candle x", false, "", ""},
        {"expect", "playscreen remaining Candle 2 more", false, "", ""},
        {"expect", "playscreen kind", false, "", ""},
        {"expect", "playscreen kind Quest extra", false, "", ""},
        {"expect", "playscreen panelbuttons up", false, "", ""},
        {"expect", "playscreen recharge maybe", false, "", ""},
        {"expect", "playscreen colour red", false, "", ""},
        {"expect", "interface current PlayScreen", false, "", ""},
        {"playscreen", "inventory Quest", false, "", ""},
        {"playscreen", "inventory Quest yes", false, "", ""},
        {"playscreen", "recharge now", false, "", ""},
        {"playscreen", "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.rest);
        std::string what;
        std::string value;
        ASSERT_EQ(App::PlayScreenCommands::Parse(c.command, c.rest, what, value), c.read);
        if (c.read) {
            EXPECT_EQ(what, c.what);
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(PlayScreenCommandsTest, WithoutAPlayScreenNothingHolds) {
    // Even "none" does not hold here: a missing screen is reported as an error, not taken as a
    // screen that shows nothing.
    EXPECT_EQ(App::PlayScreenCommands::Run("expect kind", "none"), "no play screen");
    EXPECT_EQ(App::PlayScreenCommands::Run("recharge", ""), "no play screen");
}

} // namespace
