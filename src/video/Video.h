#pragma once

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstdint>
#include <vector>

#include "foundation/core/Ptr.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "render/RenderBatch.h"
#include "render/Resource.h"

namespace IO {
class Stream;
}
namespace Resources {
class ManagedResource;
}

// One Ogg video (a Theora picture stream and an optional alpha stream of gray
// PNG images) played into a managed video texture. Decoding runs on the main
// thread, driven by a playback time the caller advances: a late frame decodes
// every picture it missed and uploads only the last. The video draws itself as
// one quad into the UI renderer's vertex and batch lists.
class Video : public Resources::Resource {
    CORVANE_DECLARE_CLASS(Video);

public:
    // Larger frames are refused: the video gets no picture and finishes.
    static constexpr uint32_t kMaxFrameSize = 4096;
    static constexpr uint32_t kVerticesPerQuad = 6;

    Video();

    // The texture id becomes "video:<name>/<name>", also the size file's URI.
    void SetTextureName(const Util::String& name);
    const Util::String& GetTextureId() const { return _textureId; }
    // Takes the video file's stream; the load's last step.
    void SetupFromStream(const Ptr<IO::Stream>& stream);

    // Starts over from the beginning unless already playing.
    void Play();
    void Stop();
    // Decodes up to the playback time; nothing while a start is pending.
    void Update(double frameTimeSec);
    // Performs a pending start: rewinds the file and reads its headers.
    void SetupDecoders();
    // Writes one quad of six vertices at `vertices` and appends its batch, or
    // nothing (returning 0) when fewer than six vertices fit. Corners are on
    // the 1024 x 768 virtual screen; the top-left one gives the depth.
    uint32_t Draw(Util::Array<CoreUI::RenderBatch>& batches, uint32_t firstVertex, float* vertices,
                  uint32_t vertexCapacity, const Math::float4& topLeft, const Math::float4& bottomLeft,
                  const Math::float4& bottomRight, const Math::float4& topRight, const Math::float4& color,
                  const Math::matrix44& transform, bool loop);
    // Shuts the decoders, gives the texture back and releases the file.
    void Close();

    // Advanced by the caller before each Update; 0 at every start.
    double GetPlaybackTime() const { return _playbackTimeSec; }
    void SetPlaybackTime(double timeSec) { _playbackTimeSec = timeSec; }
    bool IsFrameReady() const { return _frameReady; }
    bool IsFinished() const { return _finished; }
    bool IsPlaying() const { return _playing; }
    bool IsLooping() const { return _loop != 0; }
    bool HasAlpha() const { return _alphaPresent != 0; }
    uint32_t GetFramesDecoded() const { return _framesDecoded; }
    uint32_t GetFrameWidth() const { return _frameWidth; }
    uint32_t GetFrameHeight() const { return _frameHeight; }
    const Util::String& GetFileUri() const { return _fileUri; }
    // A file no picture can be read from is named in one warning; the server
    // hands the answer on to the next video of the same file, so a clip that
    // plays again is not named again.
    bool HasReportedUnreadable() const { return _unreadableReported; }
    void SetReportedUnreadable(bool reported) { _unreadableReported = reported; }
    const Ptr<Resources::ManagedResource>& GetManagedTexture() const { return _managedTexture; }

protected:
    ~Video() override;

private:
    void Advance();
    void DecodeNextFrame();
    void UploadFrame();
    int32_t BufferData();
    void QueuePage();
    void QueueCompletePages();
    void ShutdownDecoders();
    void ReleaseStream();
    void DecodeAlphaImage();
    // The warning that the file shows nothing, once; the video itself goes
    // on as without pictures: it finishes, or starts over when it loops.
    void ReportUnreadable(const char* reason);

    double _playbackTimeSec = 0.0;
    bool _frameReady = false;
    Util::String _fileUri;
    Ptr<Resources::ManagedResource> _managedTexture;
    bool _streamLoaded = false;
    bool _newPicture = false;
    bool _restart = true;
    bool _firstPicture = false;
    Ptr<IO::Stream> _stream;
    uint32_t _frameWidth = 0;
    uint32_t _frameHeight = 0;
    uint32_t _loop = 1;
    ogg_sync_state _syncState{};
    ogg_page _page{};
    ogg_stream_state _theoraStream{};
    ogg_stream_state _alphaStream{};
    theora_info _theoraInfo{};
    theora_comment _theoraComment{};
    theora_state _theoraState{};
    uint32_t _alphaHeader[6] = {};
    uint32_t _alphaPresent = 0;
    uint32_t _expectMarker = 0;
    uint32_t _theoraHeaders = 0;
    uint32_t _pagesDone = 0;
    uint32_t _alphaReady = 0;
    uint32_t _pictureReady = 0;
    ogg_packet _packet{};
    // The last alpha image; the pictures are converted straight into the
    // texture, which is the frame buffer.
    std::vector<uint8_t> _alphaPlane;
    bool _decoderReady = false;
    bool _playing = false;
    uint32_t _framesDecoded = 0;
    Util::String _textureId;
    bool _finished = false;
    // A Theora stream whose pictures are decoded (accepted and of a usable size).
    bool _theoraDecoding = false;
    bool _regionWarned = false;
    bool _unreadableReported = false;
};

// Stores a 24-byte packet beginning 0x00 0x01 as six little-endian words.
// Returns 1 when accepted, else 0.
int ReadAlphaStreamHeader(uint32_t header[6], const ogg_packet& packet);

CORVANE_REGISTER_CLASS(Video);
