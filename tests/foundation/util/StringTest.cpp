/*
 * Pins down what Util::String promises: where it stores its text (inside the object, on the heap
 * or in a borrowed buffer), and how it edits, converts, searches, splits, matches and hashes it.
 * Many tests walk a table of cases and name the current row with SCOPED_TRACE, so a failure shows
 * its input. Token lists are flattened by Join and compared as one string. Fatal errors are
 * checked as a process exit with code 3 and a message.
 */
#include "foundation/util/String.h"

#include "foundation/math/MathPrinters.h"
#include "foundation/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using Util::String;

namespace {

// Puts a bar between tokens, so "a" and "b c" become "a|b c". No tokens and one empty token both
// give an empty string, which is why the tables of token cases also check the count.
std::string Join(const Util::Array<String>& tokens) {
    std::string joined;
    for (int i = 0; i < tokens.Size(); i++) {
        joined += (i ? "|" : "");
        joined += tokens[i].AsCharPtr();
    }
    return joined;
}

} // namespace

// Nineteen characters and the zero take 20 bytes and stay inside the object. One character more
// needs 21 bytes, and the assignment allocates exactly that.
TEST(StringTest, ShortTextsStayLocalLongOnesTakeAHeapBuffer) {
    String s("1234567890123456789");
    EXPECT_EQ(s.Length(), 19);
    EXPECT_FALSE(s.UsesHeapBuffer());
    EXPECT_EQ(s.HeapBufferSize(), 0);

    s = "12345678901234567890";
    EXPECT_TRUE(s.UsesHeapBuffer());
    EXPECT_EQ(s.HeapBufferSize(), 21);
    EXPECT_STREQ(s.AsCharPtr(), "12345678901234567890");
}

TEST(StringTest, AppendingPastTheLocalBufferGrowsByHalf) {
    String s("1234567890123456789");
    // The text now needs 21 bytes. Appending grows the 20 local bytes by half, to 30, where an
    // assignment would take only the 21 needed.
    s.Append("x");
    EXPECT_EQ(s.Length(), 20);
    EXPECT_EQ(s.HeapBufferSize(), 30);
    EXPECT_STREQ(s.AsCharPtr(), "1234567890123456789x");
    s.Append("123456789");  // 29 characters still fit in 30 bytes
    EXPECT_EQ(s.HeapBufferSize(), 30);
    // The thirtieth character needs a 31st byte, so 30 grows by half to 45.
    s.Append("y");
    EXPECT_EQ(s.HeapBufferSize(), 45);
    EXPECT_EQ(s.Length(), 30);
}

TEST(StringTest, HeapBufferIsKeptUntilNullIsAssigned) {
    String s("a text that is long enough for the heap");
    int size = s.HeapBufferSize();
    // A short text does not move back into the object, so UsesHeapBuffer tells where the text is,
    // not how long it is.
    s = "ab";
    EXPECT_TRUE(s.UsesHeapBuffer());
    EXPECT_EQ(s.HeapBufferSize(), size);
    EXPECT_EQ(s, "ab");
    EXPECT_EQ(s.Length(), 2);

    s.Assign(nullptr);
    EXPECT_FALSE(s.UsesHeapBuffer());
    EXPECT_EQ(s.HeapBufferSize(), 0);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_STREQ(s.AsCharPtr(), "");
}

TEST(StringTest, CopiesAreDeepAndMovesLeaveTheSourceEmpty) {
    String a("a text that is long enough for the heap");
    String b(a);
    // Writes through one string to show that the other has a buffer of its own.
    b[0] = 'A';
    EXPECT_EQ(a[0], 'a');
    String c(std::move(b));
    EXPECT_EQ(c, "A text that is long enough for the heap");
    EXPECT_TRUE(b.IsEmpty());  // NOLINT: the moved-from state is part of the contract
    // A local text lies inside the object, so a move has to copy its characters instead of handing
    // over a pointer.
    String local("short");
    String d(std::move(local));
    EXPECT_EQ(d, "short");
    // Releasing the old buffer before copying from it would lose the text here.
    a = a;
    EXPECT_EQ(a, "a text that is long enough for the heap");
}

TEST(StringTest, ReserveNeverCutsTheText) {
    String s("a text that is long enough for the heap");
    // The text needs 40 bytes, so a request for 10 must not shrink the buffer below that.
    s.Reserve(10);
    EXPECT_EQ(s, "a text that is long enough for the heap");
    s.Reserve(100);
    EXPECT_EQ(s.HeapBufferSize(), 100);
    EXPECT_EQ(s, "a text that is long enough for the heap");
}

// A borrowed buffer holds the text in place while it fits and is never freed
// or handed on by the string: a longer text, a reserve or a move leave it.
TEST(StringTest, ABorrowedBufferIsUsedInPlaceAndNeverTakenAlong) {
    char buffer[48];
    // The filler makes stray writes visible: only 40 of the 48 bytes are lent below, so byte 40
    // must still be '#' after the longest text that fits.
    std::memset(buffer, '#', sizeof(buffer));
    String s("short");
    s.BorrowBuffer(buffer, 4);  // too small for "short": nothing changes
    EXPECT_FALSE(s.UsesHeapBuffer());
    s.BorrowBuffer(buffer, 40);
    EXPECT_EQ(s.AsCharPtr(), buffer);
    EXPECT_EQ(s, "short");
    s = "a text that is long enough for the heap";  // 39 characters fit in 40 bytes
    EXPECT_EQ(s.AsCharPtr(), buffer);
    EXPECT_EQ(buffer[40], '#');

    String copy(s);
    EXPECT_NE(copy.AsCharPtr(), buffer);
    String moved(std::move(s));
    EXPECT_NE(moved.AsCharPtr(), buffer);
    EXPECT_EQ(moved, "a text that is long enough for the heap");
    EXPECT_EQ(s.AsCharPtr(), buffer);  // NOLINT: a borrowed text is copied, not taken
    String assigned;
    assigned = std::move(s);
    EXPECT_NE(assigned.AsCharPtr(), buffer);
    EXPECT_EQ(assigned, moved);

    // 39 and 19 characters make 58, which need 59 bytes with the zero.
    s.Append(" and then some more");  // past the 40 bytes: a heap buffer of its own
    EXPECT_NE(s.AsCharPtr(), buffer);
    EXPECT_EQ(s, "a text that is long enough for the heap and then some more");

    String reserved("another text long enough for the heap");
    // The buffer can be lent again because the append above moved s out of it. Two strings
    // borrowing it at once would overwrite each other.
    reserved.BorrowBuffer(buffer, 48);
    // 64 bytes are more than the 48 lent, so the text has to move out although it would still fit.
    reserved.Reserve(64);
    EXPECT_NE(reserved.AsCharPtr(), buffer);
    EXPECT_EQ(reserved, "another text long enough for the heap");
    String released("a third text, long enough for the heap");
    released.BorrowBuffer(buffer, 48);
    released.Assign(nullptr);
    EXPECT_FALSE(released.UsesHeapBuffer());
}

TEST(StringTest, AppendsItsOwnTextWhileGrowing) {
    String local("0123456789");
    // Twenty characters need 21 bytes, one more than the object holds. The source is the very text
    // being moved, so it must stay readable until it has been copied.
    local.Append(local);  // moves from the local buffer to the heap
    EXPECT_EQ(local, "01234567890123456789");

    String heap("abcdefghijklmnopqrstuvwxyz");
    // The source pointer leads into the string's own buffer. If the buffer grows, the old one may
    // be freed only after these six characters are copied.
    heap.AppendRange(heap.AsCharPtr() + 20, 6);
    heap.Append(heap);  // must grow the heap buffer
    EXPECT_EQ(heap, "abcdefghijklmnopqrstuvwxyzuvwxyzabcdefghijklmnopqrstuvwxyzuvwxyz");

    String part("abc");
    // Source and destination overlap by one byte, so the copy must cope with overlapping memory.
    part.AssignRange(part.AsCharPtr() + 1, 2);
    EXPECT_EQ(part, "bc");
}

TEST(StringTest, AppendingNothingChangesNothing) {
    String s("abc");
    s.AppendRange("xyz", 0);
    // A negative count means nothing to append, not the whole text.
    s.AppendRange("xyz", -3);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(String("ab") + String("cd"), "abcd");
}

TEST(StringTest, FormatCutsAt4095Characters) {
    std::string longText(5000, 'x');
    String s;
    // 4095 characters and the zero make 4096 bytes. Longer output is cut there and the call still
    // returns normally.
    s.Format("%s", longText.c_str());
    EXPECT_EQ(s.Length(), 4095);

    String own("own");
    // Both arguments point into the string being written, so the result must be complete before
    // the old text is replaced.
    own.Format("%s-%s", own.AsCharPtr(), own.AsCharPtr());
    EXPECT_EQ(own, "own-own");
}

TEST(StringTest, NumbersAndVectorsAsText) {
    EXPECT_EQ(String::FromInt(-42), "-42");
    EXPECT_EQ(String::FromFloat(1.5f), "1.500000");
    String s("n=");
    // Appending a number adds no separator: "7" followed by "0.250000" reads as "70.250000".
    s.AppendInt(7);
    s.AppendFloat(0.25f);
    EXPECT_EQ(s, "n=70.250000");

    String v;
    v.SetFloat4(Math::float4(1, 2, 3, 4));
    EXPECT_EQ(v, "1.000000,2.000000,3.000000,4.000000");

    String m;
    // Elements are written row by row, which puts the translation into the last four numbers.
    // Matrices are separated by a comma and a space, vectors by a comma alone.
    m.SetMatrix44(Math::matrix44::translation(5, 6, 7));
    EXPECT_EQ(m, "1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, "
                 "0.000000, 0.000000, 1.000000, 0.000000, 5.000000, 6.000000, 7.000000, 1.000000");
}

TEST(StringTest, TextAsNumbersAndVectors) {
    // Leading blanks are skipped and reading stops at the first character that is not part of the
    // number. A text without a number gives 0, so the result cannot tell "0" from "abc".
    EXPECT_EQ(String("  42abc").AsInt(), 42);
    EXPECT_EQ(String("abc").AsInt(), 0);
    EXPECT_FLOAT_EQ(String("2.5e1").AsFloat(), 25.0f);

    EXPECT_EQ(String("1, 2").AsFloat2(), Math::float2(1, 2));
    // Blanks, tabs and commas all separate values, and a run of them counts as one.
    EXPECT_EQ(String("1,2 ,\t3,4").AsFloat4(), Math::float4(1, 2, 3, 4));
    // Too few values: the missing ones read as 0 rather than past the tokens.
    EXPECT_EQ(String("1 2 3").AsFloat4(), Math::float4(1, 2, 3, 0));

    Math::matrix44 m = String("1 0 0 0, 0 1 0 0, 0 0 1 0, 5 6 7 1").AsMatrix44();
    EXPECT_EQ(m, Math::matrix44::translation(5, 6, 7));
    String text;
    text.SetMatrix44(m);
    EXPECT_EQ(text.AsMatrix44(), m);
    // The fourteen missing values read as 0, so the last row is all zero and not the 0, 0, 0, 1 of
    // an identity matrix.
    EXPECT_EQ(String("1 2").AsMatrix44().row(3), Math::float4(0, 0, 0, 0));
}

// Three pairs of words are accepted, in upper, lower or mixed case.
TEST(StringTest, AsBool) {
    struct Case { const char* text; bool expected; };
    const Case cases[] = {
        {"no", false}, {"yes", true}, {"off", false}, {"on", true},
        {"false", false}, {"true", true}, {"TRUE", true}, {"Off", false}, {"YeS", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(String(c.text).AsBool(), c.expected);
    }
}

TEST(StringDeathTest, AsBoolOfOtherTextIsFatal) {
    EXPECT_EXIT(String("1").AsBool(), ::testing::ExitedWithCode(3), "Invalid string value for bool!");
    // The text is not trimmed first, so one trailing blank is enough to make it invalid.
    EXPECT_EXIT(String("yes ").AsBool(), ::testing::ExitedWithCode(3), "Invalid string value for bool!");
}

// With signed bytes 0xE9 would be -23 and sort before 'z', which is 122.
TEST(StringTest, ComparesBytesAsUnsigned) {
    EXPECT_TRUE(String("abc") == "abc");
    EXPECT_TRUE("abc" == String("abc"));
    EXPECT_TRUE(String("abc") != String("abd"));
    EXPECT_TRUE(String("ab") < String("abc"));  // a prefix comes first
    EXPECT_TRUE(String("z") < String("\xe9"));  // 233 sorts after 'z'
    EXPECT_TRUE(String("\xe9") > String("z"));
    EXPECT_FALSE(String("b") < String("a"));
}

TEST(StringTest, Searching) {
    String s("abcabc");
    EXPECT_EQ(s.FindStringIndex("bc", 0), 1);
    // The result counts from the start of the text, not from the start position: searching from 2
    // finds the match at 4.
    EXPECT_EQ(s.FindStringIndex("bc", 2), 4);
    EXPECT_EQ(s.FindStringIndex("bc", 5), -1);  // fewer characters left than searched for
    EXPECT_EQ(s.FindStringIndex("a", 6), -1);   // start at the end
    EXPECT_EQ(s.FindStringIndex("x", 0), -1);
    EXPECT_EQ(s.FindStringIndex("a", -1), -1);  // a negative start reads nothing in front of the text
    EXPECT_EQ(s.FindCharIndex('c', 0), 2);
    EXPECT_EQ(s.FindCharIndex('c', 3), 5);
    EXPECT_EQ(s.FindCharIndex('x', 0), -1);
    EXPECT_EQ(String().FindCharIndex('a', 0), -1);

    EXPECT_TRUE(s.ContainsCharFromSet("xyc"));
    EXPECT_FALSE(s.ContainsCharFromSet("xyz"));
    EXPECT_TRUE(s.CheckValidCharSet("abc"));
    EXPECT_FALSE(s.CheckValidCharSet("ab"));
    // An empty text has no character outside the set, so it passes.
    EXPECT_TRUE(String().CheckValidCharSet("ab"));
}

TEST(StringTest, ExtractingAndCutting) {
    String s("hello world");
    // The second argument is a count, not an end index: three characters from index 6.
    EXPECT_EQ(s.ExtractRange(6, 3), "wor");
    EXPECT_EQ(s.ExtractToEnd(6), "world");
    // Cuts away index 5 and everything behind it, and the length follows.
    s.TerminateAtIndex(5);
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(s.Length(), 5);
}

// The argument is a set of characters to remove in any order from the ends. Blanks between other
// characters stay, and a text made up of nothing else becomes empty.
TEST(StringTest, Trimming) {
    struct Case { const char* text; const char* left; const char* right; const char* both; };
    const Case cases[] = {
        {"  ab c\t ", "ab c\t ", "  ab c", "ab c"},
        {"", "", "", ""},
        {" \t ", "", "", ""},
        {"abc", "abc", "abc", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        String left(c.text), right(c.text), both(c.text);
        left.TrimLeft(" \t");
        right.TrimRight(" \t");
        both.Trim(" \t");
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(both, c.both);
        EXPECT_EQ(both.Length(), static_cast<int>(strlen(c.both)));
    }
}

// The rows cover replacements as long as the search text, longer, shorter and empty, since each
// changes the length of the result differently. In the "aaa" row, searching the inserted text
// again would find new matches without end.
TEST(StringTest, SubstituteString) {
    struct Case { const char* text; const char* search; const char* replacement; const char* expected; };
    const Case cases[] = {
        {"a.b.c", ".", "/", "a/b/c"},
        {"aaa", "a", "aa", "aaaaaa"},      // replacement text is not searched again
        {"aaaa", "aa", "b", "bb"},         // non-overlapping, left to right
        {"abcabc", "bc", "", "aa"},
        {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},           // an empty search changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        String s(c.text);
        s.SubstituteString(c.search, c.replacement);
        EXPECT_EQ(s, c.expected);
    }
}

// Byte 0xC9 is a capital letter in Latin-1. It stays as it is because case changes look at ASCII
// letters alone.
TEST(StringTest, CaseAndSlashes) {
    String s("MixedCase \xc9 Text");
    s.ToLower();
    EXPECT_EQ(s, "mixedcase \xc9 text");  // only A to Z change
    s.FirstCharToUpper();
    EXPECT_EQ(s, "Mixedcase \xc9 text");
    String path("a\\b\\c/d");
    path.ConvertBackslashes();
    EXPECT_EQ(path, "a/b/c/d");
}

// Takes each byte as a Latin-1 character. Bytes from 0x80 up become two: 0xE9 gives 0xC0 + 3 =
// 0xC3 from its top two bits and 0x80 + 0x29 = 0xA9 from the other six. 0x7F is ASCII and stays a
// single byte.
TEST(StringTest, ToUTF8) {
    String s("caf\xe9");
    s.ToUTF8();
    EXPECT_EQ(s, "caf\xc3\xa9");
    String t("\xff\x7f");
    t.ToUTF8();
    EXPECT_EQ(t, "\xc3\xbf\x7f");
}

TEST(StringTest, ExtractTokens) {
    struct Case { const char* text; const char* separators; const char* expected; int count; };
    const Case cases[] = {
        {",,a,,b,", ",", "a|b", 2},
        {"a b\tc", " \t", "a|b|c", 3},
        {"", ",", "", 0},
        {",,,", ",", "", 0},
        {"abc", ",", "abc", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Util::Array<String> tokens;
        // Left in the array to prove that splitting clears old contents instead of appending to
        // them.
        tokens.Append("stale");
        EXPECT_EQ(String(c.text).ExtractTokens(c.separators, tokens), c.count);
        EXPECT_EQ(Join(tokens), c.expected);
        EXPECT_EQ(Join(String(c.text).ExtractTokens(c.separators)), c.expected);
    }
}

// A fence works where a token begins and keeps the separators up to the next fence inside the
// token. Unlike a run of separators, a pair of fences with nothing between them does yield an
// empty token, which the count of 1 shows.
TEST(StringTest, TokenizeWithFence) {
    struct Case { const char* text; const char* expected; int count; };
    const Case cases[] = {
        {"a \"b c\" d", "a|b c|d", 3},
        {"\"x", "x", 1},          // no closing fence: the opening one is dropped
        {"\"\"", "", 1},          // two fences alone: one empty token
        {"  a  b  ", "a|b", 2},
        {"-name \"my file\" x", "-name|my file|x", 3},
        {"a\"b c\"", "a\"b|c\"", 2},  // a fence inside a token is a plain character
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Util::Array<String> tokens;
        EXPECT_EQ(String(c.text).Tokenize(" ", '"', tokens), c.count);
        EXPECT_EQ(Join(tokens), c.expected);
        EXPECT_EQ(Join(String(c.text).Tokenize(" ", '"')), c.expected);
    }
}

// The string being split is an element of the array that receives the tokens. Clearing the array
// would destroy the source, so its text must be kept apart until the split is done.
TEST(StringTest, SplitsIntoTheArrayItLivesIn) {
    Util::Array<String> tokens;
    tokens.Append("one \"two three\" four");
    tokens[0].Tokenize(" ", '"', tokens);
    EXPECT_EQ(Join(tokens), "one|two three|four");
    tokens[1].ExtractTokens(" ", tokens);
    EXPECT_EQ(Join(tokens), "two|three");
}

// The last '/' decides where the file name starts; without one it is the last '\\', and without
// that the ':' of a prefix such as "home:". A path with none of them comes back whole both as file
// name and as directory part, so callers who need to know must ask GetLastSlash for -1.
TEST(StringTest, PathHelpers) {
    struct Case {
        const char* path;
        int lastSlash;
        const char* fileName;
        const char* toLastSlash;
        const char* lastDirName;
        const char* extension;
        const char* stripped;
    };
    const Case cases[] = {
        {"a/b/c.txt", 3, "c.txt", "a/b/", "b", "txt", "a/b/c"},
        {"b/c.txt", 1, "c.txt", "b/", "", "txt", "b/c"},
        {"a/b/", 3, "", "a/", "", "", "a/b/"},  // the trailing slash goes first
        {"dir/sub\\file", 3, "sub\\file", "dir/", "", "", "dir/sub\\file"},  // '/' is looked for first
        {"dir\\sub\\file", 7, "file", "dir\\sub\\", "sub", "", "dir\\sub\\file"},
        {"export:db/game.db4", 9, "game.db4", "export:db/", "db", "db4", "export:db/game"},
        {"home:file", 4, "file", "home:", "", "", "home:file"},
        {"plain", -1, "plain", "plain", "", "", "plain"},
        {"a.b.c", -1, "a.b.c", "a.b.c", "", "c", "a.b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        String path(c.path);
        EXPECT_EQ(path.GetLastSlash(), c.lastSlash);
        EXPECT_EQ(path.ExtractFileName(), c.fileName);
        EXPECT_EQ(path.ExtractToLastSlash(), c.toLastSlash);
        EXPECT_EQ(path.ExtractLastDirName(), c.lastDirName);
        EXPECT_EQ(path.GetFileExtension(), c.extension);
        // Changes the path in place, so it comes after the checks that need the whole path.
        path.StripFileExtension();
        EXPECT_EQ(path, c.stripped);
    }
}

// The pattern must cover the whole string: "ab" does not match "abc", and "*.dds" does not match a
// name that goes on with ".bak". A '*' takes any number of characters, even none, '?' takes
// exactly one, and a backslash makes the next character an ordinary one.
TEST(StringTest, MatchPattern) {
    struct Case { const char* string; const char* pattern; bool expected; };
    const Case cases[] = {
        {"abc", "a*", true},
        {"abc", "a?c", true},
        {"abc", "[a-c]bc", true},
        {"abc", "[c-a]bc", true},     // a range may run either way
        {"abc", "a\\bc", true},
        {"abc", "ab", false},
        {"", "*", true},
        {"a", "[b", false},
        {"abc", "*c", true},
        {"abc", "*b", false},
        {"abc", "a*b*c", true},
        {"abc", "ABC", false},        // case matters
        {"a*c", "a\\*c", true},
        {"abc", "a\\*c", false},
        {"abc", "abc\\", false},      // a backslash at the end
        {"abc", "[xa]bc", true},
        {"abc", "[xy]bc", false},
        {"b", "[a-", false},          // a range without its upper bound
        {"b", "[ab", true},           // no closing bracket: the set ends the pattern
        {"", "", true},
        {"", "?", false},
        {"texture.dds", "*.dds", true},
        {"texture.dds.bak", "*.dds", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.string << " ~ " << c.pattern);
        EXPECT_EQ(String::MatchPattern(c.string, c.pattern), c.expected);
    }
}

// The expected values are fixed numbers, so a changed algorithm is noticed even if it is
// consistent with itself. Byte 0xE9 enters the hash as -23, not 233. Code relying on plain char
// would give other numbers on a platform where char is unsigned.
TEST(StringTest, HashCodeTakesBytesAsSigned) {
    struct Case { const char* text; int expected; };
    const Case cases[] = {
        {"", 0},
        {"a", 1244566594},
        {"abc", 1829969755},
        {"Core::RefCounted", 391775771},          // negative intermediate values
        {"\xe9", 612550911},                       // a byte of 128 or more counts as negative
        {"caf\xe9", 1740285711},
        {"\x80\xff", 1310493709},
        {"export:db/game.db4", 965474193},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(String(c.text).HashCode(), c.expected);
    }
}
