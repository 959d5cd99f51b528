#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/String.h"
#include "platform/audio/DirectSound.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdint>

namespace IO {
class Stream;
}

// Decodes an Ogg Vorbis file into signed 16-bit little-endian PCM, channels
// interleaved, at the file's own rate, as much as each Read asks for. The file
// is read through the thread's IO server, so loose files and archive entries
// alike. Damaged pages inside the stream are skipped with a print; a file
// that ends before the stream's last page plays what it holds and is named
// in a print.
class OggFile : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(OggFile);

public:
    static constexpr int32_t kChunkBytes = 4096;

    OggFile();

    // Opens the file (a URI text, assigns resolved or not) and reads the three
    // Vorbis headers; false with a "COggFile::Open:" print when it is not Ogg
    // Vorbis or ends inside its headers.
    virtual bool Open(const Util::String& fileName);
    // Clears what was set up and closes the file.
    virtual void Close();
    // The estimate of the decoded size: 15 times the compressed size.
    virtual uint32_t GetSize() const;
    virtual const Platform::Audio::WaveFormatEx* GetFormat() const { return &_format; }
    // Zeroes the destination, then fills whole frames; returns their bytes.
    // Once per StartDecoding, the first read that finds no data left returns
    // byteCount bytes of silence; later ones return 0.
    virtual uint32_t Read(uint8_t* destination, uint32_t byteCount);
    // Decodes from the first byte again.
    virtual bool Rewind();

    bool StartDecoding();
    void ClearDecoder();

    // Decodes the whole stream to count its bytes, then rewinds; 0 when the
    // stream gives nothing.
    int64_t MeasureDecodedSize();
    bool IsOpen() const { return _stream.IsValid(); }
    const Util::String& GetFileName() const { return _fileName; }
    // Why the last Open or Rewind failed, for a message; empty after success.
    const Util::String& GetFailure() const { return _failure; }

protected:
    ~OggFile() override;

private:
    // Pulls up to kChunkBytes more bytes of the file into the sync state.
    int32_t ReadChunk();
    // Copies up to the frames still wanted from the decoder; true when the
    // destination is full.
    bool TakePcm(int16_t* destination, int64_t framesWanted, int64_t& framesDone);
    // Names a file that ends before its stream's last page, once.
    void ReportCut();
    // Prints the "COggFile::Open:" line, keeps its reason; false.
    bool RefuseHeaders(const char* reason);

    Ptr<IO::Stream> _stream;
    Util::String _fileName;
    Util::String _failure;
    // The file ended before the stream's last page: said once per decoder.
    bool _cutReported = false;
    Platform::Audio::WaveFormatEx _format;
    int32_t _bytesRead = 0;
    char* _syncBuffer = nullptr;
    ogg_sync_state _syncState{};
    ogg_stream_state _streamState{};
    ogg_page _page{};
    ogg_packet _packet{};
    vorbis_info _info{};
    vorbis_comment _comment{};
    vorbis_dsp_state _dspState{};
    vorbis_block _block{};
    bool _resumePcm = false;
    bool _endOfStream = false;
    int32_t _tailSilence = 1;
    // What StartDecoding got as far as, so that clearing touches only that.
    bool _syncReady = false;
    bool _streamReady = false;
    bool _infoReady = false;
    bool _dspReady = false;
    // Within the page in hand: packets still to take.
    bool _inPage = false;
};

CORVANE_REGISTER_CLASS(OggFile);
