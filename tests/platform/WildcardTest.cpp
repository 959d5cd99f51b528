/*
 * Checks the matcher's Windows-style rules against a table of patterns and names, then its running
 * time on a pattern with many stars.
 */
#include "platform/Wildcard.h"

#include <gtest/gtest.h>

namespace {

TEST(WildcardTest, WindowsPatternMeaning) {
    struct Case { const char* pattern; const char* name; bool match; };
    // In "lev*l*.db4" the first star takes "e" and the second "_01". A "?" needs exactly one
    // character, so it matches neither "10" nor an empty name.
    const Case cases[] = {
        {"*", "anything.txt", true},
        {"*", "noext", true},
        {"*.*", "a.b", true},
        {"*.*", "noext", true},         // "*.*" takes names without a dot too
        {"*.txt", "readme.txt", true},
        {"*.txt", "README.TXT", true},  // case is ignored
        {"*.txt", "readme.txt.bak", false},
        {"*.txt", "txt", false},
        {"level?.db4", "level1.db4", true},
        {"level?.db4", "level10.db4", false},
        {"lev*l*.db4", "level_01.db4", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbY", false},
        {"save.*", "save", true},       // "stem.*" includes the bare stem
        {"save.*", "save.xml", true},
        {"save.*", "saved", false},
        {"", "", true},
        {"", "x", false},
        {"?", "", false},
        {"exact", "exact", true},
        {"exact", "exacT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(Platform::Wildcard::Match(c.pattern, c.name), c.match);
    }
}

TEST(WildcardTest, ManyStarsStayFast) {
    // A naive backtracking matcher takes exponential time here.
    const std::string name(2000, 'a');
    // The name has no "b", so each way of sharing out its 2000 letters among the stars fails. No
    // time limit is set here: a slow matcher would show as a test that does not end.
    EXPECT_FALSE(Platform::Wildcard::Match("*a*a*a*a*a*a*a*a*a*a*b", name));
}

} // namespace
