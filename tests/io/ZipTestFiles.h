#pragma once

#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace IoTest {

// One entry of a test archive. A name ending in '/' is a directory entry.
struct ZipEntry {
    std::string name;
    std::string data;
    bool deflate = true;
    const char* password = nullptr;
    // Raw entries are stored as given, with the CRC and uncompressed size the
    // central directory is to state: how damaged archives are made.
    bool raw = false;
    uint32_t crc = 0;
    uint64_t statedSize = 0;
};

// A stored entry whose central directory states a wrong CRC.
inline ZipEntry BadCrcEntry(const std::string& name, const std::string& data) {
    ZipEntry entry{name, data};
    entry.raw = true;
    entry.crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                            static_cast<uInt>(data.size()))) ^ 0x5a5a5a5au;
    entry.statedSize = data.size();
    return entry;
}

// A stored entry with the right CRC whose central directory states a size of its own.
inline ZipEntry StatedSizeEntry(const std::string& name, const std::string& data, uint64_t statedSize) {
    ZipEntry entry{name, data};
    entry.raw = true;
    entry.crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                            static_cast<uInt>(data.size())));
    entry.statedSize = statedSize;
    return entry;
}

// Writes a zip archive with the entries in the given (central-directory)
// order; false when it cannot be written.
inline bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        return false;
    }
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info = {};
        const uLong dataCrc = crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                    static_cast<uInt>(entry.data.size()));
        const int method = entry.raw || !entry.deflate ? 0 : Z_DEFLATED;
        const int level = method == 0 ? 0 : Z_DEFAULT_COMPRESSION;
        int result = zipOpenNewFileInZip3(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                          level, entry.raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                          Z_DEFAULT_STRATEGY, entry.password, dataCrc);
        if (result == ZIP_OK && !entry.data.empty()) {
            result = zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size()));
        }
        if (result == ZIP_OK) {
            result = entry.raw ? zipCloseFileInZipRaw64(zip, entry.statedSize, entry.crc) : zipCloseFileInZip(zip);
        }
        ok = ok && result == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

} // namespace IoTest
