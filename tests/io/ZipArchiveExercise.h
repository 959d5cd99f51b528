#pragma once

#include <minizip/unzip.h>

#include <string>
#include <vector>

#include "foundation/core/Ptr.h"
#include "io/Archive.h"
#include "io/ArchiveFileSystem.h"
#include "io/ZipFileStream.h"

namespace IoTest {

// The entry names of the archive, or false when minizip cannot walk its
// central directory to the end. Mounting such an archive ends the process
// with a fatal message by design, so a run over random input skips it.
inline bool WalkCentralDirectory(const std::string& zipPath, std::vector<std::string>& names) {
    unzFile zip = unzOpen64(zipPath.c_str());
    if (zip == nullptr) {
        return true;  // not a zip archive: mounting fails without ending the process
    }
    unz_global_info64 info = {};
    int result = unzGetGlobalInfo64(zip, &info);
    if (result == UNZ_OK && info.number_entry == 0) {
        unzClose(zip);
        return true;
    }
    result = unzGoToFirstFile(zip);
    while (result == UNZ_OK) {
        char name[1024];
        unz_file_info64 file = {};
        result = unzGetCurrentFileInfo64(zip, &file, name, sizeof(name), nullptr, 0, nullptr, 0);
        if (result != UNZ_OK) {
            break;
        }
        if (file.size_filename < sizeof(name)) {
            names.emplace_back(name);
        }
        result = unzGoToNextFile(zip);
    }
    unzClose(zip);
    return result == UNZ_END_OF_LIST_OF_FILE;
}

// Mounts "<mountPath>.zip" on the file system, looks up, lists and reads
// every entry its central directory names, and unmounts it. Returns the
// number of entries that opened; what matters is that nothing crashes.
inline int MountAndReadEverything(IO::ArchiveFileSystem& fileSystem, const std::string& mountPath) {
    std::vector<std::string> names;
    if (!WalkCentralDirectory(mountPath + ".zip", names)) {
        return -1;
    }
    const IO::URI uri(mountPath.c_str());
    const Ptr<IO::Archive> archive = fileSystem.Mount(uri);
    if (!archive.IsValid()) {
        return 0;
    }
    int opened = 0;
    for (const std::string& name : names) {
        const Util::String path(name.c_str());
        archive->FindDirEntry(path);
        archive->ListFiles(path, "*");
        archive->ListDirectories(path, "*");
        if (archive->FindFileEntry(path) == nullptr) {
            continue;
        }
        IO::URI zipUri = uri;
        zipUri.SetScheme("zip");
        zipUri.SetQuery(Util::String("file=") + path);
        Ptr<IO::ZipFileStream> stream = IO::ZipFileStream::Create();
        stream->SetURI(zipUri);
        if (stream->Open()) {
            opened++;
            char buffer[256];
            stream->Seek(-3, IO::Stream::End);
            stream->Read(buffer, sizeof(buffer));
            stream->Close();
        }
    }
    fileSystem.Unmount(archive);
    return opened;
}

} // namespace IoTest
