/*
 * Runs a table of names through PathComponent::IsSafe, which must refuse separators, colons,
 * control characters, and a dot or space at either end.
 */
#include "io/PathComponent.h"

#include <gtest/gtest.h>

namespace {

TEST(PathComponentTest, AcceptsOnlyOneHarmlessComponent) {
    struct Case {
        Util::String name;
        bool safe;
    };
    // The last name passes its length, because a plain literal would end at the zero byte and test
    // "a" instead.
    const Case cases[] = {
        {"Player 1", true},
        {"level_03.wmdl", true},
        {"Zo\xc3\xab", true},  // UTF-8 is fine
        {"a.b.c", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"C:x", false},
        {"user:x", false},
        {".hidden", false},
        {"name.", false},
        {" name", false},
        {"name ", false},
        {"a\tb", false},
        {"a\nb", false},
        {"a\x7f", false},
        {Util::String("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.AsCharPtr());
        EXPECT_EQ(IO::PathComponent::IsSafe(c.name), c.safe);
    }
}

} // namespace
