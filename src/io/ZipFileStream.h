#pragma once

#include "io/Stream.h"

namespace IO {

// The stream of one zip archive entry, for "zip" URIs: the URI's path names
// the mounted archive, its query the entry ("file=") and optionally the
// entry's password ("pwd="). Open inflates the whole entry into memory; the
// stream then reads, seeks and maps that buffer and never touches the
// archive again. Read only.
//
// Open fails silently for an archive that is not mounted or an entry it does
// not hold, and with a warning naming archive and entry when the entry cannot
// be read (bad CRC, damaged data, impossible sizes).
class ZipFileStream : public Stream {
    CORVANE_DECLARE_CLASS(IO::ZipFileStream);

public:
    ZipFileStream() = default;

    // The URI's text for messages and logs, with any entry password blanked.
    static Util::String AsRedactedString(const URI& uri);

    bool CanRead() const override;
    bool CanWrite() const override;
    bool CanSeek() const override;
    bool CanBeMapped() const override;
    int32_t GetSize() const override;
    int32_t GetPosition() const override;
    bool Open() override;
    void Close() override;
    int32_t Read(void* buffer, int32_t count) override;
    // Clamped to the entry.
    void Seek(int32_t offset, SeekOrigin origin) override;
    bool Eof() const override;
    // The decompressed entry itself, valid until Close.
    void* Map() override;
    void Unmap() override;

protected:
    ~ZipFileStream() override;

private:
    // Inflates the entry named by the URI; false leaves the buffer to Close.
    bool ReadEntry();

    int32_t _size = 0;
    int32_t _position = 0;
    unsigned char* _buffer = nullptr;
};

} // namespace IO
