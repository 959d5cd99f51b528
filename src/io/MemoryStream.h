#pragma once

#include "io/Stream.h"

namespace IO {

// A stream on a growable buffer on the Stream Data heap. It never fails.
// Writes grow the buffer by half its capacity (at least to 16 bytes), seeks
// are clamped to the content, and closing keeps the content: reopening
// rewinds it. Map is the buffer itself.
class MemoryStream : public Stream {
    CORVANE_DECLARE_CLASS(IO::MemoryStream);

public:
    MemoryStream() = default;

    bool CanRead() const override;
    bool CanWrite() const override;
    bool CanSeek() const override;
    bool CanBeMapped() const override;
    // Grows the buffer to exactly the size when it is too small; new bytes are
    // not cleared. The position stays where it is.
    void SetSize(int32_t sizeBytes) override;
    int32_t GetSize() const override;
    int32_t GetPosition() const override;
    bool Open() override;
    void Close() override;
    void Write(const void* buffer, int32_t count) override;
    int32_t Read(void* buffer, int32_t count) override;
    void Seek(int32_t offset, SeekOrigin origin) override;
    bool Eof() const override;
    void* Map() override;
    void Unmap() override;

    // The buffer, without mapping; null before the first allocation.
    void* GetRawPointer() const { return _buffer; }
    int32_t GetCapacity() const { return _capacity; }

protected:
    ~MemoryStream() override;

private:
    // A block of the new capacity holding as much of the content as fits.
    void Realloc(int32_t newCapacity);

    int32_t _capacity = 0;
    int32_t _size = 0;
    int32_t _position = 0;
    unsigned char* _buffer = nullptr;
};

} // namespace IO
