/*
 * Checks how URI text is split into parts, how the parts are written back as text, and how the two
 * directions agree. Most tests are tables of texts, each split and compared part by part. Native
 * paths are also taken through the full circle of path, text and path again, since characters such
 * as "#" or "%" mean something else in URI text. Tests that use assigns create the registry first;
 * URIs built afterwards find it without being handed it.
 */
#include "io/URI.h"

#include <gtest/gtest.h>

#include "foundation/core/Ptr.h"
#include "io/Assign.h"
#include "io/AssignRegistry.h"

namespace {

using Util::String;

struct Parts {
    const char* scheme;
    const char* userInfo;
    const char* host;
    const char* port;
    const char* localPath;
    const char* fragment;
    const char* query;
};

void ExpectParts(const IO::URI& uri, const Parts& p) {
    EXPECT_EQ(uri.Scheme(), String(p.scheme));
    EXPECT_EQ(uri.UserInfo(), String(p.userInfo));
    EXPECT_EQ(uri.Host(), String(p.host));
    EXPECT_EQ(uri.Port(), String(p.port));
    EXPECT_EQ(uri.LocalPath(), String(p.localPath));
    EXPECT_EQ(uri.Fragment(), String(p.fragment));
    EXPECT_EQ(uri.Query(), String(p.query));
}

TEST(URITest, SplitsIntoParts) {
    struct Case {
        const char* text;
        bool ok;
        Parts parts;
    };
    // A false result still comes with parts: "web:x" fails but keeps "web" as its scheme and
    // leaves the others empty. Text without a recognised scheme is a plain path and gets the
    // scheme "file".
    const Case cases[] = {
        {"", true, {"file", "", "", "", "", "", ""}},
        {"file:///C:/data/game.db4", true, {"file", "", "", "", "C:/data/game.db4", "", ""}},
        {"C:/data/x.zip", true, {"file", "", "", "", "C:/data/x.zip", "", ""}},
        {"a:b", true, {"file", "", "", "", "a:b", "", ""}},  // one letter: a drive
        {"x://h/p", true, {"file", "", "", "", "x://h/p", "", ""}},  // even before "//"
        {"file://server/share/a.txt", true, {"file", "", "server", "", "share/a.txt", "", ""}},
        {"zip:///C:/g/e?file=e/dir/f.xml", true, {"zip", "", "", "", "C:/g/e", "", "file=e/dir/f.xml"}},
        {"zip://h", true, {"zip", "", "h", "", "", "", ""}},
        {"xy://user@h:80/p", true, {"xy", "user", "h", "80", "p", "", ""}},
        {"xy://h/p#f?q", true, {"xy", "", "h", "", "p", "f", "q"}},
        // An empty authority: the path is absolute, its "/" its own.
        {"FILE:///x", true, {"FILE", "", "", "", "/x", "", ""}},
        {"file:///home/u/x", true, {"file", "", "", "", "/home/u/x", "", ""}},
        {"file:////home/u/x", true, {"file", "", "", "", "/home/u/x", "", ""}},
        {"file:///", true, {"file", "", "", "", "/", "", ""}},
        {"/home/u/x", true, {"file", "", "", "", "/home/u/x", "", ""}},
        {"/tmp/a:b/x", true, {"file", "", "", "", "/tmp/a:b/x", "", ""}},  // no scheme holds a "/"
        {"file:///a%20b%23c%3f%zz%4", true, {"file", "", "", "", "/a b#c?%zz%4", "", ""}},
        // Texts outside the engine's grammar, read by the public rules.
        {"xy://user:pw@h:80/p", true, {"xy", "user:pw", "h", "80", "p", "", ""}},
        {"xy://h/p?q#f", true, {"xy", "", "h", "", "p", "f", "q"}},
        {"1:b", false, {"1", "", "", "", "", "", ""}},
        {"web:x", false, {"web", "", "", "", "", "", ""}},
        {"web:/", false, {"web", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IO::URI uri;
        EXPECT_TRUE(uri.IsEmpty());
        EXPECT_EQ(uri.Split(c.text), c.ok);
        // Holds for each row, even the empty text and the failing ones, because the scheme is set
        // in all of them.
        EXPECT_FALSE(uri.IsEmpty());
        ExpectParts(uri, c.parts);
    }
}

TEST(URITest, AsStringRebuildsTextThatSplitsBackToTheSameParts) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"xy://user@h:80/p", "xy://user@h:80/p"},
        {"xy://h/p#f?q", "xy://h/p#f?q"},
        {"zip:///C:/g/e?file=e/dir/f.xml", "zip:///C:/g/e?file=e/dir/f.xml"},
        {"C:/data/x.zip", "file:///C:/data/x.zip"},
        {"/home/u/x", "file:///home/u/x"},
        {"xy://h/p?q#f", "xy://h/p#f?q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const IO::URI uri(c.text);
        EXPECT_EQ(uri.AsString(), String(c.expected));
        IO::URI again;
        EXPECT_TRUE(again.Split(uri.AsString()));
        // Splitting the normal form and writing it again must change nothing more.
        EXPECT_EQ(again.AsString(), uri.AsString());
        EXPECT_EQ(again.LocalPath(), uri.LocalPath());
        EXPECT_EQ(again.Query(), uri.Query());
    }
}

// A native path, put into a URI and written as text, comes back whole from the
// text: through a split, through a URI built by parts, and below an assign.
TEST(URITest, AbsolutePathsComeBackWholeFromTheirText) {
    // These names hold characters that URI text reserves. In "/data/100%/50%25.txt" the "%25"
    // belongs to the file name; written unescaped, it would be read back from the text as a lone
    // "%".
    const char* const paths[] = {
        "/home/u/x",
        "/",
        "/home/u/my games/save 1.db4",
        "/data/a#b/c#.png",
        "/data/100%/50%25.txt",
        "/data/why?.xml",
        "/data/Ünïcöde/файл €.png",
        "/tmp/a:b/c",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const IO::URI fromPath(path);
        EXPECT_EQ(fromPath.Scheme(), String("file"));
        EXPECT_EQ(fromPath.LocalPath(), String(path));
        // With no host there is nothing to put in front, so this equals the local path.
        EXPECT_EQ(fromPath.GetHostAndLocalPath(), String(path));

        const String text = fromPath.AsString();
        EXPECT_EQ(text.ExtractRange(0, 8), String("file:///"));
        IO::URI again;
        EXPECT_TRUE(again.Split(text));
        EXPECT_EQ(again.LocalPath(), String(path));
        EXPECT_EQ(again.GetHostAndLocalPath(), String(path));
        // A "#" or "?" that was not escaped would end the path early and turn up in one of these
        // two parts.
        EXPECT_TRUE(again.Fragment().IsEmpty());
        EXPECT_TRUE(again.Query().IsEmpty());
        EXPECT_EQ(again.AsString(), text);

        IO::URI byParts;
        byParts.SetScheme("file");
        byParts.SetLocalPath(path);
        // A path set directly must be escaped exactly as one that came in through the constructor.
        EXPECT_EQ(byParts.AsString(), text);

        Ptr<IO::AssignRegistry> assigns = IO::AssignRegistry::Create();
        assigns->SetAssign(IO::Assign("game", text));
        // The root already ends in the separator, so joining it like the others would expect
        // "//db/x.db4".
        const String below = String(path) == "/" ? String("/db/x.db4") : String(path) + "/db/x.db4";
        EXPECT_EQ(IO::URI("game:db/x.db4").LocalPath(), below);
    }
}

TEST(URITest, HostAndLocalPathAndTail) {
    // A host is written back in front as "//server/", while the next line's empty host adds
    // nothing to the path.
    EXPECT_EQ(IO::URI("file://server/share/a.txt").GetHostAndLocalPath(), String("//server/share/a.txt"));
    EXPECT_EQ(IO::URI("file:////home/u/x").GetHostAndLocalPath(), String("/home/u/x"));
    // The tail leaves out scheme and host but keeps fragment and query.
    EXPECT_EQ(IO::URI("xy://h/p#f?q").GetTail(), String("p#f?q"));
    EXPECT_EQ(IO::URI("xy://h/p").GetTail(), String("p"));
}

TEST(URITest, SettersAndAppendLocalPath) {
    IO::URI uri;
    uri.SetHost("h");
    EXPECT_FALSE(uri.IsEmpty());
    uri.SetHost(uri.Host());  // assigning a part to itself keeps it
    EXPECT_EQ(uri.Host(), String("h"));
    uri.SetLocalPath("a/");
    uri.AppendLocalPath("b");
    EXPECT_EQ(uri.LocalPath(), String("a//b"));  // no check for an existing "/"

    // The copy must keep its own parts when the source is cleared.
    IO::URI copy(uri);
    uri.Clear();
    EXPECT_TRUE(uri.IsEmpty());
    EXPECT_TRUE(uri.Host().IsEmpty());
    EXPECT_EQ(copy.Host(), String("h"));
}

TEST(URITest, ParseQueryKeepsOnlyWholePairs) {
    IO::URI uri;
    // Of the six pieces between the "&" signs two survive: "pwd=" lacks a value, "=x" a key,
    // "a=b=c" has two equals signs, and one piece is empty.
    uri.SetQuery("file=a/b.xml&pwd=&=x&a=b=c&&k=v");
    const auto pairs = uri.ParseQuery();
    ASSERT_EQ(pairs.Size(), 2);
    EXPECT_EQ(pairs[String("file")], String("a/b.xml"));
    EXPECT_EQ(pairs[String("k")], String("v"));
    EXPECT_FALSE(pairs.Contains(String("pwd")));
}

TEST(URITest, SplitResolvesAssignsWhenTheRegistryExists) {
    Ptr<IO::AssignRegistry> assigns = IO::AssignRegistry::Create();
    assigns->SetAssign(IO::Assign("data", "file:////srv/game"));
    const IO::URI uri("data:db\\game.db4");
    EXPECT_EQ(uri.Scheme(), String("file"));
    // The assign's path and the rest are joined with a "/", and the backslash in "db\game.db4"
    // becomes one too.
    EXPECT_EQ(uri.LocalPath(), String("/srv/game/db/game.db4"));
    // A name that is no assign stays and is taken for a scheme.
    IO::URI other;
    EXPECT_FALSE(other.Split("nodata:x"));
    EXPECT_EQ(other.Scheme(), String("nodata"));
}

} // namespace
