#include "io/IoServer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/core/Ptr.h"
#include "io/ArchiveFileSystem.h"
#include "io/IoSandbox.h"
#include "io/SchemeRegistry.h"
#include "io/ZipFileStream.h"
#include "io/ZipTestFiles.h"
#include "platform/FileSystem.h"
#include "support/FileContents.h"

namespace {

using IO::IoServer;
using IO::Stream;
using IO::URI;
using Util::String;
using Names = Util::Array<String>;

// A server on a fresh data root with "root:export_win32.zip" mounted. The
// archive and loose files both hold some of the same paths.
class IoServerArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(IoTest::WriteZip(Path("export_win32.zip"),
                                     {
                                         {"export_win32/system/data/a.xml", "archived a"},
                                         {"export_win32/system/data/b.xml", "archived b"},
                                         {"export_win32/textures/levels/", ""},
                                         {"export_win32/w2dmodels/levels/level01.zip", "listed only"},
                                         {"export_win32/w2dmodels/levels/level02.zip", "listed only"},
                                     }));
        ASSERT_TRUE(_server->CreateDirectory(URI("data:")));
        ASSERT_TRUE(TestSupport::WriteFile(Path("export_win32/system/data/a.xml"), "loose a"));
        ASSERT_TRUE(TestSupport::WriteFile(Path("export_win32/system/data/loose.xml"), "loose only"));
        ASSERT_TRUE(_server->MountArchive(URI("root:export_win32")));
    }

    std::string Path(const std::string& name) const { return _sandbox / name; }
    std::string Read(const URI& uri) const {
        Ptr<Stream> stream = _server->CreateStream(uri);
        stream->SetAccessMode(Stream::ReadAccess);
        if (!stream->Open()) {
            return "<not open>";
        }
        std::string bytes(static_cast<size_t>(stream->GetSize()), '\0');
        stream->Read(bytes.data(), stream->GetSize());
        stream->Close();
        return bytes;
    }

    IoTest::Sandbox _sandbox;
    Ptr<IoServer> _server = IoServer::Create();
};

TEST_F(IoServerArchiveTest, ArchiveEntriesShadowLooseFiles) {
    EXPECT_TRUE(_server->IsArchiveMounted(URI("root:export_win32")));
    EXPECT_TRUE(IO::SchemeRegistry::Instance()->IsUriSchemeRegistered("zip"));

    const Ptr<Stream> stream = _server->CreateStream(URI("data:b.xml"));
    EXPECT_TRUE(stream->IsA(IO::ZipFileStream::RTTI));
    EXPECT_EQ(stream->GetURI().Scheme(), String("zip"));
    EXPECT_FALSE(stream->IsOpen());

    EXPECT_EQ(Read(URI("data:a.xml")), "archived a");  // the archive wins over the loose file
    EXPECT_EQ(Read(URI("data:b.xml")), "archived b");  // only in the archive
    EXPECT_EQ(Read(URI("data:loose.xml")), "loose only");
    EXPECT_TRUE(_server->FileExists(URI("data:b.xml")));
    EXPECT_TRUE(_server->FileExists(URI("data:loose.xml")));
    EXPECT_FALSE(_server->FileExists(URI("data:missing.xml")));
    EXPECT_TRUE(_server->IsReadOnly(URI("data:b.xml")));
    EXPECT_FALSE(_server->IsReadOnly(URI("data:loose.xml")));
    EXPECT_EQ(_server->ComputeFileCrc(URI("data:a.xml")), _server->ComputeFileCrc(URI("data:a.xml")));

    // Copied out of the archive onto disk, inside the sandbox ("temp:" is the
    // bare "file:///", the root of the file system).
    EXPECT_TRUE(_server->CopyFile(URI("data:b.xml"), URI("root:b-copy.xml")));
    EXPECT_EQ(TestSupport::ReadFile(Path("b-copy.xml")), "archived b");

    _server->UnmountArchive(URI("root:export_win32"));
    EXPECT_FALSE(_server->IsArchiveMounted(URI("root:export_win32")));
    EXPECT_EQ(Read(URI("data:a.xml")), "loose a");
    EXPECT_FALSE(_server->FileExists(URI("data:b.xml")));
}

TEST_F(IoServerArchiveTest, DirectoriesHeldByAnArchiveAreListedFromItAlone) {
    EXPECT_TRUE(_server->DirectoryExists(URI("textures:levels")));  // only in the archive
    EXPECT_FALSE(Platform::FileSystem::DirectoryExists(Path("export_win32/textures").c_str()));
    // A folder that exists in the archive is not made on disk.
    EXPECT_TRUE(_server->CreateDirectory(URI("textures:levels")));
    EXPECT_FALSE(Platform::FileSystem::DirectoryExists(Path("export_win32/textures").c_str()));

    EXPECT_EQ(_server->ListFiles(URI("data:"), "*"), (Names{"a.xml", "b.xml"}));  // no loose.xml
    EXPECT_EQ(_server->ListFiles(URI("data:"), "b*"), (Names{"b.xml"}));
    EXPECT_EQ(_server->ListDirectories(URI("root:export_win32"), "*"),
              (Names{"system", "textures", "w2dmodels"}));

    URI zipDirectory(Path("export_win32/textures/levels").c_str());
    zipDirectory.SetScheme("zip");
    EXPECT_FALSE(_server->DirectoryExists(zipDirectory));  // a "zip" URI never asks the archives
}

TEST_F(IoServerArchiveTest, StandardArchivesListLevelsFromTheExportArchive) {
    // The level archives are loose files next to where the listing names them,
    // in folders that the IO server would take for the export archive's.
    for (const char* folder : {"export_win32/w2dmodels", "export_win32/w2dmodels/levels", "export_win32/textures",
                               "export_win32/textures/levels"}) {
        ASSERT_TRUE(Platform::FileSystem::CreateDirectory(Path(folder).c_str()));
    }
    ASSERT_TRUE(IoTest::WriteZip(Path("export_win32/w2dmodels/levels/level01.zip"),
                                 {{"level01/scene.xml", "level one"}}));
    ASSERT_TRUE(IoTest::WriteZip(Path("export_win32/textures/levels/level01.zip"),
                                 {{"level01/wall.dds", "wall"}}));
    ASSERT_TRUE(_server->CreateDirectory(URI("export:")));
    ASSERT_TRUE(IoTest::WriteZip(Path("export/texts.zip"), {{"texts/en.xml", "english"}}));

    _server->MountStandardArchives();
    EXPECT_TRUE(_server->IsArchiveMounted(URI("root:export_win32")));
    EXPECT_TRUE(_server->IsArchiveMounted(URI("wmdl:level01")));
    EXPECT_TRUE(_server->IsArchiveMounted(URI("textures:levels/level01")));
    EXPECT_FALSE(_server->IsArchiveMounted(URI("wmdl:level02")));  // listed, but no file
    EXPECT_TRUE(_server->IsArchiveMounted(URI("export:texts")));
    EXPECT_EQ(Read(URI("wmdl:level01/scene.xml")), "level one");
    EXPECT_EQ(Read(URI("textures:levels/level01/wall.dds")), "wall");
    EXPECT_EQ(Read(URI("export:texts/en.xml")), "english");

    // The last server gone, the file system and with it every archive goes.
    _server = nullptr;
    EXPECT_FALSE(IO::ArchiveFileSystem::HasInstance());
}

TEST_F(IoServerArchiveTest, ServersOnOtherThreadsShareTheMountedArchives) {
    std::string read;
    bool mounted = false;
    std::thread other([&] {
        Ptr<IoServer> server = IoServer::Create();
        mounted = server->IsArchiveMounted(URI("root:export_win32"));
        Ptr<Stream> stream = server->CreateStream(URI("data:b.xml"));
        stream->SetAccessMode(Stream::ReadAccess);
        if (stream->Open()) {
            read.resize(static_cast<size_t>(stream->GetSize()));
            stream->Read(read.data(), stream->GetSize());
        }
    });
    other.join();
    EXPECT_TRUE(mounted);
    EXPECT_EQ(read, "archived b");
    EXPECT_TRUE(_server->IsArchiveMounted(URI("root:export_win32")));
}

} // namespace

// Entry names travel as paths: characters that mean something in URI text
// must not cut them into a fragment or a query.
TEST_F(IoServerArchiveTest, EntryNamesWithUriCharactersOpen) {
    const std::vector<std::string> names = {
        "hash#tag.txt", "what?.txt", "a&b.txt", "k=v.txt", "100%.txt", "with blank.txt",
        "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x94\x91.txt", "mixed#1?x=2&y.txt",
    };
    std::vector<IoTest::ZipEntry> entries;
    for (const std::string& name : names) {
        entries.push_back({"odd/" + name, "data of " + name});
    }
    ASSERT_TRUE(IoTest::WriteZip(Path("odd.zip"), entries));
    ASSERT_TRUE(_server->MountArchive(URI(Path("odd").c_str())));

    const URI folder(Path("odd").c_str());
    EXPECT_EQ(_server->ListFiles(folder, "*").Size(), static_cast<int>(names.size()));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        URI file = folder;
        file.AppendLocalPath(name.c_str());
        EXPECT_TRUE(_server->FileExists(file));
        EXPECT_EQ(Read(file), "data of " + name);
        // A plain path in text form is a path too.
        EXPECT_EQ(Read(URI(Path("odd/" + name).c_str())), "data of " + name);
    }
}
