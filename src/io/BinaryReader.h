#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/math/point.h"
#include "foundation/util/Blob.h"
#include "foundation/util/ByteOrder.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "io/StreamReader.h"

#include <cstdint>

namespace IO {

// Reads the values of our binary data files: fixed-width numbers without
// padding, strings as a 16-bit length and their bytes, blobs as a 32-bit size
// and their bytes, GUIDs as 16-byte blobs. Values are converted from the
// stream's byte order (the machine's unless set otherwise).
//
// Every read is checked against the bytes left. A read that runs past the end,
// or a string or blob whose stored length exceeds what is left, returns zeros
// (an empty string or blob, the nil GUID) and sets Failed(), which stays set
// until the next Open; later reads return zeros too. Loaders test Failed()
// and report the file.
class BinaryReader : public StreamReader {
    CORVANE_DECLARE_CLASS(IO::BinaryReader);

public:
    BinaryReader() = default;

    bool Open() override;
    void Close() override;

    // Read from the stream's mapped content when the stream can be mapped.
    void SetMemoryMappingEnabled(bool enabled) { _memoryMappingEnabled = enabled; }
    bool IsMemoryMappingEnabled() const { return _memoryMappingEnabled; }
    bool IsMapped() const { return _isMapped; }
    void SetStreamByteOrder(Util::ByteOrder::Type byteOrder) { _byteOrder.SetFromByteOrder(byteOrder); }
    Util::ByteOrder::Type GetStreamByteOrder() const { return _byteOrder.GetFromByteOrder(); }

    bool Failed() const { return _failed; }
    // When mapped, the end of the mapped content: the stream itself does not move.
    bool Eof() const override;

    char ReadChar();
    unsigned char ReadUChar();
    // Any non-zero byte is true.
    bool ReadBool();
    int16_t ReadShort();
    uint16_t ReadUShort();
    int32_t ReadInt();
    uint32_t ReadUInt();
    float ReadFloat();
    double ReadDouble();
    // v / 32767.5 + 1: 0 gives 1.0, 65535 gives 3.0.
    float ReadFloatFromScaledUShort();
    // v / 65535: 0 gives 0.0, 65535 gives 1.0.
    float ReadFloatFromUnitUShort();
    // Ends at the first zero byte among the stored characters, if any.
    Util::String ReadString();
    Util::Blob ReadBlob();
    // A blob of 16 bytes; a longer blob gives its first 16, a shorter one fails.
    Util::Guid ReadGuid();
    Math::float2 ReadFloat2();
    Math::float4 ReadFloat4();
    // Three floats; w = 1.
    Math::point ReadPoint();
    // Three floats; w = 0.
    Math::float4 ReadVector();
    Math::matrix44 ReadMatrix44();
    // The bytes as they are, unconverted.
    void ReadRawData(void* destination, int32_t count);

protected:
    // Closes the reader when it is still open.
    ~BinaryReader() override;

private:
    // Copies count bytes into destination; on a short read or after a failure
    // the whole destination is zero and the result false.
    bool Take(void* destination, int32_t count);
    // The bytes left to read; -1 when the stream cannot tell.
    int64_t BytesLeft() const;
    void Fail() { _failed = true; }
    // Whole or not at all: a short read zeroes every value.
    void ReadFloats(float* values, int count);
    template <class TYPE>
    TYPE ReadValue() {
        TYPE value{};
        Take(&value, sizeof(TYPE));
        return _byteOrder.Convert(value);
    }

    bool _memoryMappingEnabled = false;
    bool _isMapped = false;
    bool _failed = false;
    Util::ByteOrder _byteOrder{Util::ByteOrder::Host, Util::ByteOrder::Host};
    const unsigned char* _mapCursor = nullptr;
    const unsigned char* _mapEnd = nullptr;
};

} // namespace IO
