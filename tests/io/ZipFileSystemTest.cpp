/*
 * Checks the file system that mounts zip archives and finds files in them: its singletons,
 * mounting and unmounting, which archive answers for a path, the conversion of file URIs to zip
 * URIs, and reads from several threads. Each test writes its archives into a sandbox, mounts them
 * by path without ".zip", and then asks the file system or an archive. Entry names are resolved
 * against the folder the archives lie in, so entries of different archives can stand for the same
 * path. Contents are read back through a ZipFileStream, which ties lookup, URI and stream
 * together.
 */
#include "io/ZipFileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/core/Ptr.h"
#include "io/Archive.h"
#include "io/ArchiveFileSystem.h"
#include "io/IoSandbox.h"
#include "io/IoTestFiles.h"
#include "io/SchemeRegistry.h"
#include "io/ZipFileStream.h"
#include "io/ZipTestFiles.h"

namespace {

using IO::Archive;
using IO::ArchiveFileSystem;
using IO::URI;
using Util::String;

// A file system with its scheme registry, and a folder of archives.
class ZipFileSystemTest : public ::testing::Test {
protected:
    // The registry is set up first, so that it is ready when the file system's own Setup runs;
    // after both, "zip" leads to ZipFileStream.
    void SetUp() override {
        _schemes->Setup();
        _fileSystem->Setup();
    }

    URI At(const std::string& name) const { return URI((_sandbox / name).c_str()); }
    // A failed ASSERT leaves just this helper, not the test that called it; the tests stop at
    // their own check of Mount.
    void WriteZip(const std::string& name, const std::vector<IoTest::ZipEntry>& entries) const {
        ASSERT_TRUE(IoTest::WriteZip(_sandbox / (name + ".zip"), entries));
    }
    // The bytes of the file as the archive that holds it gives them.
    std::string ReadThrough(const Ptr<Archive>& archive, const std::string& name) const {
        Ptr<IO::ZipFileStream> stream = IO::ZipFileStream::Create();
        // The URI is made by the given archive and names it, so the bytes come from that one even
        // when another mounted archive holds the same path.
        stream->SetURI(archive->ConvertToZipURI(At(name)));
        if (!stream->Open()) {
            // A text no test entry contains, so that a failed Open cannot pass for an empty or a
            // short entry.
            return "<not open>";
        }
        std::string bytes(static_cast<size_t>(stream->GetSize()), '\0');
        stream->Read(bytes.data(), stream->GetSize());
        return bytes;
    }

    IoTest::Sandbox _sandbox;
    Ptr<IO::SchemeRegistry> _schemes = IO::SchemeRegistry::Create();
    Ptr<ArchiveFileSystem> _fileSystem = ArchiveFileSystem::Create();
};

TEST_F(ZipFileSystemTest, InstancesAndTheZipScheme) {
    // One object answers for all three classes, so the pointers must be equal, and further down
    // all three must be gone once it is destroyed.
    EXPECT_EQ(ArchiveFileSystem::Instance(), _fileSystem.Get());
    EXPECT_EQ(IO::ZipFileSystem::Instance(), _fileSystem.Get());
    EXPECT_EQ(IO::ArchiveFileSystemBase::Instance(), _fileSystem.Get());
    EXPECT_TRUE(_fileSystem->IsOpen());
    EXPECT_EQ(_schemes->GetStreamClassByUriScheme("zip"), &IO::ZipFileStream::RTTI);

    WriteZip("pack", {{"pack/a", "a"}});
    ASSERT_TRUE(_fileSystem->Mount(At("pack")).IsValid());
    // This reference keeps the archive object alive past Discard, so that it can still be asked
    // whether it is valid.
    const Ptr<Archive> archive = _fileSystem->LookupArchive(At("pack"));
    _fileSystem->Discard();
    EXPECT_FALSE(_fileSystem->IsOpen());
    EXPECT_FALSE(_schemes->IsUriSchemeRegistered("zip"));
    EXPECT_EQ(_fileSystem->GetNumArchives(), 0);
    EXPECT_FALSE(archive->IsValid());

    // Drops the fixture's reference; the object must go with it and clear its instances, which
    // shows that nothing else still held it.
    _fileSystem = nullptr;
    EXPECT_FALSE(ArchiveFileSystem::HasInstance());
    EXPECT_FALSE(IO::ZipFileSystem::HasInstance());
    EXPECT_FALSE(IO::ArchiveFileSystemBase::HasInstance());
}

TEST_F(ZipFileSystemTest, MountTwiceUnmountAndMissingArchives) {
    WriteZip("pack", {{"pack/a", "a"}});
    const Ptr<Archive> first = _fileSystem->Mount(At("pack"));
    ASSERT_TRUE(first.IsValid());
    EXPECT_TRUE(_fileSystem->IsMounted(At("pack")));
    EXPECT_EQ(_fileSystem->LookupArchive(At("pack")), first);
    // A second mount gives the archive already mounted, not a second copy.
    EXPECT_EQ(_fileSystem->Mount(At("pack")), first);
    EXPECT_EQ(_fileSystem->GetNumArchives(), 1);

    // Missing archives mount nothing; unmounting what is not mounted does nothing.
    EXPECT_FALSE(_fileSystem->Mount(At("missing")).IsValid());
    _fileSystem->UnmountByURI(At("missing"));
    // A second archive over the same file that was never mounted. Unmount must go by the object
    // and not by its path: otherwise it would take out the mounted archive, or invalidate the
    // stray one.
    Ptr<Archive> stray = Archive::Create();
    ASSERT_TRUE(stray->Setup(At("pack")));
    _fileSystem->Unmount(stray);
    _fileSystem->Unmount(nullptr);
    EXPECT_TRUE(stray->IsValid());
    EXPECT_EQ(_fileSystem->GetNumArchives(), 1);
    EXPECT_TRUE(first->IsValid());

    _fileSystem->UnmountByURI(At("pack"));
    EXPECT_FALSE(_fileSystem->IsMounted(At("pack")));
    // Unmounting invalidates the archive even though the test still holds a reference to it.
    EXPECT_FALSE(first->IsValid());
    EXPECT_EQ(_fileSystem->LookupArchive(At("pack")), nullptr);
    // The file is still readable from a fresh mount.
    const Ptr<Archive> again = _fileSystem->Mount(At("pack"));
    ASSERT_TRUE(again.IsValid());
    _fileSystem->Unmount(again);
    EXPECT_EQ(_fileSystem->GetNumArchives(), 0);
}

TEST_F(ZipFileSystemTest, FirstArchiveByKeyOrderWinsWhateverTheMountOrder) {
    // Both hold pack/shared.txt below the sandbox; "aaa" sorts before "pack".
    WriteZip("pack", {{"pack/shared.txt", "from pack"}, {"pack/own.txt", "own"}, {"pack/dir/x", "x"}});
    WriteZip("aaa", {{"pack/shared.txt", "from aaa"}, {"pack/dir/y", "y"}});
    // Mounted in the reverse of key order, so that a lookup going by mount order would give "pack"
    // and fail below.
    const Ptr<Archive> pack = _fileSystem->Mount(At("pack"));
    const Ptr<Archive> aaa = _fileSystem->Mount(At("aaa"));
    ASSERT_TRUE(pack.IsValid() && aaa.IsValid());

    EXPECT_EQ(_fileSystem->FindArchiveWithFile(At("pack/shared.txt")), aaa);
    EXPECT_EQ(_fileSystem->FindArchiveWithFile(At("pack/own.txt")), pack);
    // Both archives hold something in pack/dir, so the first by key answers for the folder too.
    EXPECT_EQ(_fileSystem->FindArchiveWithDir(At("pack/dir")), aaa);
    EXPECT_EQ(_fileSystem->FindArchiveWithFile(At("pack/missing.txt")), nullptr);
    // Files and folders are kept apart: a folder is not found as a file, nor a file as a folder.
    EXPECT_EQ(_fileSystem->FindArchiveWithFile(At("pack/dir")), nullptr);
    EXPECT_EQ(_fileSystem->FindArchiveWithDir(At("pack/own.txt")), nullptr);
    EXPECT_EQ(ReadThrough(aaa, "pack/shared.txt"), "from aaa");
    EXPECT_EQ(ReadThrough(pack, "pack/shared.txt"), "from pack");
}

TEST_F(ZipFileSystemTest, ConvertToArchiveUriOnlyForFilesHeldByAnArchive) {
    WriteZip("pack", {{"pack/tex/a.dds", "a"}});
    ASSERT_TRUE(_fileSystem->Mount(At("pack")).IsValid());

    // The path of the result is that of the archive, and the entry moves into the query, relative
    // to the folder the archive lies in.
    const URI inside = _fileSystem->ConvertToArchiveURI(At("pack/tex/a.dds"));
    EXPECT_EQ(inside.Scheme(), String("zip"));
    EXPECT_EQ(inside.LocalPath(), At("pack").LocalPath());
    EXPECT_EQ(inside.Query(), String("file=pack/tex/a.dds"));

    const URI looseFile = _fileSystem->ConvertToArchiveURI(At("pack/tex/b.dds"));
    EXPECT_EQ(looseFile.AsString(), At("pack/tex/b.dds").AsString());
    URI otherScheme = At("pack/tex/a.dds");
    // The path is one the archive does hold, so the scheme alone must keep the URI as it is.
    otherScheme.SetScheme("http");
    EXPECT_EQ(_fileSystem->ConvertToArchiveURI(otherScheme).AsString(), otherScheme.AsString());
}

TEST_F(ZipFileSystemTest, ReadsFromOneArchiveOnSeveralThreadsTakeTurns) {
    std::vector<IoTest::ZipEntry> entries;
    for (int i = 0; i < 8; i++) {
        // Sizes run from 20000 to 27000 bytes, each different, so data from the wrong entry cannot
        // compare equal.
        entries.push_back({"pack/f" + std::to_string(i), IoTest::PatternBytes(20000 + i * 1000)});
    }
    WriteZip("pack", entries);
    const Ptr<Archive> archive = _fileSystem->Mount(At("pack"));
    ASSERT_TRUE(archive.IsValid());

    // One counter for each thread: no two threads write the same element, and the check is made
    // after all are joined.
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        // The thread number is captured by value because the loop changes it while threads run.
        // The rest is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; round++) {
                // Threads start one entry apart: in round 0 thread 0 reads f0 and thread 3 reads
                // f3. Twenty rounds take each thread through all 8 entries at least twice.
                const IoTest::ZipEntry& entry = entries[(t + round) % entries.size()];
                const IO::ZipFileEntry* file = archive->FindFileEntry(entry.name.c_str());
                std::string bytes(entry.data.size(), '\0');
                if (file == nullptr || !file->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), "") ||
                    bytes != entry.data) {
                    failures[t]++;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

// The zip URI carries the entry's path as the query's "file" value as it is,
// so names holding the query's own separators must still reach their entry.
TEST_F(ZipFileSystemTest, EntriesNamedWithQueryCharactersAreRead) {
    // "pack/R" is there to catch a query cut at "&": "pack/R&D.txt" would then quietly give
    // "prefix" instead of failing. "pack/x&pwd=y" looks just like an entry with a password and
    // must still be found by its whole name.
    WriteZip("pack", {{"pack/R&D.txt", "r and d"}, {"pack/R", "prefix"}, {"pack/a=b.txt", "a is b"},
                      {"pack/x&pwd=y", "odd"}});
    const Ptr<Archive> pack = _fileSystem->Mount(At("pack"));
    ASSERT_TRUE(pack.IsValid());
    EXPECT_EQ(ReadThrough(pack, "pack/R&D.txt"), "r and d");
    EXPECT_EQ(ReadThrough(pack, "pack/R"), "prefix");
    EXPECT_EQ(ReadThrough(pack, "pack/a=b.txt"), "a is b");
    EXPECT_EQ(ReadThrough(pack, "pack/x&pwd=y"), "odd");
}

} // namespace
