#include "io/MessagePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A path near the system's limit is named by its ends, so a report of 4095
// characters keeps the reason that follows it; a path a report has room for
// is named whole.
TEST(MessagePathTest, AVeryLongPathKeepsItsEndsAndWholeCharacters) {
    const std::string head = "/home/" + std::string(IO::MessagePath::kEndBytes - 6, 'h');
    const std::string tail = std::string(IO::MessagePath::kEndBytes - 10, 't') + "/world.db4";
    // "é" is two bytes; placed across a cut, it must go whole to one side.
    const std::string across = std::string(IO::MessagePath::kEndBytes - 1, 'a') + "\xc3\xa9" + "b";
    struct Case {
        const char* name;
        std::string path;
        std::string named;
    };
    const Case cases[] = {
        {"short", "/home/ada/world.db4", "/home/ada/world.db4"},
        {"at the limit", std::string(IO::MessagePath::kMaxBytes, 'x'), std::string(IO::MessagePath::kMaxBytes, 'x')},
        {"past the limit", head + std::string(3000, 'm') + tail, head + "[... 3000 bytes ...]" + tail},
        {"a character across the head's cut", across + std::string(3000, 'm') + tail,
         across.substr(0, IO::MessagePath::kEndBytes - 1) + "[... 3003 bytes ...]" + tail},
        {"a character across the tail's cut", head + std::string(3000, 'm') + "\xc3\xa9" + tail.substr(1),
         head + "[... 3002 bytes ...]" + tail.substr(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(IO::MessagePath::Name(Util::String(c.path.c_str())).AsCharPtr()), c.named);
    }
}

} // namespace
