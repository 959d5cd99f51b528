/*
 * Plays small Ogg fixtures through the whole video path on a fake graphics device and checks
 * decoding, timing, alpha, drawing, warnings and clean-up. A test starts a video through the
 * environment, which loads it and decodes the first picture, and then moves it on with Step.
 * Results are read from the video's counters, from the fake texture's bytes or from the recorded
 * reports. Helpers build the comparison data: a plain decode with the libraries, an Ogg file
 * without its pictures, and encoded files with odd picture regions. The last tests cover the tool
 * that writes the videos.
 */
#include "video/Video.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "foundation/core/CoreServer.h"
#include "graphics/Display.h"
#include "graphics/GraphicsHandler.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/UIRendererSeams.h"
#include "graphics/display/DisplayDevice.h"
#include "io/IoInterface.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "io/MemoryStream.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/TextureLevel.h"
#include "platform/gfx/fake/FakeDevice.h"
#include "platform/gfx/fake/FakeTexture.h"
#include "render/D3D9Texture.h"
#include "render/D3D9StreamVideoLoader.h"
#include "render/ManagedTexture.h"
#include "render/ResourceLoader.h"
#include "render/ResourceManager.h"
#include "render/ShaderInstance.h"
#include "render/VideoTexture.h"
#include "support/ClassRegistration.h"
#include "support/FileContents.h"
#include "support/FuzzMutation.h"
#include "support/ReportRecorder.h"
#include "support/ShaderData.h"
#include "support/WaitFor.h"
#include "video/VideoLoader.h"
#include "video/VideoEnvironment.h"
#include "video/VideoServer.h"
#include "video/ConvertYUV420ToRGB32.h"
#include "video/VideoSource.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

namespace {

namespace Gfx = Platform::Gfx;

// A fixture that can't be opened comes back as an empty string, without an error here. The failure
// shows up later, in whatever uses the bytes.
std::string VideoTestFixture(const std::string& name, const std::string& file) {
    std::ifstream in(std::string(CORVANE_VIDEO_FIXTURES) + "/" + name + "/" + file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Picture n (from 1) of an Ogg file as the plain libraries make it: libtheora's
// picture converted as the engine converts it (white beyond the last whole
// block of 16), its alpha the n-th image of the alpha stream, or opaque.
std::vector<uint8_t> VideoTestPlainPicture(const std::string& bytes, uint32_t n) {
    // Both the picture and the alpha image are picked with n counted from 1, so n must not be
    // zero. If the file has fewer pictures, the result is empty.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes into libogg's buffer in one piece, so the page loop below never has to
    // feed it more.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    theora_info info;
    theora_comment comment;
    theora_state state{};
    theora_info_init(&info);
    theora_comment_init(&comment);
    std::map<int, ogg_stream_state> streams;
    int theoraSerial = -1;
    int headers = 0;
    uint32_t pictures = 0;
    std::vector<std::vector<unsigned char>> alphaImages;
    std::vector<uint8_t> picture;
    ogg_page page;
    // The loop ends when no complete page is left, and also at the first gap in the data, where
    // libogg returns a negative value.
    while (ogg_sync_pageout(&sync, &page) > 0) {
        const int serial = ogg_page_serialno(&page);
        // Pages of the picture and alpha streams are interleaved. Each serial number needs its own
        // stream state, made when it is first seen.
        if (streams.find(serial) == streams.end()) {
            ogg_stream_init(&streams[serial], serial);
        }
        ogg_stream_pagein(&streams[serial], &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&streams[serial], &packet) > 0) {
            if (theoraSerial == -1 && packet.b_o_s && theora_decode_header(&info, &comment, &packet) >= 0) {
                // The first opening packet that libtheora accepts as a header decides which stream
                // holds the pictures. Opening packets of other streams are refused there and fall
                // through to the later branches.
                theoraSerial = serial;
                headers = 1;
            } else if (serial == theoraSerial && headers < 3) {
                EXPECT_GE(theora_decode_header(&info, &comment, &packet), 0);
                if (++headers == 3) {
                    // A Theora stream starts with three header packets, and the decoder can only
                    // be set up once the last one has been read.
                    EXPECT_EQ(theora_decode_init(&state, &info), 0);
                }
            } else if (serial == theoraSerial && pictures < n) {
                // Every picture up to n is decoded, not just n itself, because a Theora picture
                // may build on the ones before it.
                theora_decode_packetin(&state, &packet);
                if (++pictures == n) {
                    yuv_buffer yuv;
                    EXPECT_EQ(theora_decode_YUVout(&state, &yuv), 0);
                    const uint32_t width = info.frame_width;
                    // Filled with 0xFF first, since the converter leaves the columns after the
                    // last whole block untouched.
                    picture.assign(static_cast<size_t>(width) * info.frame_height * 4, 0xFF);
                    ConvertYUV420ToRGB32(picture.data(), static_cast<int32_t>(width * 4), yuv.y, yuv.y_stride, yuv.v, yuv.u,
                                         yuv.uv_stride, static_cast<int32_t>(width / 16),
                                         static_cast<int32_t>(info.frame_height));
                }
            } else if (serial != theoraSerial && packet.bytes > 8 && std::memcmp(packet.packet, kSignature, 8) == 0) {
                // Packets of the other streams that don't begin with the PNG signature, such as
                // their headers, are passed over, so the position in this list is the picture
                // number less one.
                alphaImages.emplace_back(packet.packet, packet.packet + packet.bytes);
            }
        }
    }
    Gfx::GrayImage alpha;
    const bool hasAlpha = alphaImages.size() >= n &&
                          Gfx::Succeeded(Gfx::ImageCodec::DecodeGrayPng(alphaImages[n - 1].data(), alphaImages[n - 1].size(),
                                                                        4096, 4096, alpha));
    for (size_t i = 0; i < picture.size() / 4; ++i) {
        // The converter leaves a copy of green in the fourth byte, so alpha has to be written even
        // for an opaque picture.
        picture[i * 4 + 3] = hasAlpha ? alpha.samples[i] : 0xFF;
    }
    // The decoder state was set up only if all three headers came, so only then is there something
    // to clear.
    if (headers == 3) {
        theora_clear(&state);
    }
    theora_comment_clear(&comment);
    theora_info_clear(&info);
    for (auto& entry : streams) {
        ogg_stream_clear(&entry.second);
    }
    ogg_sync_clear(&sync);
    return picture;
}

// The graphics side open on the fake device, the IO thread running and the
// video fixtures below "video:".
class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each fixture is a pair: the video, and a file of the same name without an extension that
        // gives the size of its texture. Loading needs both.
        for (const char* name : {"twoalpha", "plain", "wrongalpha", "cutheaders", "bigtexture", "cutcat"}) {
            std::filesystem::create_directories(_environment.VideoFolder() + "/" + name);
            for (const std::string& file : {std::string(name), std::string(name) + ".ogv"}) {
                // A failed copy ends SetUp with a fatal failure, and the test body is then not
                // run.
                ASSERT_TRUE(TestSupport::WriteFile(_environment.VideoFolder() + "/" + name + "/" + file,
                                                   VideoTestFixture(name, file)));
            }
        }
    }
    WonderVideo::VideoServer& Server() { return *WonderVideo::VideoServer::Instance(); }
    // Loads the video and runs frames until its texture is there and the start is done.
    Ptr<Video> Start(const std::string& name, bool loop = false) {
        Ptr<Video> video = _environment.Start(name, loop);
        EXPECT_TRUE(video.IsValid()) << name << ": the texture never loaded";
        return video;
    }
    static void SetLoop(Video& video, bool loop) { VideoSupport::Environment::SetLoop(video, loop); }
    // The renderer's step: advance the clock, update, perform a pending start.
    void Step(Video& video, double frameTimeSec) {
        // The clock moves first because Update decodes up to the playback time. SetupDecoders
        // comes last, so a restart requested during Update, such as a loop, is carried out within
        // the same step.
        video.SetPlaybackTime(video.GetPlaybackTime() + frameTimeSec);
        video.Update(frameTimeSec);
        video.SetupDecoders();
    }
    // The log counts uploads for the whole device since it was opened, so a test takes the count
    // before and after and compares the difference.
    size_t Uploads() { return _environment.Backend().GetLog().Count("Texture::UnlockRect"); }
    // The picture in the video texture's level 0, B, G, R, A, rows packed:
    // what the device draws from.
    static std::vector<uint8_t> Picture(const Video& video) {
        const auto* texture = static_cast<const Direct3D9::D3D9Texture*>(video.GetManagedTexture()->GetResource().Get());
        auto* fake = dynamic_cast<Gfx::FakeTexture*>(texture->GetD3D9Texture());
        EXPECT_NE(fake, nullptr);
        std::vector<uint8_t> pixels;
        if (fake == nullptr) {
            return pixels;
        }
        const Gfx::TextureLevel& level = fake->GetLevel(0);
        const size_t rowBytes = static_cast<size_t>(video.GetFrameWidth()) * 4;
        for (uint32_t y = 0; y < video.GetFrameHeight(); ++y) {
            // The texture can be larger than the picture and its rows are a pitch apart, so only
            // the picture's part of each row is copied.
            const uint8_t* row = level.GetBits() + static_cast<size_t>(y) * level.GetPitch();
            pixels.insert(pixels.end(), row, row + rowBytes);
        }
        return pixels;
    }
    const Ptr<CoreGraphics::ShaderInstance>& Shader(const char* name) { return _environment.Shader(name); }

    // Declared before the environment, so it is built first and destroyed last, and is in place
    // while the environment opens and closes.
    TestSupport::ReportRecorder _reports;
    VideoSupport::Environment _environment;
};

TEST_F(VideoTest, ClassesAreRegistered) {
    const TestSupport::RegisteredClass classes[] = {
        {"Video", "WVID", "Resources::Resource"},
        {"WonderVideo::VideoServer", "WVSV", "Core::RefCounted"},
        {"WonderVideo::VideoLoader", "WVLR", "Resources::StreamResourceLoader"},
        {"Direct3D9::D3D9StreamVideoLoader", "DSVL", "Resources::StreamResourceLoader"},
        {"CoreGraphics::StreamVideoLoader", "STVL", "Direct3D9::D3D9StreamVideoLoader"},
    };
    for (const auto& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST_F(VideoTest, ServerKeepsOneVideoPerFileAndLoadsAgainAfterClose) {
    Ptr<Video> first = Server().LoadVideo("video:plain/plain.ogv", "plain");
    EXPECT_EQ(first->GetTextureId(), "video:plain/plain");
    EXPECT_EQ(first->GetResourceId(), "video:plain/plain.ogv");
    EXPECT_FALSE(first->GetLoader().IsValid());
    // The file name alone is the key. Asking again with another texture name returns the first
    // video, which keeps its first texture.
    EXPECT_EQ(Server().LoadVideo("video:plain/plain.ogv", "other"), first);
    EXPECT_EQ(first->GetTextureId(), "video:plain/plain");
    // Stopping a file that was never loaded must do nothing to the videos that are.
    Server().StopVideo("video:never/never.ogv");
    EXPECT_TRUE(Server().HasVideo("video:plain/plain.ogv"));
    Server().Close();
    EXPECT_FALSE(Server().HasVideo("video:plain/plain.ogv"));
    Server().Open();
    Ptr<Video> again = Server().LoadVideo("video:plain/plain.ogv", "plain");
    // The test still holds the first video, so its memory can't be reused and a different address
    // really means a new object.
    EXPECT_NE(again, first);
    Server().StopVideo("video:plain/plain.ogv");
    EXPECT_FALSE(Server().HasVideo("video:plain/plain.ogv"));
    EXPECT_FALSE(again->IsPlaying());
}

// Every video is named by the shipped data, and the tool writes a size file
// beside it for its texture: either one missing, a video that is no Ogg file,
// or a size file that holds no size stops the game naming it, as every other
// shipped file does.
TEST_F(VideoTest, AMissingVideoOrSizeFileIsFatalNamingIt) {
    const std::string folder = _environment.VideoFolder();
    std::filesystem::create_directories(folder + "/nosize");
    ASSERT_TRUE(TestSupport::WriteFile(folder + "/nosize/nosize.ogv", VideoTestFixture("plain", "plain.ogv")));
    std::filesystem::create_directories(folder + "/badsize");
    ASSERT_TRUE(TestSupport::WriteFile(folder + "/badsize/badsize.ogv", VideoTestFixture("plain", "plain.ogv")));
    // Two lines, as in a proper size file, but with words where the numbers belong.
    ASSERT_TRUE(TestSupport::WriteFile(folder + "/badsize/badsize", "wide\ntall\n"));
    std::filesystem::create_directories(folder + "/notogg");
    ASSERT_TRUE(TestSupport::WriteFile(folder + "/notogg/notogg.ogv", "\x89PNG not a video at all"));
    ASSERT_TRUE(TestSupport::WriteFile(folder + "/notogg/notogg", "64\n64\n"));
    struct Case {
        const char* name;
        const char* message;
    };
    // The messages are regular expressions. The brackets are escaped, and the leading wildcard
    // stands for the sandbox path, which is not known beforehand.
    const Case cases[] = {
        {"missing", "WonderVideo::VideoLoader: can't open video 'video:missing/missing.ogv' "
                    "\\(.*/export_win32/video/missing/missing.ogv: no such file\\)!"},
        {"nosize", "D3D9StreamVideoLoader: can't open the video size file 'video:nosize/nosize' "
                   "\\(.*/export_win32/video/nosize/nosize: no such file\\)!"},
        {"notogg", "WonderVideo::VideoLoader: 'video:notogg/notogg.ogv' "
                   "\\(.*/export_win32/video/notogg/notogg.ogv\\) is not an Ogg video file!"},
        {"badsize", "D3D9StreamVideoLoader: the video size file 'video:badsize/badsize' "
                    "\\(.*/export_win32/video/badsize/badsize\\) holds no width and height!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each start runs in a child process, so the fatal exit with code 3 ends that process and
        // the next case can follow.
        EXPECT_EXIT(_environment.Start(c.name), ::testing::ExitedWithCode(3), c.message);
    }
}

TEST_F(VideoTest, TextureSizesRoundUpToPowersOfTwoUpTo2048) {
    // Sizes up to 2048 go to the next power of two, so 600 gives 1024. Zero and negative sizes
    // give 1, and sizes above 2048 come back unchanged, power of two or not.
    const std::pair<int, int> sizes[] = {{800, 1024}, {600, 1024}, {512, 512}, {256, 256}, {0, 1},
                                         {-5, 1},     {2048, 2048}, {2049, 2049}, {4096, 4096}};
    for (const auto& [given, expected] : sizes) {
        EXPECT_EQ(Direct3D9::D3D9StreamVideoLoader::RoundTextureSize(given), expected) << given;
    }
    // The texture takes its size from the size file, not from the picture, which is only 32 x 16
    // here.
    Ptr<Video> video = Start("bigtexture");
    auto* texture = static_cast<Direct3D9::D3D9Texture*>(video->GetManagedTexture()->GetResource().Get());
    EXPECT_TRUE(texture->IsInstanceOf(CoreGraphics::VideoTexture::RTTI));
    EXPECT_EQ(texture->GetWidth(), 1024u);
    EXPECT_EQ(texture->GetHeight(), 1024u);
    EXPECT_GT(texture->GetD3D9Texture()->GetLevelCount(), 1u);  // a full chain
}

TEST_F(VideoTest, ClockDrivesDecodingAndOnlyTheLastPictureIsUploaded) {
    Ptr<Video> video = Start("plain");
    EXPECT_EQ(video->GetFramesDecoded(), 1u);
    EXPECT_FALSE(video->IsFrameReady());  // the first picture is not shown
    EXPECT_FALSE(video->HasAlpha());
    // 0.4 s at 25 pictures a second asks for picture 10.
    Step(*video, 0.4);
    EXPECT_EQ(video->GetFramesDecoded(), 10u);
    EXPECT_TRUE(video->IsFrameReady());
    const size_t before = Uploads();
    Step(*video, 0.1);  // 0.5 s at 25 a second: target 12
    EXPECT_EQ(video->GetFramesDecoded(), 12u);
    // Two pictures were decoded to get from 10 to 12, but only the later one is worth an upload.
    EXPECT_EQ(Uploads() - before, 1u);
    // Opaque without an alpha stream.
    const std::vector<uint8_t> pixels = Picture(*video);
    for (size_t i = 3; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i], 0xFF);
    }
    // A stall decodes everything up to the end at once and uploads once.
    const size_t beforeStall = Uploads();
    // The clip has 30 pictures and does not loop, so a clock far past its end stops at 30 and
    // finishes it.
    Step(*video, 5.0);
    EXPECT_EQ(video->GetFramesDecoded(), 30u);
    EXPECT_EQ(Uploads() - beforeStall, 1u);
    EXPECT_TRUE(video->IsFinished());
    EXPECT_FALSE(video->IsPlaying());
}

TEST_F(VideoTest, PicturesRoundTripThroughTheToolAndTheDecoder) {
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/tests/data/video/fixtures.video");
    std::stringstream source;
    source << in.rdbuf();
    // The second video of the source is "plain": cut the first away.
    std::string text = source.str();
    // If the source no longer has a video of that name, find returns npos and substr throws, which
    // fails the test at once.
    text = text.substr(text.find("video plain"));
    std::vector<VideoTool::VideoSource::Frame> frames;
    std::string error;
    ASSERT_TRUE(VideoTool::VideoSource::DrawFrames(text, frames, error)) << error;
    Ptr<Video> video = Start("plain");
    Step(*video, 0.2);  // picture 5
    ASSERT_EQ(video->GetFramesDecoded(), 5u);
    // The clock asks for picture 5 and the drawn frames are counted from zero, hence index 4.
    const VideoTool::VideoSource::Frame& expected = frames[4];
    const std::vector<uint8_t> pixels = Picture(*video);
    ASSERT_EQ(pixels.size(), expected.pixels.size());
    int worst = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The fourth byte is alpha and doesn't go through the lossy coding, so only the colours
        // count towards the error.
        if (i % 4 != 3) {
            worst = std::max(worst, std::abs(int(pixels[i]) - int(expected.pixels[i])));
        }
    }
    EXPECT_LE(worst, 48);  // lossy, and the bar's edges share chroma
    // Away from the edges the colours are close.
    const uint8_t* inside = &pixels[(10 * 48 + 30) * 4];
    EXPECT_NEAR(inside[0], 0xC0, 12);
    EXPECT_NEAR(inside[1], 0x40, 12);
    EXPECT_NEAR(inside[2], 0x20, 12);
}

// What reaches the texture is the decoder's picture with its own alpha image,
// byte for byte, however the video converts and merges it.
TEST_F(VideoTest, TextureHoldsTheDecodersPictureAndAlphaByteForByte) {
    struct Case { const char* name; double stepSec; uint32_t picture; };
    // The step times 25 gives the picture: 0.2 s is 5, 0.24 s is 6 and 0.08 s is 2.
    const Case cases[] = {{"plain", 0.2, 5}, {"plain", 0.24, 6}, {"twoalpha", 0.08, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " picture " + std::to_string(c.picture));
        Ptr<Video> video = Start(c.name);
        Step(*video, c.stepSec);
        ASSERT_EQ(video->GetFramesDecoded(), c.picture);
        ASSERT_TRUE(video->IsFrameReady());
        const std::vector<uint8_t> expected = VideoTestPlainPicture(VideoTestFixture(c.name, std::string(c.name) + ".ogv"), c.picture);
        ASSERT_FALSE(expected.empty());
        // Compared as a plain condition, so a mismatch doesn't print both pictures byte by byte.
        EXPECT_TRUE(Picture(*video) == expected);
        // The server would hand the same video, already at picture 5, to the second "plain" case.
        // Stopping it makes that case load and start from the beginning.
        Server().StopVideo((std::string("video:") + c.name + "/" + c.name + ".ogv").c_str());
    }
}

TEST_F(VideoTest, AlphaImagesGoWithTheirPicturesAndWrongSizesAreNeverUsed) {
    Ptr<Video> video = Start("twoalpha");
    EXPECT_TRUE(video->HasAlpha());
    Step(*video, 0.08);
    ASSERT_TRUE(video->IsFrameReady());
    const std::vector<uint8_t> pixels = Picture(*video);
    // Row 5, column 2 of a picture 32 wide is pixel 162, and its alpha is byte 162 x 4 + 3 = 651.
    EXPECT_EQ(pixels[(5 * 32 + 2) * 4 + 3], 0xFF);   // left half opaque
    EXPECT_EQ(pixels[(5 * 32 + 30) * 4 + 3], 0x00);  // right half clear
    EXPECT_NEAR(pixels[(5 * 32 + 2) * 4 + 2], 0xFF, 12);

    Ptr<Video> wrong = Start("wrongalpha");
    Step(*wrong, 1.0);
    EXPECT_FALSE(wrong->IsFrameReady());
    // A picture whose alpha image has the wrong size isn't shown without alpha either: none is
    // counted, and the video runs to its end.
    EXPECT_EQ(wrong->GetFramesDecoded(), 0u);
    EXPECT_TRUE(wrong->IsFinished());
}

TEST_F(VideoTest, LoopStopPlayAndFinishAllStartOverFromTheBeginning) {
    Ptr<Video> video = Start("plain", true);
    Step(*video, 5.0);  // the end: a looping video starts over in the same step
    EXPECT_FALSE(video->IsFinished());
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_EQ(video->GetPlaybackTime(), 0.0);
    // The restart itself decodes nothing, so the count stays at zero until the next step moves the
    // clock.
    EXPECT_EQ(video->GetFramesDecoded(), 0u);
    Step(*video, 0.2);
    EXPECT_EQ(video->GetFramesDecoded(), 5u);

    video->Stop();
    // Step still advances the clock of a stopped video, so the unchanged count shows that the
    // decoder itself is at rest.
    Step(*video, 0.2);
    EXPECT_EQ(video->GetFramesDecoded(), 5u);  // stopped: nothing decodes
    video->Play();
    // Play only asks for a start. A step of no length carries it out without moving the clock, so
    // the zeros can be seen before any picture is decoded.
    Step(*video, 0.0);
    EXPECT_EQ(video->GetFramesDecoded(), 0u);
    EXPECT_EQ(video->GetPlaybackTime(), 0.0);

    // Without the loop flag the same jump past the end finishes the video, and Play must bring it
    // back from that state too.
    SetLoop(*video, false);
    Step(*video, 5.0);
    EXPECT_TRUE(video->IsFinished());
    EXPECT_FALSE(video->IsPlaying());
    video->Play();
    Step(*video, 0.0);
    EXPECT_TRUE(video->IsPlaying());
    Step(*video, 0.2);
    EXPECT_EQ(video->GetFramesDecoded(), 5u);
}

TEST_F(VideoTest, FileEndingInsideItsHeadersFinishesWithoutWaiting) {
    // Loaded straight from the server, without the wait for a texture, so that the setup of the
    // decoders is what meets the end of the file.
    Ptr<Video> video = Server().LoadVideo("video:cutheaders/cutheaders.ogv", "cutheaders");
    video->SetupDecoders();
    EXPECT_TRUE(video->IsFinished());
    EXPECT_FALSE(video->IsPlaying());
    video->Update(1.0);
    EXPECT_FALSE(video->IsFrameReady());
}

// The Ogg pages of a file but those of its Theora stream, each page whole.
std::string VideoTestWithoutTheora(const std::string& bytes) {
    // The serial number is four bytes at offset 14 of a page header. It is only compared for
    // equality, so it stays a raw string.
    const auto serialAt = [&](size_t page) { return bytes.substr(page + 14, 4); };
    std::string out;
    std::string theoraSerial;
    // The fixed part of a page header is 27 bytes, so a shorter rest can't be a page. The walk
    // also stops at anything that doesn't begin with the page mark.
    for (size_t page = 0; page + 27 <= bytes.size() && bytes.compare(page, 4, "OggS") == 0;) {
        const size_t segments = static_cast<unsigned char>(bytes[page + 26]);
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) {
            // The body length is the sum of the segment table. With two segments of 255 and 10 the
            // body is 265 bytes, and the next page starts 27 + 2 + 265 = 294 bytes further on.
            body += static_cast<unsigned char>(bytes[page + 27 + i]);
        }
        const size_t bodyAt = page + 27 + segments;
        if (bytes.compare(bodyAt, 7, "\x80theora") == 0) {
            // Set before the comparison below, so the page that reveals the stream is itself left
            // out. Until then the serial is empty and equals no page's four bytes, so earlier
            // pages are kept.
            theoraSerial = serialAt(page);
        }
        if (serialAt(page) != theoraSerial) {
            out += bytes.substr(page, bodyAt + body - page);
        }
        page = bodyAt + body;
    }
    return out;
}

// A file no picture can be read from played nothing without a word. It
// still plays as a video without pictures (it finishes, or starts over when
// it loops) and shows nothing; its file is named in one warning, however
// often it loops, stops and is loaded again. A whole file is not named.
TEST_F(VideoTest, AFileWithoutAReadablePictureIsNamedOnce) {
    // The alpha stream of a video alone: an Ogg file without pictures.
    const std::string folder = _environment.VideoFolder() + "/alphaonly/";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(TestSupport::WriteFile(folder + "alphaonly.ogv",
                                       VideoTestWithoutTheora(VideoTestFixture("twoalpha", "twoalpha.ogv"))));
    // The texture still needs its size file. Without one the start would end in the fatal error
    // for a missing size file.
    ASSERT_TRUE(TestSupport::WriteFile(folder + "alphaonly", "64\n64\n"));
    struct Case {
        const char* name;
        const char* reason;  // null: no warning
    };
    const Case cases[] = {
        {"cutcat", "the file ends before its first whole picture"},
        {"cutheaders", "the file ends, or is damaged, inside its headers"},
        {"alphaonly", "it holds no Theora picture stream"},
        {"plain", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("video:") + c.name + "/" + c.name + ".ogv";
        // Each case starts from an empty record that then spans both runs, so a second warning
        // after the reload would be counted.
        _reports.Clear();
        // Looping, then loaded again and played to its end.
        for (const bool loop : {true, false}) {
            Ptr<Video> video = Start(c.name, loop);
            ASSERT_TRUE(video.IsValid());
            // Eight steps of 0.5 s make 4 s. The "plain" clip lasts 30 / 25 = 1.2 s, so it starts
            // over twice when looping and is long finished when not.
            for (int frame = 0; frame < 8; ++frame) {
                Step(*video, 0.5);
            }
            EXPECT_EQ(video->IsFrameReady(), c.reason == nullptr);
            if (!loop) {
                EXPECT_TRUE(video->IsFinished());
            }
            Server().StopVideo(file.c_str());
        }
        std::vector<std::string> warnings;
        for (const TestSupport::ReportRecorder::Report& report : _reports.GetReports()) {
            if (report.kind == Core::ReportKind::Warning) {
                warnings.push_back(report.text);
            }
        }
        if (c.reason == nullptr) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            continue;
        }
        // Exactly one is required, and the test must stop otherwise, since the text of the first
        // is read next.
        ASSERT_EQ(warnings.size(), 1u);
        const std::string& warning = warnings.front();
        EXPECT_EQ(warning.find("The video '"), 0u) << warning;
        EXPECT_NE(warning.find(std::string("/") + c.name + "/" + c.name + ".ogv' has no picture the game can read (" +
                               c.reason + "): nothing is shown in its place.\n"),
                  std::string::npos)
            << warning;
    }
}

// A Theora file of a grey coded frame whose picture region is the given
// part of it, as encoders write a size that is no multiple of 16.
std::string VideoTestRegionFile(uint32_t picWidth, uint32_t picHeight, uint32_t picX, uint32_t picY, uint32_t frames) {
    // The coded frame is the picture region with its offset, rounded up to blocks of 16. If the
    // encoder refuses the settings, the result is an empty string and the calling test is marked
    // as failed.
    th_info info;
    th_info_init(&info);
    // A width of 40 at offset 0 gives 55 / 16 * 16 = 48. A width of 32 at offset 2 gives 49 / 16 *
    // 16 = 48, so the offset alone adds a block.
    info.frame_width = (picX + picWidth + 15) / 16 * 16;
    info.frame_height = (picY + picHeight + 15) / 16 * 16;
    info.pic_width = picWidth;
    info.pic_height = picHeight;
    info.pic_x = picX;
    info.pic_y = picY;
    info.pixel_fmt = TH_PF_420;
    info.fps_numerator = 25;
    info.fps_denominator = 1;
    info.quality = 32;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    EXPECT_NE(encoder, nullptr);
    if (encoder == nullptr) {
        return std::string();
    }
    std::string out;
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    const auto writePages = [&](bool flush) {
        ogg_page page;
        // Flushing writes a page even when it isn't full, while the other call waits until enough
        // packets have gathered.
        while (flush ? ogg_stream_flush(&stream, &page) > 0 : ogg_stream_pageout(&stream, &page) > 0) {
            out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
            out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
        }
    };
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // The encoder hands out its header packets one at a time and returns zero after the last. They
    // have to be written before any picture goes in.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        writePages(true);
    }
    th_comment_clear(&comment);
    std::vector<uint8_t> luma(info.frame_width * info.frame_height, 120);
    // 4:2:0 chroma has half the width and half the height, a quarter of the samples. The value 128
    // is neutral, which leaves the frame grey.
    std::vector<uint8_t> chroma(info.frame_width * info.frame_height / 4, 128);
    th_ycbcr_buffer planes;
    planes[0] = {static_cast<int>(info.frame_width), static_cast<int>(info.frame_height),
                 static_cast<int>(info.frame_width), luma.data()};
    // Both chroma planes point at the same buffer, which works because they hold the same value
    // throughout and the encoder only reads them.
    for (int plane = 1; plane < 3; ++plane) {
        planes[plane] = {static_cast<int>(info.frame_width / 2), static_cast<int>(info.frame_height / 2),
                         static_cast<int>(info.frame_width / 2), chroma.data()};
    }
    for (uint32_t t = 0; t < frames; ++t) {
        EXPECT_EQ(th_encode_ycbcr_in(encoder, planes), 0);
        // The last frame is announced to the encoder, so that its packet carries the end-of-stream
        // mark.
        while (th_encode_packetout(encoder, t + 1 == frames ? 1 : 0, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
        }
        writePages(true);
    }
    th_encode_free(encoder);
    th_info_clear(&info);
    ogg_stream_clear(&stream);
    return out;
}

// The conversion works on the coded frame; a file whose picture is only part
// of it shows what the encoder padded it with. Such a file is named once in a
// warning, however often it plays and loops; a file whose picture is the
// whole frame is not.
TEST_F(VideoTest, APictureRegionOtherThanTheCodedFrameIsReportedOncePerFile) {
    struct Case {
        const char* name;
        uint32_t width, height, x, y;
        bool warned;
    };
    // The first three are coded as 48 x 32, 48 x 32 and 48 x 16, each larger than its picture
    // region. Only "whole" fills its frame exactly.
    const Case cases[] = {
        {"narrow", 40, 32, 0, 0, true},
        {"short", 48, 30, 0, 0, true},
        {"offset", 32, 16, 2, 0, true},
        {"whole", 48, 32, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = _environment.VideoFolder() + "/" + c.name + "/";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(TestSupport::WriteFile(folder + c.name + ".ogv", VideoTestRegionFile(c.width, c.height, c.x, c.y, 3)));
        ASSERT_TRUE(TestSupport::WriteFile(folder + c.name, "64\n64\n"));
        _reports.Clear();
        Ptr<Video> video = Start(c.name, true);
        ASSERT_TRUE(video.IsValid());
        // Three pictures last 0.12 s, so the second step of 0.1 s already passes the end. Twenty
        // steps loop the file many times over, and Stop and Play add one more start.
        for (int frame = 0; frame < 20; ++frame) {
            Step(*video, 0.1);
        }
        video->Stop();
        video->Play();
        Step(*video, 0.1);
        int warnings = 0;
        for (const TestSupport::ReportRecorder::Report& report : _reports.GetReports()) {
            if (report.kind == Core::ReportKind::Warning) {
                ++warnings;
                EXPECT_NE(report.text.find(std::string("/") + c.name + "/" + c.name + ".ogv"), std::string::npos)
                    << report.text;
            }
        }
        EXPECT_EQ(warnings, c.warned ? 1 : 0);
    }
}

TEST_F(VideoTest, DrawWritesSixVerticesAndPicksTheShaderByScreenSize) {
    Ptr<Video> video = Start("bigtexture");  // 32 x 16 in a 1024 x 1024 texture
    Util::Array<CoreUI::RenderBatch> batches;
    // Room for six vertices of nine floats and one more as a guard. The fill value shows which
    // floats Draw has written.
    std::vector<float> vertices(6 * 9 + 9, -7.0f);
    const Math::float4 tl(0, 0, 0.5f, 1), bl(0, 768, 0.5f, 1), br(1024, 768, 0.5f, 1), tr(1024, 0, 0.5f, 1);
    const Math::float4 color(0.1f, 0.2f, 0.3f, 0.4f);
    // Five vertices of room: nothing is written.
    EXPECT_EQ(video->Draw(batches, 3, vertices.data(), 5, tl, bl, br, tr, color, Math::matrix44(), false), 0u);
    EXPECT_EQ(batches.Size(), 0);
    EXPECT_EQ(vertices[0], -7.0f);
    EXPECT_FALSE(video->IsLooping());

    // The 3 ends up only in the batch, as its first vertex. The vertices themselves are written
    // from the start of the memory handed in.
    EXPECT_EQ(video->Draw(batches, 3, vertices.data(), 6, tl, bl, br, tr, color, Math::matrix44(), true), 6u);
    EXPECT_EQ(vertices[6 * 9], -7.0f);  // nothing past the sixth
    // The picture covers just the corner of the texture, so the coordinates stop at 32 / 1024 and
    // 16 / 1024 instead of 1.
    const float u = 32.0f / 1024.0f;
    const float v = 16.0f / 1024.0f;
    // Pixels are mapped to the range -1 to 1 with a shift of half a pixel, which is 1 / 1024
    // across and 1 / 768 down. Pixel x = 0 becomes -1 - 1 / 1024, and y is flipped so that the top
    // is positive.
    const float left = -1.0f - 1.0f / 1024.0f, right = 1.0f - 1.0f / 1024.0f;
    const float top = 1.0f + 1.0f / 768.0f, bottom = -1.0f + 1.0f / 768.0f;
    // Two triangles: top left, top right, bottom left, then top right, bottom right, bottom left.
    // Each vertex is three floats of position, four of colour and two of texture coordinate.
    const float expected[6][4] = {{left, top, 0, 0},  {right, top, u, 0},    {left, bottom, 0, v},
                                  {right, top, u, 0}, {right, bottom, u, v}, {left, bottom, 0, v}};
    for (int i = 0; i < 6; ++i) {
        const float* vertex = &vertices[i * 9];
        EXPECT_FLOAT_EQ(vertex[0], expected[i][0]) << i;
        EXPECT_FLOAT_EQ(vertex[1], expected[i][1]) << i;
        EXPECT_FLOAT_EQ(vertex[2], 0.5f);
        EXPECT_FLOAT_EQ(vertex[3], 0.1f);
        EXPECT_FLOAT_EQ(vertex[6], 0.4f);
        EXPECT_FLOAT_EQ(vertex[7], expected[i][2]) << i;
        EXPECT_FLOAT_EQ(vertex[8], expected[i][3]) << i;
    }
    ASSERT_EQ(batches.Size(), 1);
    EXPECT_EQ(batches[0].firstVertex, 3u);
    EXPECT_EQ(batches[0].vertexCount, 6u);
    EXPECT_EQ(batches[0].texture.Get(), video->GetManagedTexture().Get());
    EXPECT_EQ(batches[0].shader, Shader("shd:fullscreen"));  // windowed: 1024 x 768
    EXPECT_TRUE(video->IsLooping());

    // A translation moves every corner.
    batches.Clear();
    EXPECT_EQ(video->Draw(batches, 0, vertices.data(), 6, tl, bl, br, tr, color,
                          Math::matrix44::translation(0.5f, 0.0f, 0.0f), false),
              6u);
    // The matrix acts after the mapping to -1 to 1, so 0.5 moves the quad by a quarter of the
    // screen and not by half a pixel.
    EXPECT_FLOAT_EQ(vertices[0], left + 0.5f);
}

TEST_F(VideoTest, ClosingGivesTheSharedTextureBack) {
    Ptr<Video> video = Start("plain");
    Resources::ResourceManager* manager = Resources::ResourceManager::Instance();
    Ptr<Resources::ManagedResource> other = manager->CreateManagedResource(CoreGraphics::VideoTexture::RTTI, "video:plain/plain");
    // The same id gives the same managed texture, so what the test asks for here is the one the
    // video plays into.
    EXPECT_EQ(other, video->GetManagedTexture());
    Server().StopVideo("video:plain/plain.ogv");
    // The id is gone from the manager even though this test still holds a pointer to the texture.
    EXPECT_FALSE(manager->HasManagedResource("video:plain/plain"));
    EXPECT_FALSE(video->IsFrameReady());
}

TEST_F(VideoTest, DamagedFilesNeverCrashOrHang) {
    // One texture held for every mutated video, so each starts at once.
    Ptr<Video> holder = Start("twoalpha");
    Resources::ResourceManager* manager = Resources::ResourceManager::Instance();
    const std::string seeds[] = {VideoTestFixture("twoalpha", "twoalpha.ogv"), VideoTestFixture("plain", "plain.ogv"),
                                 VideoTestFixture("wrongalpha", "wrongalpha.ogv")};
    // Marks from the Ogg, Theora and PNG formats give the mutations something to hit in the
    // parsing code, where purely random bytes would mostly be turned away early.
    const char* const tokens[] = {"OggS", "VCAA", "\x80theora", "\x81theora", "\x82theora", "\x89PNG\r\n\x1a\n", "IHDR",
                                  "\x00\x01", "\xff\xff\xff\x7f"};
    // A fixed seed makes the 2000 files the same on every run, so a failing one can be found again
    // by its index.
    std::mt19937 random(2029);
    for (int i = 0; i < 2000; ++i) {
        const std::string bytes = TestSupport::Mutate(seeds[i % 3], random, tokens);
        Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
        stream->SetURI(IO::URI("video:fuzz.ogv"));
        stream->Open();
        stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        // The stream is closed after writing, so the video gets the finished bytes and opens them
        // for itself.
        stream->Close();
        Ptr<Video> video = Video::Create();
        video->SetTextureName("twoalpha");
        video->SetResourceId("video:fuzz.ogv");
        // Set up directly from memory, past the server and its loader, so a damaged file doesn't
        // meet the loader's fatal check for an Ogg file.
        video->SetupFromStream(stream.Cast<IO::Stream>());
        SetLoop(*video, i % 2 == 0);
        for (int frame = 0; frame < 4; ++frame) {
            // The third step jumps 10 s to push the video past its end. Every other video loops,
            // so both finishing and starting over are tried on damaged data, with one more step
            // after it.
            Step(*video, frame == 2 ? 10.0 : 0.05);
        }
        // Each video took the shared texture once and gives it back once. One discard too many
        // would take it away from the holder, which is checked after the loop.
        manager->DiscardManagedResource(video->GetManagedTexture());
    }
    EXPECT_TRUE(holder->GetManagedTexture()->GetResource().IsValid());
}

// A character's clips play into one texture: the tool writes its size file,
// sized for the largest clip, beside each clip's own.
TEST(VideoToolTest, ClipsSharingATextureGetOneSizeFileForTheLargest) {
    IoTest::Sandbox sandbox;
    const std::string source =
        "video small\nsize 32 16\ntexture cat\ndraw fill #ff0000ff\nend\n"
        "video wide\nsize 64 16\ntexture cat\ndraw fill #00ff00ff\nend\n"
        "video tall\nsize 16 48\ntexture cat\ndraw fill #0000ffff\nend\n";
    std::string error;
    ASSERT_TRUE(VideoTool::VideoSource::Run(source, sandbox.Path(), error)) << error;
    const auto read = [&](const std::string& name) {
        std::ifstream in(sandbox / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Width and height are taken separately: 64 from "wide" and 48 from "tall", a size that none
    // of the three clips has itself.
    EXPECT_EQ(read("cat/cat"), "64\n48\n");
    EXPECT_EQ(read("wide/wide"), "64\n16\n");
    // The texture name becomes a folder below the output path, so a name that climbs out of it is
    // refused.
    EXPECT_FALSE(VideoTool::VideoSource::Run("video a\nsize 16 16\ntexture ../up\nend\n", sandbox.Path(), error));
}

// The game converts pictures in whole blocks of 16 pixels: a size the player
// would show wrongly is refused, naming the video, the size and the rule.
TEST(VideoToolTest, RefusesFrameSizesThatAreNoMultipleOf16) {
    IoTest::Sandbox sandbox;
    struct Case {
        const char* size;
        const char* named;
    };
    // The first two miss the rule in one dimension each and the last in both. Zero is divisible by
    // 16 but is refused all the same.
    const Case cases[] = {{"40 32", "40 x 32"}, {"48 30", "48 x 30"}, {"0 16", "0 x 16"}, {"8 8", "8 x 8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string error;
        EXPECT_FALSE(VideoTool::VideoSource::Run(std::string("video odd\nsize ") + c.size + "\nend\n", sandbox.Path(),
                                                 error));
        EXPECT_NE(error.find("'odd'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_NE(error.find("multiples of 16"), std::string::npos) << error;
        // The refusal must come before anything is written, so not even the video's folder may be
        // left behind.
        EXPECT_FALSE(std::filesystem::exists(sandbox / "odd"));
    }
}

} // namespace
