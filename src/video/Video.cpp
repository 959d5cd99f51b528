/*
 * Plays an Ogg file with a Theora picture stream, and optionally a second stream of PNG alpha
 * images, into a managed texture and emits the quad that shows it. Play only requests a restart;
 * SetupDecoders carries it out by rewinding and reading the headers, and Update does nothing until
 * then. Update decodes up to the frame that _playbackTimeSec asks for and uploads the newest
 * picture, which Draw places on the screen. The end of the file sets _restart for a looping video
 * and _finished for another.
 */
#include "video/Video.h"

#include <cstring>

#include "foundation/core/Debug.h"
#include "graphics/UIRendererSeams.h"
#include "graphics/display/DisplayDevice.h"
#include "io/IoServer.h"
#include "io/MissingFile.h"
#include "io/Stream.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/Texture.h"
#include "render/D3D9Texture.h"
#include "render/ManagedResource.h"
#include "render/ResourceManager.h"
#include "render/ShaderInstance.h"
#include "render/VideoTexture.h"
#include "video/ConvertYUV420ToRGB32.h"

CORVANE_IMPLEMENT_CLASS(Video, "WVID", Resources::Resource);

namespace {

namespace Gfx = Platform::Gfx;

constexpr int32_t kVideoReadChunkBytes = 4096;

// Each byte is widened before its shift, so a high first byte cannot run into an int's sign bit.
// Bytes 00 00 02 80 give 640.
uint32_t VideoReadBigEndian(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// The PNG header of an alpha image, read before libpng sees the image: only an
// 8-bit gray image of exactly the frame's size is decoded.
bool VideoAlphaHeaderFits(const ogg_packet& packet, uint32_t width, uint32_t height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 33 bytes cover the 8-byte signature and the whole IHDR chunk: length 4, type 4, data 13 and
    // checksum 4. The test keeps the reads below inside the packet.
    if (packet.bytes < 33 || std::memcmp(packet.packet, kSignature, 8) != 0 ||
        std::memcmp(packet.packet + 12, "IHDR", 4) != 0) {
        return false;
    }
    const unsigned char* ihdr = packet.packet + 16;
    // After the two sizes come the bit depth, which must be 8, and the colour type, where 0 is
    // grayscale.
    return VideoReadBigEndian(ihdr) == width && VideoReadBigEndian(ihdr + 4) == height && ihdr[8] == 8 && ihdr[9] == 0;
}

// Once the manager has closed, its mappers have taken every handle back.
Resources::ResourceManager* VideoOpenResourceManager() {
    Resources::ResourceManager* manager = Resources::ResourceManager::Instance();
    return manager && manager->IsOpen() ? manager : nullptr;
}

} // namespace

// Recognises an alpha stream by a first packet of exactly 24 bytes starting 00 01, and reads it as
// six little-endian words. The header array is written only on a match.
int ReadAlphaStreamHeader(uint32_t header[6], const ogg_packet& packet) {
    if (packet.bytes != 24 || packet.packet[0] != 0x00 || packet.packet[1] != 0x01) {
        return 0;
    }
    for (int i = 0; i < 6; ++i) {
        const unsigned char* word = packet.packet + 4 * i;
        header[i] = static_cast<uint32_t>(word[0]) | static_cast<uint32_t>(word[1]) << 8 |
                    static_cast<uint32_t>(word[2]) << 16 | static_cast<uint32_t>(word[3]) << 24;
    }
    return 1;
}

Video::Video() = default;

Video::~Video() {
    // The ogg and theora states are plain C structures whose memory has to be cleared explicitly.
    if (_decoderReady) {
        ShutdownDecoders();
    }
}

void Video::SetTextureName(const Util::String& name) {
    // The name "intro" gives the id "video:intro/intro", without a file extension.
    _textureId = "video:";
    _textureId.Append(name);
    _textureId.Append("/");
    _textureId.Append(name);
}

void Video::SetupFromStream(const Ptr<IO::Stream>& stream) {
    _fileUri = stream->GetURI().AsString();
    // The loader's stream serves the playback: an asynchronous load has read
    // the whole file into it already.
    _stream = stream;
    _streamLoaded = true;
    Play();
    Resources::ResourceManager* manager = VideoOpenResourceManager();
    // An earlier handle goes back before a new one is requested, so loading again does not hold
    // two.
    if (_managedTexture.IsValid() && manager) {
        manager->DiscardManagedResource(_managedTexture);
    }
    _managedTexture = manager ? manager->CreateManagedResource(CoreGraphics::VideoTexture::RTTI, _textureId) : nullptr;
    _playing = true;
    // Makes Advance hold back the first decode until the texture has its resource.
    _firstPicture = true;
}

void Video::Play() {
    // A video that is already playing runs on undisturbed; a stopped one starts again from the
    // beginning.
    if (_playing) {
        return;
    }
    // Close drops the stream, so a later Play has to create it anew from the stored URI.
    if (!_stream.IsValid() && IO::IoServer::Instance()) {
        _stream = IO::IoServer::Instance()->CreateStream(IO::URI(_fileUri));
    }
    if (_stream.IsValid() && !_stream->IsOpen()) {
        _stream->SetAccessMode(IO::Stream::ReadAccess);
        _stream->Open();
    }
    _playing = true;
    _restart = true;
}

// Stream and decoders stay as they are, but Play does not resume from here: it sets _restart,
// which leads to a rewind.
void Video::Stop() {
    _playing = false;
}

// Does its work only when a restart is pending: frees the old decoders, rewinds, finds the
// streams, reads the three Theora headers and opens the decoder. Every path past the first test
// ends with _restart cleared and _decoderReady set, also when the file cannot be played.
void Video::SetupDecoders() {
    if (!_restart) {
        return;
    }
    if (_decoderReady) {
        ShutdownDecoders();
    }
    if (_stream.IsValid() && _stream->IsOpen()) {
        _stream->Seek(0, IO::Stream::Begin);
    }
    _playbackTimeSec = 0.0;
    _framesDecoded = 0;
    _alphaPresent = 0;
    _theoraHeaders = 0;
    _pagesDone = 0;
    _pictureReady = 0;
    std::memset(&_theoraState, 0, sizeof(_theoraState));
    ogg_sync_init(&_syncState);
    theora_comment_init(&_theoraComment);
    theora_info_init(&_theoraInfo);

    // The pages that begin streams come first: find the Theora and alpha streams.
    while (!_pagesDone) {
        // When the data runs out, the search ends with whatever streams were found, possibly none.
        if (BufferData() == 0) {
            break;
        }
        while (ogg_sync_pageout(&_syncState, &_page) > 0) {
            // The first page that does not begin a stream has already been taken out of the sync
            // buffer, so it must be queued here or its packets would be lost.
            if (!ogg_page_bos(&_page)) {
                QueuePage();
                _pagesDone = 1;
                break;
            }
            ogg_stream_state candidate;
            // Each opening page gets a stream state tied to its serial number. Assigning the
            // structure hands its buffers to the chosen member, so the candidate is cleared only
            // when neither member takes it. Only the first Theora and the first alpha stream are
            // kept.
            ogg_stream_init(&candidate, ogg_page_serialno(&_page));
            ogg_stream_pagein(&candidate, &_page);
            const bool hasPacket = ogg_stream_packetout(&candidate, &_packet) == 1;
            if (hasPacket && _theoraHeaders == 0 && theora_decode_header(&_theoraInfo, &_theoraComment, &_packet) >= 0) {
                _theoraStream = candidate;
                _theoraHeaders = 1;
            } else if (hasPacket && !_alphaPresent && ReadAlphaStreamHeader(_alphaHeader, _packet)) {
                _alphaStream = candidate;
                _alphaPresent = 1;
            } else {
                ogg_stream_clear(&candidate);
            }
        }
    }

    // The other two Theora headers. A file that ends (or is damaged) inside
    // them never shows a picture: it finishes rather than waiting for data.
    bool headersBroken = false;
    while (_theoraHeaders > 0 && _theoraHeaders < 3 && !headersBroken) {
        int got = 0;
        // ogg_stream_packetout gives 1 for a packet, 0 when it needs another page and -1 for a
        // gap; a gap inside the headers counts as damage.
        while (_theoraHeaders < 3 && (got = ogg_stream_packetout(&_theoraStream, &_packet)) != 0) {
            if (got < 0 || theora_decode_header(&_theoraInfo, &_theoraComment, &_packet) < 0) {
                headersBroken = true;
                break;
            }
            ++_theoraHeaders;
        }
        if (_theoraHeaders == 3 || headersBroken) {
            break;
        }
        // Pages already buffered are used up before more of the file is read.
        if (ogg_sync_pageout(&_syncState, &_page) > 0) {
            QueuePage();
        } else if (BufferData() == 0) {
            headersBroken = true;
        }
    }

    bool usable = false;
    if (_theoraHeaders == 3) {
        // Sizes in 64 bits: a hostile header must not wrap the buffer sizes.
        const uint64_t width = _theoraInfo.frame_width;
        const uint64_t height = _theoraInfo.frame_height;
        // The size limits are tested before the decoder is initialised, and _theoraDecoding is set
        // only after that succeeds, so ShutdownDecoders clears only a state that was really
        // opened.
        if (width > 0 && height > 0 && width <= kMaxFrameSize && height <= kMaxFrameSize &&
            theora_decode_init(&_theoraState, &_theoraInfo) == 0) {
            _frameWidth = static_cast<uint32_t>(width);
            _frameHeight = static_cast<uint32_t>(height);
            _theoraDecoding = true;
            usable = true;
            // The conversion reads the coded frame from its corner: a picture
            // region that is only part of it shows padding or the wrong part.
            // Said once, not at every loop.
            if (!_regionWarned && (_theoraInfo.width != _theoraInfo.frame_width ||
                                   _theoraInfo.height != _theoraInfo.frame_height || _theoraInfo.offset_x != 0 ||
                                   _theoraInfo.offset_y != 0)) {
                _regionWarned = true;
                Core::Warning("Video: '%s' has a picture of %u x %u at %u,%u in a coded frame of %u x %u: it "
                              "may show wrongly (use sizes in multiples of 16)\n",
                              _fileUri.AsCharPtr(), _theoraInfo.frame_width, _theoraInfo.frame_height,
                              _theoraInfo.offset_x, _theoraInfo.offset_y, _theoraInfo.width, _theoraInfo.height);
            }
        } else {
            Util::String reason;
            reason.Format("its picture size, %u x %u, cannot be played", _theoraInfo.frame_width,
                          _theoraInfo.frame_height);
            ReportUnreadable(reason.AsCharPtr());
        }
    }
    if (headersBroken) {
        ReportUnreadable("the file ends, or is damaged, inside its headers");
    }
    _pagesDone = 0;
    // Reading the headers may have buffered later pages too; they go to their streams before the
    // first decode.
    QueueCompletePages();
    _decoderReady = true;
    _playing = true;
    // Broken headers or a refused size finish the video even when it loops, as another pass would
    // fail the same way. A file without any Theora stream is not caught here; DecodeNextFrame
    // reports it.
    if (headersBroken || (_theoraHeaders == 3 && !usable)) {
        _finished = true;
        _playing = false;
    }
    const size_t pixels = static_cast<size_t>(_frameWidth) * _frameHeight;
    // 0xFF is opaque, which holds until an alpha image is decoded. A restart at the same size
    // keeps the plane's contents.
    if (_alphaPlane.size() != pixels) {
        _alphaPlane.assign(pixels, 0xFF);
    }
    _restart = false;
}

// Returns the number of bytes added. A missing or closed stream, a failed read and the end of the
// file all give 0, which the callers take as the end.
int32_t Video::BufferData() {
    if (!_stream.IsValid() || !_stream->IsOpen()) {
        return 0;
    }
    char* buffer = ogg_sync_buffer(&_syncState, kVideoReadChunkBytes);
    int32_t count = _stream->Read(buffer, kVideoReadChunkBytes);
    if (count < 0) {
        count = 0;
    }
    // Must follow ogg_sync_buffer with the count really read; a failed read's negative count has
    // been turned into 0 by now.
    ogg_sync_wrote(&_syncState, count);
    return count;
}

// The page is offered to both streams; ogg_stream_pagein refuses one whose serial number is not
// its own, so no sorting is needed here.
void Video::QueuePage() {
    if (_theoraHeaders > 0) {
        ogg_stream_pagein(&_theoraStream, &_page);
    }
    if (_alphaPresent) {
        ogg_stream_pagein(&_alphaStream, &_page);
    }
}

// Takes out the complete pages only; a partial one stays in the sync buffer until BufferData
// brings the rest.
void Video::QueueCompletePages() {
    while (ogg_sync_pageout(&_syncState, &_page) > 0) {
        QueuePage();
    }
}

void Video::Update(double /*frameTimeSec*/) {
    // While a restart is pending the decoders still stand at their old position, or are not set up
    // at all.
    if (_restart) {
        return;
    }
    if (_playing) {
        Advance();
    }
}

void Video::Advance() {
    // The first frame counts in _framesDecoded although it is not uploaded, so the next decode
    // comes when the target frame reaches 2.
    if (_firstPicture) {
        if (_managedTexture.IsValid() && _managedTexture->GetResource().IsValid()) {
            _firstPicture = false;
            DecodeNextFrame();  // decoded, not shown
        }
        return;
    }
    const double numerator = _theoraInfo.fps_numerator;
    const double denominator = _theoraInfo.fps_denominator;
    uint64_t toDecode = 0;
    if (denominator > 0.0 && _playbackTimeSec > 0.0) {
        // At 25 frames a second, 0.5 seconds gives 12.5 and so target frame 12; with 10 frames
        // decoded, 2 are still to do.
        const double target = _playbackTimeSec * numerator / denominator;
        // A target beyond any file is as good as the end of this one.
        const double capped = target < 4.0e9 ? target : 4.0e9;
        // The cap also matters to this conversion, which is undefined for a double too large for
        // the integer type.
        const uint64_t targetFrame = static_cast<uint64_t>(capped);
        toDecode = targetFrame > _framesDecoded ? targetFrame - _framesDecoded : 0;
    }
    _newPicture = false;
    // The loop also ends at the end of the file, where a looping video only
    // waits for its restart.
    for (uint64_t i = 0; i < toDecode && _playing && !_restart; ++i) {
        DecodeNextFrame();
    }
    // When several frames were decoded to catch up, only the last of them is uploaded.
    if (_newPicture) {
        UploadFrame();
    }
}

// Takes one picture packet and, if the file has an alpha stream, one alpha image, reading on until
// both are there. A return without a new picture means the data ended, and _restart or _finished
// has been set.
void Video::DecodeNextFrame() {
    _pictureReady = 0;
    _alphaReady = 0;
    _expectMarker = 1;
    for (;;) {
        if (_pictureReady && (!_alphaPresent || _alphaReady)) {
            ++_framesDecoded;
            _newPicture = true;
            return;
        }
        // At most one picture packet is taken per call, so a picture waits here while its alpha
        // image is still being read.
        if (_theoraDecoding && !_pictureReady && ogg_stream_packetout(&_theoraStream, &_packet) > 0) {
            theora_decode_packetin(&_theoraState, &_packet);
            _pictureReady = 1;
        }
        while (_alphaPresent && !_alphaReady && ogg_stream_packetout(&_alphaStream, &_packet) > 0) {
            // An alpha image is the packet after one that begins with VCAA; anything before such a
            // marker is skipped.
            if (_expectMarker) {
                if (_packet.bytes >= 4 && std::memcmp(_packet.packet, "VCAA", 4) == 0) {
                    _expectMarker = 0;
                }
                continue;
            }
            DecodeAlphaImage();
            // Set again even when the image was refused, so the search goes on at the next marker.
            _expectMarker = 1;
        }
        if (_pictureReady && (!_alphaPresent || _alphaReady)) {
            continue;
        }
        // A read that brings nothing is the end too, so a failing stream never spins.
        const bool atEnd = !_stream.IsValid() || !_stream->IsOpen() || _stream->Eof() || BufferData() == 0;
        if (atEnd) {
            // The count restarts at 0 with every setup, so 0 here means this pass gave no whole
            // picture.
            if (_framesDecoded == 0 && _decoderReady) {
                ReportUnreadable(_theoraHeaders == 0 ? "it holds no Theora picture stream"
                                                     : "the file ends before its first whole picture");
            }
            // A looping video stays in the playing state and waits for SetupDecoders to rewind it;
            // another one stops here for good until Play is called.
            if (_loop == 1 || !_decoderReady) {
                _restart = true;
            } else {
                _finished = true;
                _playing = false;
            }
            return;
        }
        QueueCompletePages();
    }
}

void Video::ReportUnreadable(const char* reason) {
    // Reported once per object, so a looping video does not repeat the warning at every pass.
    if (_unreadableReported) {
        return;
    }
    _unreadableReported = true;
    Core::Warning("The video '%s' has no picture the game can read (%s): nothing is shown in its place.\n",
                  IO::DescribeFilePlace(IO::URI(_fileUri)).AsCharPtr(), reason);
}

void Video::DecodeAlphaImage() {
    // After a refusal _alphaReady stays 0, and DecodeNextFrame tries the next marked image for the
    // same picture.
    if (!VideoAlphaHeaderFits(_packet, _frameWidth, _frameHeight)) {
        return;
    }
    // Decoded where the upload reads it. An image that fails part-way leaves
    // rows of its own behind, but alpha-ready stays clear, so the next image
    // overwrites them before any picture shows them.
    Gfx::GrayImage header;
    // The decoder writes straight into the plane's storage, so the plane must hold exactly one
    // byte per pixel of the frame beforehand.
    if (_alphaPlane.size() != static_cast<size_t>(_frameWidth) * _frameHeight ||
        Gfx::Failed(Gfx::ImageCodec::DecodeGrayPngInto(_packet.packet, static_cast<size_t>(_packet.bytes), _frameWidth,
                                                       _frameHeight, _alphaPlane.data(), header)) ||
        header.width != _frameWidth || header.height != _frameHeight) {
        return;
    }
    _alphaReady = 1;
}

void Video::UploadFrame() {
    if (!_theoraDecoding) {
        return;
    }
    yuv_buffer yuv;
    // Only whole blocks of 16 columns are converted, so a frame 650 wide needs 640 decoded
    // columns; the height is needed in full.
    if (theora_decode_YUVout(&_theoraState, &yuv) != 0 || yuv.y_width < static_cast<int>(_frameWidth / 16 * 16) ||
        yuv.y_height < static_cast<int>(_frameHeight)) {
        return;
    }
    if (!_managedTexture.IsValid() || !_managedTexture->GetResource().IsValid()) {
        return;  // decoded, with nowhere to show it
    }
    // The cast is made only after IsA has confirmed the class; any other resource ends like a
    // failed lock.
    auto* texture = _managedTexture->GetResource()->IsA(Direct3D9::D3D9Texture::RTTI)
                        ? static_cast<Direct3D9::D3D9Texture*>(_managedTexture->GetResource().Get())
                        : nullptr;
    Gfx::Texture* d3dTexture = texture ? texture->GetD3D9Texture() : nullptr;
    const char* id = GetResourceId().AsCharPtr();
    Gfx::Rect rect{0, 0, static_cast<int32_t>(_frameWidth), static_cast<int32_t>(_frameHeight)};
    Gfx::LockedRect locked;
    if (!d3dTexture || Gfx::Failed(d3dTexture->LockRect(0, locked, &rect, Gfx::LockFlags::NoSysLock))) {
        Core::Printf("Can't lock texture for resource %s\n", id);
        return;
    }
    // Converted straight into the texture, then given its alpha there: the
    // picture is written once. Columns beyond the last whole block of 16 are
    // not converted; they show white, as an untouched frame buffer would.
    uint8_t* bits = static_cast<uint8_t*>(locked.bits);
    ConvertYUV420ToRGB32(bits, locked.pitch, yuv.y, yuv.y_stride, yuv.v, yuv.u, yuv.uv_stride,
                         static_cast<int32_t>(_frameWidth / 16), static_cast<int32_t>(_frameHeight));
    const uint32_t converted = _frameWidth / 16 * 16;
    for (uint32_t y = 0; y < _frameHeight; ++y) {
        // Texture rows are pitch bytes apart, which can be more than four times the width, while
        // the alpha plane is packed without gaps.
        uint8_t* row = bits + static_cast<ptrdiff_t>(y) * locked.pitch;
        const uint8_t* alpha = _alphaPlane.data() + static_cast<size_t>(y) * _frameWidth;
        for (uint32_t x = converted; x < _frameWidth; ++x) {
            // Writes three bytes only, because the loop below sets the fourth.
            std::memset(row + 4 * x, 0xFF, 3);
        }
        for (uint32_t x = 0; x < _frameWidth; ++x) {
            // The conversion left green in this byte, so it is written for every pixel, also when
            // the video has no alpha stream.
            row[4 * x + 3] = _alphaPresent ? alpha[x] : 0xFF;
        }
    }
    if (Gfx::Failed(d3dTexture->UnlockRect(0))) {
        Core::Printf("Can't unlock texture for resource %s\n", id);
    }
    _frameReady = true;
}

// Writes the quad as two triangles into the caller's vertex memory, appends one batch for it and
// returns the number of vertices used, which is 0 when they do not fit.
uint32_t Video::Draw(Util::Array<CoreUI::RenderBatch>& batches, uint32_t firstVertex, float* vertices,
                     uint32_t vertexCapacity, const Math::float4& topLeft, const Math::float4& bottomLeft,
                     const Math::float4& bottomRight, const Math::float4& topRight, const Math::float4& color,
                     const Math::matrix44& transform, bool loop) {
    // Stored before the early return, so the choice reaches DecodeNextFrame's end-of-file test
    // even when nothing is drawn.
    _loop = loop ? 1 : 0;
    if (vertexCapacity < kVerticesPerQuad || !vertices) {
        return 0;
    }
    float textureWidth = static_cast<float>(_frameWidth);
    float textureHeight = static_cast<float>(_frameHeight);
    if (_managedTexture.IsValid() && _managedTexture->GetResource().IsValid() &&
        _managedTexture->GetResource()->IsA(Direct3D9::D3D9Texture::RTTI)) {
        const auto* texture = static_cast<const Direct3D9::D3D9Texture*>(_managedTexture->GetResource().Get());
        textureWidth = static_cast<float>(texture->GetWidth());
        textureHeight = static_cast<float>(texture->GetHeight());
    }
    // The texture may be larger than the frame: 640 columns in a texture 1024 wide end at u =
    // 0.625. A size of zero gives 0 instead of a division by zero.
    const float u = textureWidth > 0.0f ? static_cast<float>(_frameWidth) / textureWidth : 0.0f;
    const float v = textureHeight > 0.0f ? static_cast<float>(_frameHeight) / textureHeight : 0.0f;

    // The picture the window shows now (1024 x 768 in a window).
    float screenWidth = 1024.0f;
    float screenHeight = 768.0f;
    if (const CoreGraphics::DisplayDevice* display = CoreGraphics::DisplayDevice::Instance()) {
        const Base::DisplayDeviceBase::PictureFit fit = display->GetShownFit();
        screenWidth = fit.width;
        screenHeight = fit.height;
    }
    // Both sizes must reach the limit: a shown picture of 1280 x 720 still gets "shd:gui".
    const char* shaderName = screenWidth >= 1024.0f && screenHeight >= 768.0f ? "shd:fullscreen" : "shd:gui";

    struct Corner {
        float x, y, z, u, v;
    };
    // Maps a corner from the 1024 x 768 layout to the range -1 to 1, with y flipped and a shift of
    // half a layout pixel: x = 512 gives -1/1024 and y = 384 gives 1/768. All corners take their
    // depth from topLeft. The point is then multiplied as a row vector, with the translation in
    // row 3 of the matrix.
    auto place = [&](const Math::float4& corner, float cu, float cv) {
        const float x = 2.0f * corner.x() / 1024.0f - 1.0f - 1.0f / 1024.0f;
        const float y = -(2.0f * corner.y() / 768.0f - 1.0f) + 1.0f / 768.0f;
        const float z = topLeft.z();
        Corner c;
        c.x = x * transform.at(0, 0) + y * transform.at(1, 0) + z * transform.at(2, 0) + transform.at(3, 0);
        c.y = x * transform.at(0, 1) + y * transform.at(1, 1) + z * transform.at(2, 1) + transform.at(3, 1);
        c.z = x * transform.at(0, 2) + y * transform.at(1, 2) + z * transform.at(2, 2) + transform.at(3, 2);
        c.u = cu;
        c.v = cv;
        return c;
    };
    const Corner tl = place(topLeft, 0.0f, 0.0f);
    const Corner tr = place(topRight, u, 0.0f);
    const Corner bl = place(bottomLeft, 0.0f, v);
    const Corner br = place(bottomRight, u, v);
    // The two triangles share the edge from top right to bottom left and wind the same way, so
    // culling treats them alike.
    const Corner* order[kVerticesPerQuad] = {&tl, &tr, &bl, &tr, &br, &bl};
    float* out = vertices;
    for (const Corner* c : order) {
        // Position, colour and texture coordinates, in this order, make up the vertex; the sum of
        // 3 + 4 + 2 floats has to agree with kFloatsPerVertex.
        const float vertex[CoreUI::RenderBatch::kFloatsPerVertex] = {
            c->x, c->y, c->z, color.x(), color.y(), color.z(), color.w(), c->u, c->v};
        std::memcpy(out, vertex, sizeof(vertex));
        out += CoreUI::RenderBatch::kFloatsPerVertex;
    }
    CoreUI::RenderBatch batch;
    batch.firstVertex = firstVertex;
    batch.vertexCount = kVerticesPerQuad;
    batch.texture = _managedTexture.Cast<Resources::ManagedTexture>();
    // The hook is optional; without it the batch keeps its default shader.
    if (Graphics::UIRenderer().shaderInstance) {
        batch.shader = Graphics::UIRenderer().shaderInstance(shaderName);
    }
    batches.Append(batch);
    return kVerticesPerQuad;
}

// Frees the decoders first, then gives back the texture handle and the stream. A second call finds
// both flags cleared and releases nothing twice.
void Video::Close() {
    if (_decoderReady) {
        ShutdownDecoders();
    }
    if (_streamLoaded) {
        // The handle goes back even while its texture still loads, and even
        // when other videos of the same texture name count on it.
        Resources::ResourceManager* manager = VideoOpenResourceManager();
        if (_managedTexture.IsValid() && manager) {
            // Brings the count down to one client, which leaves the last one to the discard below.
            while (_managedTexture->GetClientCount() > 1) {
                _managedTexture->DecrClientCount();
            }
            manager->DiscardManagedResource(_managedTexture);
        }
        // Dropped also when the manager is gone or closed and the discard was skipped.
        _managedTexture = nullptr;
        ReleaseStream();
        Unload();
    }
    _frameReady = false;
}

// Each stream state is cleared only if a header was accepted for it, and the decoder only if it
// was opened. The sync, comment and info structures are cleared unconditionally, so callers check
// _decoderReady first.
void Video::ShutdownDecoders() {
    if (_theoraHeaders > 0) {
        ogg_stream_clear(&_theoraStream);
    }
    if (_theoraDecoding) {
        theora_clear(&_theoraState);
        _theoraDecoding = false;
    }
    theora_comment_clear(&_theoraComment);
    theora_info_clear(&_theoraInfo);
    if (_alphaPresent) {
        ogg_stream_clear(&_alphaStream);
    }
    ogg_sync_clear(&_syncState);
    // With these reset, the next setup searches for its streams afresh and no state is cleared
    // twice.
    _theoraHeaders = 0;
    _alphaPresent = 0;
    _decoderReady = false;
}

void Video::ReleaseStream() {
    if (_stream.IsValid()) {
        if (_stream->IsOpen()) {
            _stream->Close();
        }
        _stream = nullptr;
    }
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // SetupDecoders allocates the plane again when its size no longer matches the frame.
    std::vector<uint8_t>().swap(_alphaPlane);
    _streamLoaded = false;
}
