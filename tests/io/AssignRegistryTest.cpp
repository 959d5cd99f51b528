/*
 * Checks the table of assigns, which are names that stand for a path prefix in texts such as
 * "export:texts". Resolving replaces the name before the colon with its path and repeats while the
 * result begins with another assign, so one assign may be built on another. The registry is a
 * single instance that tests either fill by hand or let Setup fill with the system and project
 * assigns. For Setup, the sandbox comes first because the home assign is taken from its path.
 * Discard empties the table again.
 */
#include "io/AssignRegistry.h"

#include <gtest/gtest.h>

#include "foundation/core/CoreServer.h"
#include "foundation/core/Ptr.h"
#include "io/Assign.h"
#include "io/IoSandbox.h"
#include "platform/SystemFolders.h"

namespace {

using IO::Assign;
using IO::AssignRegistry;
using Util::String;

TEST(AssignRegistryTest, ResolveJoinsAndCleansUp) {
    Ptr<AssignRegistry> assigns = AssignRegistry::Create();
    assigns->SetAssign(Assign("ab", "C:/d"));
    assigns->SetAssign(Assign("bare", "home:"));     // ends in ":": no separator
    assigns->SetAssign(Assign("home", "file:///G"));
    assigns->SetAssign(Assign("stream", "bare:music/"));  // ends in "/": a second "/"
    assigns->SetAssign(Assign("drive", "C:/"));      // ":/" at the end: no separator
    // An empty path wipes out the whole text, including what follows the colon, which differs from
    // an unknown name, where the text stays as it is.
    assigns->SetAssign(Assign("gone", ""));

    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"C:/x", "C:/x"},  // a colon at index 1 is a drive letter
        {"c:x", "c:x"},
        {"C:\\d\\", "C:/d"},
        {":x", ":x"},
        {"zz:x", "zz:x"},  // no such assign
        {"ab:x", "C:/d/x"},
        {"bare:export", "file:///G/export"},
        {"stream:x.ogg", "file:///G/music//x.ogg"},
        {"drive:x", "C:/x"},
        {"gone:anything", ""},
        {"Ab:x", "Ab:x"},  // names are case-sensitive
        {"ab:a\\b\\c///", "C:/d/a/b/c"},
        {"file:///C:/x", "file:///C:/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(assigns->ResolveAssignsInString(c.text), String(c.expected));
    }
}

TEST(AssignRegistryTest, SetReplacesGetAndClear) {
    Ptr<AssignRegistry> assigns = AssignRegistry::Create();
    EXPECT_EQ(AssignRegistry::Instance(), assigns.Get());
    assigns->SetAssign(Assign("export", "a:"));
    assigns->SetAssign(Assign("export", "b:"));
    EXPECT_TRUE(assigns->HasAssign("export"));
    EXPECT_FALSE(assigns->HasAssign("Export"));
    EXPECT_EQ(assigns->GetAssign("export"), String("b:"));
    // A missing name also gives an empty string, so only HasAssign can tell it from an assign
    // whose path is empty.
    EXPECT_EQ(assigns->GetAssign("missing"), String(""));
    EXPECT_EQ(assigns->GetAllAssigns().Size(), 1);

    assigns->SetAssign(Assign("other", "c:"));
    assigns->ClearAssign("export");
    // Clearing a name that was never set does nothing.
    assigns->ClearAssign("never-set");
    EXPECT_FALSE(assigns->HasAssign("export"));
    const Util::Array<Assign> all = assigns->GetAllAssigns();
    ASSERT_EQ(all.Size(), 1);
    EXPECT_EQ(all[0].GetName(), String("other"));
    EXPECT_EQ(all[0].GetPath(), String("c:"));

    // Drops the only reference, which must also clear the instance.
    assigns = nullptr;
    EXPECT_FALSE(AssignRegistry::HasInstance());
}

TEST(AssignRegistryTest, ManyAssignsStayFindable) {
    Ptr<AssignRegistry> assigns = AssignRegistry::Create();
    // More names than buckets, so that buckets hold several sorted names.
    for (int i = 0; i < 300; i++) {
        String name;
        name.Format("name%d", i);
        String path;
        path.Format("C:/p%d", i);
        assigns->SetAssign(Assign(name, path));
    }
    EXPECT_EQ(assigns->GetAllAssigns().Size(), 300);
    // Every seventh name is enough of a sample: "name7:f" must become "C:/p7/f".
    for (int i = 0; i < 300; i += 7) {
        String text;
        text.Format("name%d:f", i);
        String expected;
        expected.Format("C:/p%d/f", i);
        EXPECT_EQ(assigns->ResolveAssignsInString(text), expected);
    }
}

TEST(AssignRegistryTest, DiscardEmptiesTheTable) {
    IoTest::Sandbox sandbox;
    Ptr<AssignRegistry> assigns = AssignRegistry::Create();
    assigns->Setup();
    EXPECT_TRUE(assigns->IsValid());
    EXPECT_TRUE(assigns->HasAssign("export"));
    assigns->Discard();
    EXPECT_FALSE(assigns->IsValid());
    EXPECT_FALSE(assigns->HasAssign("export"));
    // With the table empty, export is an unknown name and its text comes back unchanged.
    EXPECT_EQ(assigns->ResolveAssignsInString("export:x"), String("export:x"));
}

TEST(AssignRegistryTest, LoopingChainIsFatal) {
    // The two assigns lead to each other and the text grows at each step: "aa:z", "bb:x/z",
    // "aa:y/x/z". Resolving must give up and end the process instead of running on. EXPECT_EXIT
    // runs the block in a child process, so neither the exit nor the registry touches this one.
    // The message quotes the text first passed in, not the grown one.
    EXPECT_EXIT(
        {
            Ptr<AssignRegistry> assigns = AssignRegistry::Create();
            assigns->SetAssign(Assign("aa", "bb:x"));
            assigns->SetAssign(Assign("bb", "aa:y"));
            assigns->ResolveAssignsInString("aa:z");
        },
        ::testing::ExitedWithCode(3), "ResolveAssignsInString\\(\\): the assigns in 'aa:z' do not resolve");
}

TEST(AssignRegistryTest, SystemAndProjectAssignsLeadToTheDataRoot) {
    IoTest::Sandbox temp;
    Ptr<AssignRegistry> assigns = AssignRegistry::Create();
    assigns->Setup();

    EXPECT_EQ(assigns->GetAssign("home"), String("file://") + String(temp.Path().c_str()));
    EXPECT_EQ(assigns->GetAssign("temp"), String("file:///"));
    EXPECT_EQ(assigns->GetAssign("user"), assigns->GetAssign("appdata"));
    EXPECT_EQ(assigns->GetAssign("appdata"),
              String("file://") + String(Platform::SystemFolders::AppDataFolder().c_str()));
    // 6 system assigns and 26 project assigns.
    EXPECT_EQ(assigns->GetAllAssigns().Size(), 32);

    const String root = String("file://") + String(temp.Path().c_str());
    struct Case {
        const char* locator;
        const char* below;
    };
    const Case cases[] = {
        {"export:texts", "/export/texts"},
        {"export:db/game.db4", "/export/db/game.db4"},
        {"shd:", "/export_win32/system/shaders"},
        {"wmdl:", "/export_win32/w2dmodels/levels"},
        {"textures:levels/x", "/export_win32/textures/levels/x"},
        {"stream:x.ogg", "/music//x.ogg"},
        {"root:branding", "/branding"},
    };
    // Each locator ends up below the sandbox, through however many assigns it takes. With nothing
    // after the colon, as in "shd:", no slash is left at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locator);
        EXPECT_EQ(assigns->ResolveAssignsInString(c.locator), root + String(c.below));
    }

    // Through a URI the locator becomes the native path.
    const IO::URI uri = assigns->ResolveAssigns(IO::URI("export:db/game.db4"));
    EXPECT_EQ(uri.GetHostAndLocalPath(), String(temp.Path().c_str()) + String("/export/db/game.db4"));
}

TEST(AssignRegistryTest, RootIsTheCoreServersRootDirectory) {
    IoTest::Sandbox temp;
    const String home = String("file://") + String(temp.Path().c_str());
    // Must exist before Setup, which takes the root assign from it.
    Ptr<Core::CoreServer> coreServer = Core::CoreServer::Create();
    {
        // Kept in its own block so that this registry is gone before the second one is created.
        Ptr<AssignRegistry> assigns = AssignRegistry::Create();
        assigns->Setup();
        EXPECT_EQ(assigns->GetAssign("root"), String("home:"));
    }
    coreServer->SetRootDirectory("home:game");
    // A fresh registry is set up after the change, so its Setup reads the new root directory.
    Ptr<AssignRegistry> assigns = AssignRegistry::Create();
    assigns->Setup();
    EXPECT_EQ(assigns->GetAssign("root"), String("home:game"));
    // The chain now passes through "home:game", which puts "/game" between the sandbox path and
    // "/export/texts".
    EXPECT_EQ(assigns->ResolveAssignsInString("export:texts"), home + String("/game/export/texts"));
    EXPECT_EQ(assigns->ResolveAssignsInString("tex:x.dds"), home + String("/game/export_win32/textures/x.dds"));
}

} // namespace
