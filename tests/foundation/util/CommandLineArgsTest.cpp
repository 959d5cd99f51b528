/*
 * Checks how a command line is split into tokens and how options are read from them. An option's
 * value is the token that follows it, so the getters depend on the splitting rules tested first.
 * Absent options fall back to the caller's default, while an unreadable bool or a failed FindArg
 * ends the process.
 */
#include "foundation/util/CommandLineArgs.h"

#include <gtest/gtest.h>

namespace {

using Util::CommandLineArgs;
using Util::String;

TEST(CommandLineArgsTest, SplitsAtBlanksTabsLineFeedsAndEquals) {
    struct Case {
        const char* line;
        int numArgs;
        const char* w;  // the value of -w
    };
    // The command name counts as an argument: "app -w=800" gives app, -w and 800, hence 3.
    // Separators leave no token, so "-w = 800" gives 3 as well.
    const Case cases[] = {
        {"app -w=800", 3, "800"},
        {"app -w 800", 3, "800"},
        {"app -w = 800", 3, "800"},
        {"app\t-w\n800", 3, "800"},
        {"app -w \"a b=c\"", 3, "a b=c"},  // the fence keeps blanks and '='
        {"app -w \"\"", 3, ""},            // a fenced value may be empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CommandLineArgs args{String(c.line)};
        EXPECT_EQ(args.GetNumArgs(), c.numArgs);
        EXPECT_EQ(args.GetCmdName(), String("app"));
        EXPECT_EQ(args.GetString("-w", "none"), String(c.w));
    }
}

TEST(CommandLineArgsTest, GettersReadTheTokenAfterTheFirstOccurrence) {
    CommandLineArgs args{String("app.exe -x 10 -f 2.5 -name \"two words\" -x 20 -b yes -fullscreen")};
    // With -x given twice, the first value 10 wins over the later 20.
    EXPECT_EQ(args.GetInt("-x", 0), 10);
    EXPECT_FLOAT_EQ(args.GetFloat("-f", 0.0f), 2.5f);
    EXPECT_EQ(args.GetString("-name"), String("two words"));
    EXPECT_TRUE(args.GetBool("-b", false));
    EXPECT_TRUE(args.GetBoolFlag("-fullscreen"));
    // Index 0 is the command name, so the first option sits at 1.
    EXPECT_EQ(args.FindArg("-x"), 1);
}

TEST(CommandLineArgsTest, AbsentOptionsGiveTheDefault) {
    CommandLineArgs args{String("app.exe -x 10 -fullscreen")};
    EXPECT_FALSE(args.HasArg("-X"));  // case matters
    EXPECT_FALSE(args.HasArg("-"));   // whole tokens only
    EXPECT_EQ(args.GetInt("-y", 7), 7);
    EXPECT_EQ(args.GetInt("-X", 7), 7);
    EXPECT_FLOAT_EQ(args.GetFloat("-y", 1.5f), 1.5f);
    EXPECT_EQ(args.GetString("-y", "def"), String("def"));
    EXPECT_FALSE(args.GetBool("-y", false));
    EXPECT_FALSE(args.GetBoolFlag("-windowed"));
}

TEST(CommandLineArgsTest, OptionGivenAsLastTokenReadsAsAbsent) {
    CommandLineArgs args{String("app.exe -x")};
    // The flag check needs just the token itself, while the value getters need one behind it.
    EXPECT_TRUE(args.GetBoolFlag("-x"));
    EXPECT_EQ(args.GetInt("-x", 42), 42);
    EXPECT_FLOAT_EQ(args.GetFloat("-x", 4.5f), 4.5f);
    EXPECT_EQ(args.GetString("-x", "def"), String("def"));
    EXPECT_TRUE(args.GetBool("-x", true));
}

TEST(CommandLineArgsTest, EmptyLineAndClear) {
    CommandLineArgs empty{String("")};
    EXPECT_EQ(empty.GetNumArgs(), 0);
    EXPECT_EQ(empty.GetCmdName(), String(""));
    EXPECT_EQ(empty.GetInt("-x", 3), 3);

    CommandLineArgs args{String("app -x 1")};
    CommandLineArgs copy = args;
    args.Clear();
    EXPECT_EQ(args.GetNumArgs(), 0);
    // The copy keeps its own tokens, so clearing the source does not touch them.
    EXPECT_EQ(copy.GetInt("-x", 0), 1);
}

TEST(CommandLineArgsDeathTest, FatalPaths) {
    CommandLineArgs args{String("app -b maybe")};
    // The default covers an absent option, not a value that cannot be read as a bool.
    EXPECT_EXIT(args.GetBool("-b", false), ::testing::ExitedWithCode(3), "Invalid string value for bool!");
    // FindArg expects the option to exist; HasArg is the call that can ask first.
    EXPECT_EXIT(args.FindArg("-missing"), ::testing::ExitedWithCode(3), "CmdLine: arg '-missing' not found!");
}

} // namespace
