/*
 * Decodes binary data either from a mapped view of the stream or through the stream's own Read, as
 * Open decides. The typed readers all end in Take, which checks the length, moves the position and
 * sets the lasting failure flag, so one test of Failed() after a series of reads covers them all.
 * Multi-byte numbers then go through _byteOrder, while the bytes of strings, blobs and raw data
 * stay as stored.
 */
#include "io/BinaryReader.h"

#include "foundation/memory/Memory.h"

#include <cstring>

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::BinaryReader, "BINR", IO::StreamReader);

BinaryReader::~BinaryReader() {
    // Done here because once the base destructor runs, a virtual Close no longer reaches this
    // class and could not unmap.
    if (IsOpen()) {
        BinaryReader::Close();
    }
}

bool BinaryReader::Open() {
    _failed = false;
    if (!StreamReader::Open()) {
        return false;
    }
    _isMapped = false;
    _mapCursor = nullptr;
    _mapEnd = nullptr;
    if (_memoryMappingEnabled && _stream->CanBeMapped()) {
        const int32_t size = _stream->GetSize();
        const void* content = _stream->Map();
        // An empty stream counts as mapped even when Map gives null: both pointers are then null
        // and Eof() is true at once. Null for a non-empty stream leaves the reader on ordinary
        // stream reads.
        if (content != nullptr || size == 0) {
            _isMapped = true;
            _mapCursor = static_cast<const unsigned char*>(content);
            _mapEnd = _mapCursor + (content != nullptr ? size : 0);
        }
    }
    return true;
}

void BinaryReader::Close() {
    // The stream is asked too, as an empty one may be flagged mapped here without holding a
    // mapping. This comes before the base class closes.
    if (_isMapped && _stream.IsValid() && _stream->IsMapped()) {
        _stream->Unmap();
    }
    StreamReader::Close();
    _isMapped = false;
    _mapCursor = nullptr;
    _mapEnd = nullptr;
}

bool BinaryReader::Eof() const {
    return _isMapped ? _mapCursor == _mapEnd : StreamReader::Eof();
}

int64_t BinaryReader::BytesLeft() const {
    if (_isMapped) {
        return _mapEnd - _mapCursor;
    }
    if (!_stream->CanSeek()) {
        // Callers skip their length check on -1 and rely on Take to notice a short read.
        return -1;
    }
    const int64_t left = static_cast<int64_t>(_stream->GetSize()) - _stream->GetPosition();
    return left > 0 ? left : 0;
}

bool BinaryReader::Take(void* destination, int32_t count) {
    if (count <= 0) {
        // Nothing is written to destination in this case.
        return !_failed;
    }
    if (!_failed) {
        if (_isMapped) {
            if (_mapEnd - _mapCursor >= count) {
                std::memcpy(destination, _mapCursor, static_cast<size_t>(count));
                _mapCursor += count;
                return true;
            }
            // Moves to the end, so that a loop waiting for Eof() stops after a short read.
            _mapCursor = _mapEnd;
        } else if (_stream->Read(destination, count) == count) {
            return true;
        }
        Fail();
    }
    // Also wipes the bytes that a short stream read has already delivered.
    std::memset(destination, 0, static_cast<size_t>(count));
    return false;
}

char BinaryReader::ReadChar() {
    char value = 0;
    Take(&value, 1);
    return value;
}

unsigned char BinaryReader::ReadUChar() {
    unsigned char value = 0;
    Take(&value, 1);
    return value;
}

bool BinaryReader::ReadBool() {
    return ReadUChar() != 0;
}

int16_t BinaryReader::ReadShort() {
    return ReadValue<int16_t>();
}

uint16_t BinaryReader::ReadUShort() {
    return ReadValue<uint16_t>();
}

int32_t BinaryReader::ReadInt() {
    return ReadValue<int32_t>();
}

uint32_t BinaryReader::ReadUInt() {
    return ReadValue<uint32_t>();
}

float BinaryReader::ReadFloat() {
    return ReadValue<float>();
}

double BinaryReader::ReadDouble() {
    return ReadValue<double>();
}

float BinaryReader::ReadFloatFromScaledUShort() {
    return static_cast<float>(ReadUShort() / 32767.5 + 1.0);
}

float BinaryReader::ReadFloatFromUnitUShort() {
    return static_cast<float>(ReadUShort() / 65535.0);
}

Util::String BinaryReader::ReadString() {
    const uint16_t length = ReadUShort();
    if (length == 0 || _failed) {
        return Util::String();
    }
    const int64_t left = BytesLeft();
    // Checked before allocating. The position stays just after the length, so Eof() may still be
    // false and Failed() is the one to test.
    if (left >= 0 && length > left) {
        Fail();
        return Util::String();
    }
    char* text = static_cast<char*>(Memory::Alloc(Memory::ScratchHeap, length + 1u));
    Util::String result;
    if (Take(text, length)) {
        // The whole stored length is consumed either way: 8 bytes holding "abc" and five zeros
        // give "abc" and move on by 8. The scan is bounded because no terminator is written to the
        // buffer.
        result.AssignRange(text, static_cast<int>(strnlen(text, length)));
    }
    Memory::Free(Memory::ScratchHeap, text);
    return result;
}

Util::Blob BinaryReader::ReadBlob() {
    const uint32_t size = ReadUInt();
    Util::Blob blob;
    if (size == 0 || _failed) {
        return blob;
    }
    const int64_t left = BytesLeft();
    // The size is passed on as a signed 32-bit count, hence the upper limit; for a stream that
    // cannot seek it is the only check before the allocation.
    if (size > static_cast<uint32_t>(INT32_MAX) || (left >= 0 && size > left)) {
        Fail();
        return blob;
    }
    blob.Allocate(static_cast<int>(size));
    if (!Take(blob.GetPtr(), static_cast<int32_t>(size))) {
        // Drops the zero-filled buffer, so a failed read gives an empty blob and not one of the
        // stored size.
        blob.Delete();
    }
    return blob;
}

Util::Guid BinaryReader::ReadGuid() {
    const Util::Blob blob = ReadBlob();
    if (_failed) {
        return Util::Guid();
    }
    // An empty blob is no failure for ReadBlob, but it is one here.
    if (blob.Size() < Util::Guid::kSizeBytes) {
        Fail();
        return Util::Guid();
    }
    return Util::Guid(static_cast<const unsigned char*>(blob.GetPtr()), Util::Guid::kSizeBytes);
}

void BinaryReader::ReadFloats(float* values, int count) {
    Take(values, static_cast<int32_t>(sizeof(float)) * count);
    for (int i = 0; i < count; i++) {
        // Zeros left by a failed read stay zero in either byte order.
        _byteOrder.ConvertInPlace(values[i]);
    }
}

Math::float2 BinaryReader::ReadFloat2() {
    float v[2];
    ReadFloats(v, 2);
    return Math::float2(v[0], v[1]);
}

Math::float4 BinaryReader::ReadFloat4() {
    float v[4];
    ReadFloats(v, 4);
    return Math::float4(v[0], v[1], v[2], v[3]);
}

Math::point BinaryReader::ReadPoint() {
    float v[3];
    ReadFloats(v, 3);
    return Math::point(v[0], v[1], v[2]);
}

Math::float4 BinaryReader::ReadVector() {
    float v[3];
    ReadFloats(v, 3);
    return Math::float4(v[0], v[1], v[2], 0.0f);
}

Math::matrix44 BinaryReader::ReadMatrix44() {
    float v[16];
    ReadFloats(v, 16);
    Math::matrix44 m;
    for (int i = 0; i < 4; i++) {
        // The rows are stored one after the other: row 1 comes from v[4] to v[7].
        m.row(i) = Math::float4(v[i * 4], v[i * 4 + 1], v[i * 4 + 2], v[i * 4 + 3]);
    }
    return m;
}

void BinaryReader::ReadRawData(void* destination, int32_t count) {
    // The result is dropped, so a caller learns of a short read from Failed().
    Take(destination, count);
}

} // namespace IO
