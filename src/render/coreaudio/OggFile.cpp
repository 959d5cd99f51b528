/*
 * Decodes an Ogg Vorbis stream into interleaved 16-bit samples with libogg and libvorbis. Open
 * reads the headers and sets up the decoder, Read then works through pages and packets and can
 * stop in the middle of either, and Rewind tears the decoder down and starts over from the first
 * byte. A ready flag for each group of library states tells ClearDecoder what there is to free.
 * After the last samples Read hands out one buffer of silence before it returns 0.
 */
#include "render/coreaudio/OggFile.h"

#include "foundation/core/Debug.h"
#include "io/IoServer.h"
#include "io/MissingFile.h"
#include "io/Stream.h"
#include "io/URI.h"

#include <algorithm>
#include <cstring>
#include <vector>

CORVANE_IMPLEMENT_CLASS(OggFile, "OGGF", Core::RefCounted);

OggFile::OggFile() = default;

// The decoding state is Close's to clear; a decoder left open is closed here
// so that nothing leaks.
OggFile::~OggFile() {
    ClearDecoder();
    _stream = nullptr;
}

bool OggFile::Open(const Util::String& fileName) {
    CORVANE_ASSERT_MSG(IO::IoServer::HasInstance(), "sounds are opened on a thread with an IO server");
    _fileName = fileName;
    _failure = Util::String();
    _cutReported = false;
    _stream = IO::IoServer::Instance()->CreateStream(IO::URI(fileName));
    _stream->SetAccessMode(IO::Stream::ReadAccess);
    if (!_stream->Open()) {
        _stream = nullptr;
        _failure = IO::DescribeUnopenedFile(IO::URI(fileName));
        return false;
    }
    if (!StartDecoding()) {
        return false;
    }
    return true;
}

void OggFile::Close() {
    ClearDecoder();
    if (_stream.IsValid()) {
        if (_stream->IsOpen()) {
            _stream->Close();
        }
        _stream = nullptr;
    }
}

uint32_t OggFile::GetSize() const {
    if (!_stream.IsValid()) {
        return 0;
    }
    // Derived from the file size without decoding: 100,000 bytes give 1,500,000.
    // MeasureDecodedSize decodes the sound for the real figure.
    return static_cast<uint32_t>(_stream->GetSize()) * 15u;
}

int32_t OggFile::ReadChunk() {
    _syncBuffer = ogg_sync_buffer(&_syncState, kChunkBytes);
    _bytesRead = 0;
    if (_syncBuffer != nullptr && _stream.IsValid() && _stream->IsOpen()) {
        // A negative result from the stream becomes 0, so callers see a read error as the end of
        // the file.
        _bytesRead = std::max(0, _stream->Read(_syncBuffer, kChunkBytes));
    }
    ogg_sync_wrote(&_syncState, _bytesRead);
    return _bytesRead;
}

bool OggFile::StartDecoding() {
    _failure = Util::String();
    _resumePcm = false;
    _endOfStream = false;
    _inPage = false;
    // Allows Read one buffer of silence after the end; each restart grants it anew.
    _tailSilence = 1;
    _syncState = {};
    _streamState = {};
    _page = {};
    _packet = {};
    _info = {};
    _comment = {};
    _dspState = {};
    _block = {};

    ogg_sync_init(&_syncState);
    _syncReady = true;
    ReadChunk();
    if (ogg_sync_pageout(&_syncState, &_page) != 1) {
        if (_bytesRead < kChunkBytes) {
            ogg_sync_clear(&_syncState);
            _syncReady = false;
            _stream->Close();
        }
        return RefuseHeaders("Input does not appear to be an Ogg bitstream.");
    }
    // The serial number of the first page ties the packet stream to that logical bitstream.
    ogg_stream_init(&_streamState, ogg_page_serialno(&_page));
    _streamReady = true;
    vorbis_info_init(&_info);
    vorbis_comment_init(&_comment);
    _infoReady = true;
    if (ogg_stream_pagein(&_streamState, &_page) < 0) {
        return RefuseHeaders("Error reading first page of Ogg bitstream data.");
    }
    if (ogg_stream_packetout(&_streamState, &_packet) != 1) {
        return RefuseHeaders("Error reading initial header packet.");
    }
    if (vorbis_synthesis_headerin(&_info, &_comment, &_packet) < 0) {
        return RefuseHeaders("This Ogg bitstream does not contain Vorbis audio data.");
    }
    // Vorbis begins with three header packets. The first was taken above, and the other two may
    // share a page or spread over several, hence the nested loops.
    int taken = 0;
    while (taken < 2) {
        while (taken < 2) {
            const int page = ogg_sync_pageout(&_syncState, &_page);
            if (page == 0) {
                break;
            }
            // The library skipped bytes to find a page again; the next call goes on from there.
            if (page < 0) {
                continue;
            }
            ogg_stream_pagein(&_streamState, &_page);
            while (taken < 2) {
                const int packet = ogg_stream_packetout(&_streamState, &_packet);
                if (packet == 0) {
                    break;
                }
                // A header the library refuses would leave the decoder half set
                // up, which it does not survive: treated as a corrupt header.
                if (packet < 0 || vorbis_synthesis_headerin(&_info, &_comment, &_packet) < 0) {
                    return RefuseHeaders("Corrupt secondary header.  Exiting.");
                }
                ++taken;
            }
        }
        // Once both headers are in, this read only supplies data for Read, so reaching the end of
        // the file here is no failure.
        if (ReadChunk() == 0 && taken < 2) {
            return RefuseHeaders("End of file before finding all Vorbis headers!");
        }
    }
    _format = Platform::Audio::MakePcmFormat(static_cast<uint16_t>(_info.channels),
                                             static_cast<uint32_t>(_info.rate), 16);
    if (vorbis_synthesis_init(&_dspState, &_info) != 0) {
        return RefuseHeaders("Corrupt secondary header.  Exiting.");
    }
    vorbis_block_init(&_dspState, &_block);
    _dspReady = true;
    return true;
}

void OggFile::ReportCut() {
    // Rewind leaves this flag alone, so measuring a cut file and then playing it warns once for
    // each Open.
    if (_cutReported) {
        return;
    }
    _cutReported = true;
    Core::Warning("OggFile: '%s' ends before the last page of its sound (the file is cut short); playing what it "
                 "holds\n",
                 IO::DescribeFilePlace(IO::URI(_fileName)).AsCharPtr());
}

bool OggFile::RefuseHeaders(const char* reason) {
    Core::Printf("COggFile::Open:%s\n", reason);
    _failure = reason;
    return false;
}

void OggFile::ClearDecoder() {
    if (_streamReady) {
        ogg_stream_clear(&_streamState);
        _streamReady = false;
    }
    // The block and the synthesis state go before the info, which they refer to and which
    // libvorbis wants cleared last.
    if (_dspReady) {
        vorbis_block_clear(&_block);
        vorbis_dsp_clear(&_dspState);
        _dspReady = false;
    }
    if (_infoReady) {
        vorbis_comment_clear(&_comment);
        vorbis_info_clear(&_info);
        _infoReady = false;
    }
    if (_syncReady) {
        ogg_sync_clear(&_syncState);
        _syncReady = false;
    }
    _inPage = false;
    _resumePcm = false;
}

bool OggFile::Rewind() {
    ClearDecoder();
    if (!_stream.IsValid() || !_stream->IsOpen()) {
        return false;
    }
    _stream->Seek(0, IO::Stream::Begin);
    return StartDecoding();
}

namespace {

int16_t OggFileToSample(float value) {
    const float scaled = value * 32767.0f;
    // Clips instead of wrapping: 1.0 gives 32767, and 1.5 does too.
    if (scaled >= 32767.0f) {
        return 32767;
    }
    if (scaled <= -32768.0f) {
        return -32768;
    }
    // Only NaN differs from itself. It passes both range checks, and converting it to an integer
    // would be undefined.
    if (scaled != scaled) {
        return 0;
    }
    return static_cast<int16_t>(scaled);
}

} // namespace

bool OggFile::TakePcm(int16_t* destination, int64_t framesWanted, int64_t& framesDone) {
    const int channels = _info.channels;
    float** pcm = nullptr;
    int samples = 0;
    while ((samples = vorbis_synthesis_pcmout(&_dspState, &pcm)) > 0) {
        // Takes no more than the caller has room for. With 1024 samples ready and room for 1000,
        // the other 24 stay in the decoder for the next Read.
        const int64_t n = std::min<int64_t>(samples, framesWanted - framesDone);
        for (int c = 0; c < channels; ++c) {
            const float* source = pcm[c];
            // Channels are interleaved: in stereo the left one fills places 0, 2, 4 and the right
            // one 1, 3, 5.
            int16_t* out = destination + framesDone * channels + c;
            for (int64_t i = 0; i < n; ++i) {
                out[i * channels] = OggFileToSample(source[i]);
            }
        }
        framesDone += n;
        vorbis_synthesis_read(&_dspState, static_cast<int>(n));
        if (framesDone == framesWanted) {
            return true;
        }
    }
    return framesDone == framesWanted;
}

uint32_t OggFile::Read(uint8_t* destination, uint32_t byteCount) {
    // Whatever the decoder does not fill stays silent, and the silent buffer at the end needs no
    // further work.
    std::memset(destination, 0, byteCount);
    if (!_dspReady || _info.channels <= 0) {
        return 0;
    }
    const uint32_t frameBytes = static_cast<uint32_t>(_info.channels) * 2u;
    // Only whole frames are written: 4099 bytes of stereo hold 1024 frames, so 4096 bytes are
    // used.
    const int64_t framesWanted = byteCount / frameBytes;
    int64_t framesDone = 0;
    // Samples go out as little-endian int16, straight into an aligned
    // destination, else through a copy.
    const bool aligned = reinterpret_cast<uintptr_t>(destination) % alignof(int16_t) == 0;
    std::vector<int16_t> copy;
    if (!aligned) {
        copy.resize(static_cast<size_t>(framesWanted) * static_cast<size_t>(_info.channels));
    }
    int16_t* frames = aligned ? reinterpret_cast<int16_t*>(destination) : copy.data();
    auto finish = [&]() {
        const uint32_t bytes = static_cast<uint32_t>(framesDone) * frameBytes;
        if (!aligned) {
            std::memcpy(destination, frames, bytes);
        }
        return bytes;
    };
    while (!_endOfStream) {
        // A previous call may have stopped with samples still in the decoder or packets still in
        // the page. Those come first, as fetching a new page now would put later data ahead of
        // them.
        if (!_resumePcm && !_inPage) {
            const int page = ogg_sync_pageout(&_syncState, &_page);
            if (page == 0) {
                // More bytes were needed and none came before a page marked as last, so the sound
                // is cut short.
                if (ReadChunk() == 0) {
                    _endOfStream = true;
                    ReportCut();
                }
                continue;
            }
            if (page < 0) {
                Core::Printf("Corrupt or missing data in bitstream; continuing...\n");
                continue;
            }
            ogg_stream_pagein(&_streamState, &_page);
            _inPage = true;
        }
        while (true) {
            if (!_resumePcm) {
                const int packet = ogg_stream_packetout(&_streamState, &_packet);
                if (packet == 0) {
                    break;
                }
                if (packet < 0) {
                    continue;
                }
                if (vorbis_synthesis(&_block, &_packet) == 0) {
                    vorbis_synthesis_blockin(&_dspState, &_block);
                }
            }
            if (TakePcm(frames, framesWanted, framesDone)) {
                // Set even when the samples came out exactly even; the next call then finds none
                // left and moves on to the next packet.
                _resumePcm = true;
                return finish();
            }
            _resumePcm = false;
        }
        _inPage = false;
        // Checked only after the page's packets are used up, or the end of the sound would be
        // lost.
        if (ogg_page_eos(&_page)) {
            _endOfStream = true;
        }
    }
    if (framesDone > 0) {
        return finish();
    }
    if (_tailSilence > 0) {
        --_tailSilence;
        // The buffer was zeroed at the start, so this reports a full buffer of silence, once.
        return byteCount;
    }
    return 0;
}

// Decodes the whole sound and adds up the bytes. It restarts the decoder before and after, so a
// playing position is lost and the next Read begins at the start.
int64_t OggFile::MeasureDecodedSize() {
    if (!Rewind()) {
        return 0;
    }
    std::vector<uint8_t> chunk(64 * 1024);
    int64_t total = 0;
    while (true) {
        const int32_t silenceBefore = _tailSilence;
        const uint32_t n = Read(chunk.data(), static_cast<uint32_t>(chunk.size()));
        // The one buffer of silence after the end is not part of the sound.
        if (n == 0 || _tailSilence < silenceBefore) {
            break;
        }
        total += n;
    }
    Rewind();
    return total;
}
