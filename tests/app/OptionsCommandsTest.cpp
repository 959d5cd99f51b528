/*
 * Checks which script lines the options parser takes as its own and how it splits them into a
 * subject and a value.
 */
#include "app/OptionsCommands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OptionsCommandsTest, ReadsItsLinesAndLeavesOthers) {
    struct Case {
        const char* command;
        const char* rest;
        bool read;
        const char* what;
        const char* value;
    };
    // "options volume music 0.80" gives "volume music" and "0.80". The refused rows each break one
    // thing: an unknown channel, a missing value, a word too many, another topic or another
    // command.
    const Case cases[] = {
        {"expect", "options volume music 0.80", true, "volume music", "0.80"},
        {"expect", "options volume ambient 0.00", true, "volume ambient", "0.00"},
        {"expect", "options knob sound 530", true, "knob sound", "530"},
        {"expect", "options volume voice 0.50", false, "", ""},
        {"expect", "options volume music", false, "", ""},
        {"expect", "options volume music 0.5 more", false, "", ""},
        {"expect", "options cursor on", false, "", ""},
        {"options", "volume music 0.5", false, "", ""},
        {"expect", "interface options on", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.rest);
        std::string what;
        std::string value;
        ASSERT_EQ(App::OptionsCommands::Parse(c.command, c.rest, what, value), c.read);
        // What a refused line leaves in the two strings is not checked.
        if (c.read) {
            EXPECT_EQ(what, c.what);
            EXPECT_EQ(value, c.value);
        }
    }
}

} // namespace
