#pragma once

#include "io/Stream.h"
#include "io/Win360FSWrapper.h"

namespace IO {

// A stream on a file of the local file system, named by a "file" URI. Opening
// a missing file for reading (or a directory) fails; read and write failures
// are fatal, naming the file and the system's reason. Flush pushes the data
// to the device. Map reads the whole file into a block on the Scratch heap.
//
// The stream keeps its own position and the file size it last saw, so that
// the Eof test of a read loop costs no system call until the end is near; a
// read that comes up short, and every GetSize, asks the file system again.
class FileStream : public Stream {
    CORVANE_DECLARE_CLASS(IO::FileStream);

public:
    FileStream() = default;

    bool CanRead() const override;
    bool CanWrite() const override;
    bool CanSeek() const override;
    bool CanBeMapped() const override;
    int32_t GetSize() const override;
    int32_t GetPosition() const override;
    bool Open() override;
    void Close() override;
    void Write(const void* buffer, int32_t count) override;
    int32_t Read(void* buffer, int32_t count) override;
    void Seek(int32_t offset, SeekOrigin origin) override;
    void Flush() override;
    bool Eof() const override;
    void* Map() override;
    void Unmap() override;

    // Cuts or extends the open file to the size; false when the system refuses.
    bool Truncate(int32_t sizeBytes);
    // For a file written whole under a name of its own (a copy, a file
    // written beside the one it replaces): a failed write deletes it before
    // the process ends, so that no torn file stays behind.
    void SetRemoveWhenWriteFails(bool remove) { _removeWhenWriteFails = remove; }
    // For a file the game can do without (the log): a write or flush that
    // fails is noted instead of ending the process, and later writes are
    // dropped. The writer asks HasWriteFailed and gives the file up.
    void SetWriteFailuresTolerated(bool tolerated) { _writeFailuresTolerated = tolerated; }
    bool HasWriteFailed() const { return !_writeFailure.IsEmpty(); }
    // The system's reason for the first failed write, or empty.
    const Util::String& GetWriteFailure() const { return _writeFailure; }

protected:
    ~FileStream() override;

private:
    // Fatal unless failures are tolerated.
    void FailWrite(const char* what);

    Win360::Win360FSWrapper::Handle _handle = Win360::Win360FSWrapper::kNullHandle;
    void* _mappedContent = nullptr;
    bool _removeWhenWriteFails = false;
    bool _writeFailuresTolerated = false;
    Util::String _writeFailure;
    uint32_t _position = 0;
    // Refreshed by const queries too.
    mutable uint32_t _knownSize = 0;
};

} // namespace IO
