/*
 * Runs an IoServer against a throwaway folder and checks its results on the real disk, from server
 * lifetime and stream creation to copies, checksums and listings. The fixture sets up the folder
 * and environment first, then creates the server, whose assigns turn names such as "export:" and
 * "wmdl:" into paths below that folder. Tests usually write files directly, act on them through
 * the server, and read them back directly, so that a fault in the server cannot hide itself. Fatal
 * errors are checked in child processes that must exit with code 3 and a matching message.
 */
#include "io/IoServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "foundation/core/Ptr.h"
#include "foundation/util/Crc.h"
#include "io/AssignRegistry.h"
#include "io/FileStream.h"
#include "io/IoSandbox.h"
#include "io/IoTestFiles.h"
#include "io/MissingFile.h"
#include "io/SchemeRegistry.h"
#include "platform/FileSystem.h"
#include "support/FileContents.h"

namespace {

using IO::IoServer;
using IO::Stream;
using IO::URI;
using Util::String;

// A server on a fresh data root; "home:" and "root:" are the sandbox.
class IoServerTest : public ::testing::Test {
protected:
    // At and Path name the same place: At as a URI for the server, Path as plain text for looking
    // at the disk without it. At starts from the sandbox's own path, so it needs no assign to
    // resolve.
    URI At(const std::string& name) const { return URI((_sandbox / name).c_str()); }
    std::string Path(const std::string& name) const { return _sandbox / name; }
    bool IsDir(const std::string& name) const {
        return Platform::FileSystem::DirectoryExists(Path(name).c_str());
    }

    // The order of these two members matters. The sandbox sets the environment overrides in its
    // constructor, so it must exist before the server is created, and it is destroyed after the
    // server has gone.
    IoTest::Sandbox _sandbox;
    Ptr<IoServer> _server = IoServer::Create();
};

TEST_F(IoServerTest, IsTheThreadsServerAndSharesTheRegistries) {
    EXPECT_EQ(IoServer::Instance(), _server.Get());
    ASSERT_TRUE(IO::AssignRegistry::HasInstance());
    ASSERT_TRUE(IO::SchemeRegistry::HasInstance());
    EXPECT_TRUE(IO::AssignRegistry::Instance()->HasAssign("export"));
    EXPECT_TRUE(IO::SchemeRegistry::Instance()->IsUriSchemeRegistered("file"));

    IO::AssignRegistry* assigns = IO::AssignRegistry::Instance();
    // Kept only to compare addresses. The server it points to is released when the thread's
    // function returns, so it must not be dereferenced after the join.
    IoServer* otherServer = nullptr;
    bool sharesAssigns = false;
    std::thread other([&] {
        Ptr<IoServer> server = IoServer::Create();
        otherServer = IoServer::Instance();
        sharesAssigns = IO::AssignRegistry::Instance() == assigns;
    });
    other.join();
    EXPECT_NE(otherServer, nullptr);
    EXPECT_NE(otherServer, _server.Get());
    EXPECT_TRUE(sharesAssigns);
    // The other thread's server is gone, ours still stands with the registries.
    EXPECT_EQ(IoServer::Instance(), _server.Get());
    EXPECT_EQ(IO::AssignRegistry::Instance(), assigns);

    // Drops the last server in the process, which takes both registries with it. The end of the
    // other thread's server above did not, because this one was still held.
    _server = nullptr;
    EXPECT_EQ(IoServer::Instance(), nullptr);
    EXPECT_FALSE(IO::AssignRegistry::HasInstance());
    EXPECT_FALSE(IO::SchemeRegistry::HasInstance());
}

// Uses no fixture, since a server held by the main thread would already have set up the registries
// and there would be no race to create them.
TEST(IoServerThreadsTest, ServersBuiltAtOnceShareOneSetOfRegistries) {
    IoTest::Sandbox sandbox;
    constexpr int kThreads = 8;
    // Holds the threads back until the eighth arrives, so that their Create calls overlap as
    // closely as possible.
    std::latch start(kThreads);
    // Every thread holds its server until all have looked at the registries.
    std::latch looked(kThreads);
    // Each thread writes only to its own index and the main thread reads after the joins, so these
    // arrays need no lock.
    IO::AssignRegistry* assigns[kThreads] = {};
    IO::SchemeRegistry* schemes[kThreads] = {};
    bool resolved[kThreads] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; i++) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            Ptr<IoServer> server = IoServer::Create();
            assigns[i] = IO::AssignRegistry::Instance();
            schemes[i] = IO::SchemeRegistry::Instance();
            resolved[i] = URI("export:db/game.db4").Scheme() == "file";
            // Without this wait an early thread could release the only server and the registries
            // with it. A later thread would then build new ones, and the pointers could differ
            // although nothing is wrong.
            looked.arrive_and_wait();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int i = 0; i < kThreads; i++) {
        SCOPED_TRACE(i);
        EXPECT_NE(assigns[i], nullptr);
        EXPECT_EQ(assigns[i], assigns[0]);
        EXPECT_EQ(schemes[i], schemes[0]);
        EXPECT_TRUE(resolved[i]);  // never a registry that is not set up yet
    }
    EXPECT_FALSE(IO::AssignRegistry::HasInstance());
    EXPECT_FALSE(IO::SchemeRegistry::HasInstance());
}

TEST_F(IoServerTest, CreateStreamResolvesAssignsAndLeavesTheStreamClosed) {
    ASSERT_TRUE(_server->CreateDirectory(URI("export:db")));
    ASSERT_TRUE(TestSupport::WriteFile(Path("export/db/game.db4"), "data"));

    Ptr<Stream> stream = _server->CreateStream(URI("export:db/game.db4"));
    ASSERT_TRUE(stream.IsValid());
    EXPECT_TRUE(stream->IsA(IO::FileStream::RTTI));
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_EQ(stream->GetAccessMode(), Stream::ReadAccess);
    EXPECT_EQ(stream->GetAccessPattern(), Stream::Sequential);
    EXPECT_EQ(stream->GetURI().Scheme(), String("file"));
    EXPECT_EQ(stream->GetURI().GetHostAndLocalPath(), String(Path("export/db/game.db4").c_str()));
    ASSERT_TRUE(stream->Open());
    char buffer[8] = {};
    // Asks for 8 bytes of a 4-byte file and gets the count really read. The buffer starts zeroed,
    // so the untouched fifth byte ends the string for the next check.
    EXPECT_EQ(stream->Read(buffer, 8), 4);
    EXPECT_STREQ(buffer, "data");
}

TEST_F(IoServerTest, CreateStreamForAnUnknownSchemeIsFatal) {
    EXPECT_EXIT(
        {
            _sandbox.RemoveNow();
            _server->CreateStream(URI("web:x"));
        },
        ::testing::ExitedWithCode(3),
                "IO::IoServer::CreateStream\\(\\): no stream class for the scheme 'web'");
}

// A data root from the program's folder ends in "/", and assigns join it with
// another: fatal messages named "…/bin//export_win32/…".
TEST(MissingFileTest, APlaceIsNamedAsThePlayerWouldTypeIt) {
    const struct {
        const char* uri;
        const char* place;
    } cases[] = {
        {"file:///games/corvane//export_win32/system/shaders/shaders.dic",
         "/games/corvane/export_win32/system/shaders/shaders.dic"},
        {"file:///games///a.txt", "/games/a.txt"},
        {"file:///games/a.txt", "/games/a.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IO::DescribeFilePlace(URI(c.uri)), String(c.place)) << c.uri;
    }
}

TEST_F(IoServerTest, CreateDirectoryMakesEveryMissingParent) {
    EXPECT_TRUE(_server->CreateDirectory(At("a/b/c")));
    EXPECT_TRUE(IsDir("a/b/c"));
    EXPECT_TRUE(_server->CreateDirectory(At("a/b/c")));  // everything exists
    EXPECT_TRUE(_server->CreateDirectory(At("a/x/")));    // a trailing separator
    EXPECT_TRUE(IsDir("a/x"));
    // "user:" lies below the sandbox's "appdata" folder because the sandbox points XDG_DATA_HOME
    // there.
    EXPECT_TRUE(_server->CreateDirectory(URI("user:Quellant/game")));
    EXPECT_TRUE(IsDir("appdata/Quellant/game"));

    // A file in the way: the first level that cannot be made ends it.
    ASSERT_TRUE(TestSupport::WriteFile(Path("file"), "x"));
    EXPECT_FALSE(_server->CreateDirectory(At("file/sub/deeper")));
    EXPECT_FALSE(_server->CreateDirectory(URI()));  // no path
}

TEST_F(IoServerTest, ExistenceDeletionAndAttributes) {
    ASSERT_TRUE(TestSupport::WriteFile(Path("f"), "x"));
    ASSERT_TRUE(_server->CreateDirectory(At("d")));
    EXPECT_TRUE(_server->FileExists(At("f")));
    EXPECT_FALSE(_server->FileExists(At("d")));
    EXPECT_TRUE(_server->DirectoryExists(At("d")));
    EXPECT_FALSE(_server->DirectoryExists(At("f")));
    EXPECT_TRUE(_server->DirectoryExists(URI("root:")));
    // A zip URI never asks the archives; its path goes to the file system.
    IO::URI zip;
    zip.SetScheme("zip");
    zip.SetLocalPath(Path("d").c_str());
    EXPECT_TRUE(_server->DirectoryExists(zip));

    EXPECT_FALSE(_server->IsReadOnly(At("f")));
    _server->SetReadOnly(At("f"), true);
    EXPECT_TRUE(_server->IsReadOnly(At("f")));
    // A missing file counts as read-only, so a true result does not prove that the file exists.
    EXPECT_TRUE(_server->IsReadOnly(At("missing")));
    // Setting the time opens the file for writing, which a read-only file
    // refuses to anyone but root.
    _server->SetReadOnly(At("f"), false);
    EXPECT_FALSE(_server->IsReadOnly(At("f")));

    const IO::FileTime when(126444736000000000ULL);
    _server->SetFileWriteTime(At("f"), when);
    EXPECT_EQ(_server->GetFileWriteTime(At("f")), when);

    EXPECT_FALSE(_server->DeleteDirectory(At("missing")));
    EXPECT_TRUE(_server->DeleteFile(At("f")));
    EXPECT_FALSE(_server->FileExists(At("f")));
    EXPECT_TRUE(_server->DeleteDirectory(At("d")));
    EXPECT_FALSE(_server->DirectoryExists(At("d")));
}

TEST_F(IoServerTest, CopyFileInBlocksOverAReadOnlyTarget) {
    // More than two copy blocks, ending inside the third.
    const std::string bytes = IoTest::PatternBytes(2 * IoServer::kCopyBufferSize + 12345);
    ASSERT_TRUE(TestSupport::WriteFile(Path("big"), bytes));
    ASSERT_TRUE(TestSupport::WriteFile(Path("target"), "old content"));
    _server->SetReadOnly(At("target"), true);
    EXPECT_TRUE(_server->CopyFile(At("big"), At("target")));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both large binary strings on a
    // mismatch.
    EXPECT_TRUE(TestSupport::ReadFile(Path("target")) == bytes);
    EXPECT_FALSE(_server->IsReadOnly(At("target")));

    ASSERT_TRUE(TestSupport::WriteFile(Path("empty"), ""));
    EXPECT_TRUE(_server->CopyFile(At("empty"), At("copy")));
    EXPECT_TRUE(_server->FileExists(At("copy")));
    EXPECT_EQ(TestSupport::ReadFile(Path("copy")), "");
}

TEST_F(IoServerTest, CopyFileOntoItselfKeepsTheContent) {
    ASSERT_TRUE(_server->CreateDirectory(At("d")));
    ASSERT_TRUE(TestSupport::WriteFile(Path("f"), "precious"));
    std::filesystem::create_hard_link(Path("f"), Path("hard"));
    std::filesystem::create_symlink(Path("f"), Path("soft"));
    // Four ways to name one file: the same text, a detour through "d", a hard link and a symbolic
    // link. Comparing the URIs as text would catch only the first, and opening the target for
    // writing would empty the source before it is read. The folder "d" must exist for "d/../f" to
    // resolve.
    for (const char* other : {"f", "d/../f", "hard", "soft"}) {
        SCOPED_TRACE(other);
        // Set again in each round, because the copy before it left the file writable.
        _server->SetReadOnly(At("f"), true);
        EXPECT_TRUE(_server->CopyFile(At("f"), At(other)));
        EXPECT_EQ(TestSupport::ReadFile(Path("f")), "precious");
        EXPECT_FALSE(_server->IsReadOnly(At("f")));  // writable, as after any copy
    }
    // Through assigns too.
    ASSERT_TRUE(_server->CreateDirectory(URI("export:")));
    ASSERT_TRUE(TestSupport::WriteFile(Path("export/game.db4"), "db"));
    EXPECT_TRUE(_server->CopyFile(URI("export:game.db4"), URI("root:export/game.db4")));
    EXPECT_EQ(TestSupport::ReadFile(Path("export/game.db4")), "db");
}

TEST_F(IoServerTest, CopyFileThatCannotOpenIsFatal) {
    // Lies outside the sandbox, so it outlives RemoveNow. The source then opens, and the failure
    // comes from the target, whose parent folders do not exist.
    const URI fixture(CORVANE_TEST_DATA "/io/small.txt");
    EXPECT_EXIT(
        {
            _sandbox.RemoveNow();
            _server->CopyFile(At("missing"), At("to"));
        },
        ::testing::ExitedWithCode(3),
        "IO::IoServer::CopyFile\\(\\): could not open source file 'file:///.*/missing'");
    EXPECT_EXIT(
        {
            _sandbox.RemoveNow();
            _server->CopyFile(fixture, At("no/folder/to"));
        },
        ::testing::ExitedWithCode(3),
        "IO::IoServer::CopyFile\\(\\): could not open target file 'file:///.*/no/folder/to'");
}

TEST_F(IoServerTest, ComputeFileCrcOverBlocks) {
    // Three full blocks and 17 bytes more, so the sum must carry over block borders and take in a
    // short last block. The expected value comes from one Compute call over the whole string.
    const std::string bytes = IoTest::PatternBytes(3 * IoServer::kCrcBufferSize + 17);
    ASSERT_TRUE(TestSupport::WriteFile(Path("data"), bytes));
    Util::Crc crc;
    crc.Begin();
    crc.Compute(bytes.data(), bytes.size());
    crc.End();
    EXPECT_EQ(_server->ComputeFileCrc(At("data")), crc.GetResult());

    ASSERT_TRUE(TestSupport::WriteFile(Path("empty"), ""));
    EXPECT_EQ(_server->ComputeFileCrc(At("empty")), 0u);
    // Kept last, since a forked child shares the sandbox path with its parent: after RemoveNow the
    // files written above may be gone.
    EXPECT_EXIT(
        {
            _sandbox.RemoveNow();
            _server->ComputeFileCrc(At("missing"));
        },
        ::testing::ExitedWithCode(3),
                "IO::IoServer::ComputeFileCrc\\(\\): could not open file '.*/missing'!");
}

TEST_F(IoServerTest, ListingsThroughLocators) {
    // Also makes the parent "levels" folder, which the direct writes below need.
    ASSERT_TRUE(_server->CreateDirectory(URI("wmdl:level01")));
    ASSERT_TRUE(_server->CreateDirectory(URI("wmdl:level02")));
    for (const char* name : {"level01.zip", "level02.zip", "readme.txt"}) {
        ASSERT_TRUE(TestSupport::WriteFile(Path(std::string("export_win32/w2dmodels/levels/") + name), "x"));
    }
    using Names = Util::Array<String>;
    EXPECT_EQ(_server->ListFiles(URI("wmdl:"), "*"), (Names{"level01.zip", "level02.zip", "readme.txt"}));
    // The pattern ignores case, so "*.ZIP" finds "level01.zip". The expected names are compared in
    // order, and the two level folders must not appear among the files.
    EXPECT_EQ(_server->ListFiles(URI("wmdl:"), "*.ZIP"), (Names{"level01.zip", "level02.zip"}));
    const Names dirs = _server->ListDirectories(URI("wmdl:"), "level*");
    EXPECT_EQ(dirs.Size(), 2);
    // A folder that does not exist gives an empty list and no fatal error.
    EXPECT_TRUE(_server->ListFiles(URI("wmdl:missing"), "*").IsEmpty());
    EXPECT_TRUE(_server->ListDirectories(URI("wmdl:missing"), "*").IsEmpty());
}

TEST_F(IoServerTest, StandardArchivesAreOptional) {
    // Level names that are no zip files, some shorter than ".zip", still lead
    // to (failing) mount attempts and nothing else.
    ASSERT_TRUE(_server->CreateDirectory(URI("wmdl:")));
    // "level01.zip" has the right ending but holds a single "x", so it cannot be mounted as an
    // archive.
    for (const char* name : {"ab", "level01.zip", "x.txt"}) {
        ASSERT_TRUE(TestSupport::WriteFile(Path(std::string("export_win32/w2dmodels/levels/") + name), "x"));
    }
    _server->MountStandardArchives();
    EXPECT_FALSE(_server->IsArchiveMounted(URI("root:export_win32")));
    EXPECT_FALSE(_server->MountArchive(URI("export:texts")));
    // Must also be harmless when nothing was mounted, as is the case here.
    _server->UnmountStandardArchives();
    // Loose files serve in place of the archives.
    EXPECT_TRUE(_server->FileExists(URI("wmdl:level01.zip")));
}

} // namespace
