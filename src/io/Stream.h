#pragma once

#include "foundation/core/RefCounted.h"
#include "io/MediaType.h"
#include "io/URI.h"

#include <cstdint>

namespace IO {

// A sequence of bytes with a URI: files, archive entries and memory buffers.
// Create, SetURI, SetAccessMode (and SetAccessPattern), Open, then read,
// write, seek or map as the class allows, Close. The base class does nothing
// and can do nothing; a stream belongs to one thread at a time.
class Stream : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(IO::Stream);

public:
    enum AccessMode : uint32_t {
        ReadAccess = 0,
        WriteAccess = 1,
        AppendAccess = 2,
        ReadWriteAccess = 3,
    };
    // A hint for the file system.
    enum AccessPattern : uint32_t {
        Random = 0,
        Sequential = 1,
    };
    enum SeekOrigin : int32_t {
        Begin = 0,
        Current = 1,
        End = 2,
    };

    Stream() = default;

    void SetURI(const URI& uri) { _uri = uri; }
    const URI& GetURI() const { return _uri; }
    void SetAccessMode(AccessMode accessMode) { _accessMode = accessMode; }
    AccessMode GetAccessMode() const { return _accessMode; }
    void SetAccessPattern(AccessPattern accessPattern) { _accessPattern = accessPattern; }
    AccessPattern GetAccessPattern() const { return _accessPattern; }
    void SetMediaType(const MediaType& mediaType) { _mediaType = mediaType; }
    const MediaType& GetMediaType() const { return _mediaType; }
    bool IsOpen() const { return _isOpen; }
    bool IsMapped() const { return _isMapped; }

    virtual bool CanRead() const;
    virtual bool CanWrite() const;
    virtual bool CanSeek() const;
    virtual bool CanBeMapped() const;
    virtual void SetSize(int32_t sizeBytes);
    virtual int32_t GetSize() const;
    virtual int32_t GetPosition() const;
    // False when the stream cannot be opened; it then stays closed.
    virtual bool Open();
    virtual void Close();
    virtual void Write(const void* buffer, int32_t count);
    // The bytes read: fewer than asked only at the end.
    virtual int32_t Read(void* buffer, int32_t count);
    virtual void Seek(int32_t offset, SeekOrigin origin);
    virtual void Flush();
    virtual bool Eof() const;
    // The whole content; the block stays the stream's until Unmap.
    virtual void* Map();
    virtual void Unmap();

protected:
    ~Stream() override;

    // For the streams whose content is one block of sizeBytes in memory: where
    // a seek from position lands, clamped to the content (in 64 bits, so that
    // no offset overflows before the clamp)...
    static int32_t ClampedSeekPosition(int32_t position, int32_t sizeBytes, int32_t offset, SeekOrigin origin);
    // ...and a read of at most count bytes from position, which moves past
    // them. Returns the bytes copied: none at or beyond the end.
    static int32_t ReadFromBlock(const unsigned char* block, int32_t sizeBytes, int32_t& position, void* buffer,
                                 int32_t count);

private:
    URI _uri;
    AccessMode _accessMode = ReadAccess;
    AccessPattern _accessPattern = Sequential;
    bool _isOpen = false;
    bool _isMapped = false;
    MediaType _mediaType;
};

} // namespace IO
