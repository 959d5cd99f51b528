// Video::Update for one picture (decoded, converted, merged with its alpha
// image and uploaded to the video texture on the fake device) against
// the plain libraries decoding the same streams, interleaved in one run:
// libtheora's picture and, with the alpha stream, libpng's alpha image
// (ratio_to_plain, goal: at most 1.5; ratio_to_theora sets the Update against
// the picture alone); and the one Update that catches up
// after a 2 s stall, as a multiple of one picture's Update (stall_multiple).
// The 640 x 480 video, with an alpha stream (alpha:1) and without (alpha:0),
// is made by the video tool at start.

#include "video/VideoSource.h"
#include "video/VideoEnvironment.h"

#include <benchmark/benchmark.h>
#include <ogg/ogg.h>
#include <png.h>
#include <theora/theora.h>

#include <chrono>
#include <cstring>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using VideoBenchClock = std::chrono::steady_clock;
// These two must agree with the rate and frames lines of the picture source below. One picture
// lasts 1 / 25 = 0.04 s, and the whole video 4 s.
constexpr double kVideoBenchFps = 25.0;
constexpr int kVideoBenchFrames = 100;

// The picture source; the alpha line and the name are added per run.
const char* const kVideoBenchPictures = R"(size 640 480
rate 25
frames 100
)";
// Kept apart from the size, rate and frames lines because the setup puts the alpha line between
// the two pieces.
const char* const kVideoBenchDrawing = R"(draw gradient vertical #203080ff #c08020ff
draw circle 100+4t 240 90 #ffffffc0
draw rect 400 40+3t 160 120 #30ff60ff
draw rect 0 0 640 40 #00000000
end
)";

// Every Theora packet of the file, headers first, in stream order.
std::vector<std::vector<unsigned char>> VideoBenchTheoraPackets(const std::string& bytes) {
    std::vector<std::vector<unsigned char>> packets;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes into libogg in one piece: it hands out a buffer, the bytes are copied
    // in, and ogg_sync_wrote tells it how many are valid. The page loop below therefore needs no
    // refilling and ends when the pages run out.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_stream_state stream;
    bool haveStream = false;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) > 0) {
        if (!haveStream) {
            // A Theora stream is recognised by its first page, whose body has one type byte and
            // then "theora"; hence the minimum of 7 bytes and the comparison from byte 1. Pages
            // ahead of that one are skipped.
            if (!ogg_page_bos(&page) || page.body_len < 7 || std::string(reinterpret_cast<char*>(page.body) + 1, 6) != "theora") {
                continue;
            }
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            haveStream = true;
        }
        // The stream state rejects a page with another serial number, which is how the pages of
        // the alpha stream are kept out of the Theora packets.
        if (ogg_stream_pagein(&stream, &page) != 0) {
            continue;
        }
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) > 0) {
            // The packet points into libogg's own memory, which later calls reuse, so its bytes
            // are copied.
            packets.emplace_back(packet.packet, packet.packet + packet.bytes);
        }
    }
    // The stream state is initialised only once a Theora stream is found, so it is cleared on the
    // same condition.
    if (haveStream) {
        ogg_stream_clear(&stream);
    }
    ogg_sync_clear(&sync);
    return packets;
}

// The alpha stream's images (every PNG packet of the file), in stream order.
std::vector<std::vector<unsigned char>> VideoBenchAlphaImages(const std::string& bytes) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::vector<unsigned char>> images;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    // One state per serial number: the alpha stream is not known in advance, so every logical
    // stream is taken apart and its packets are judged by their content.
    std::map<int, ogg_stream_state> streams;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) > 0) {
        const int serial = ogg_page_serialno(&page);
        if (streams.find(serial) == streams.end()) {
            ogg_stream_init(&streams[serial], serial);
        }
        if (ogg_stream_pagein(&streams[serial], &page) != 0) {
            continue;
        }
        ogg_packet packet;
        while (ogg_stream_packetout(&streams[serial], &packet) > 0) {
            // Packets that do not start with the PNG signature, such as those of the picture
            // stream, are passed over. The length test comes first so that memcmp does not read
            // past a short packet.
            if (packet.bytes > 8 && std::memcmp(packet.packet, kSignature, 8) == 0) {
                images.emplace_back(packet.packet, packet.packet + packet.bytes);
            }
        }
    }
    for (auto& entry : streams) {
        ogg_stream_clear(&entry.second);
    }
    ogg_sync_clear(&sync);
    return images;
}

// The plain alpha decoder: libpng's simplified interface into one gray plane.
class VideoBenchAlpha {
public:
    // Keeps a reference, so the list must outlive the decoder. In the benchmark the setup that
    // owns it is declared first and so destroyed last.
    explicit VideoBenchAlpha(const std::vector<std::vector<unsigned char>>& images) : _images(images) {}

    void DecodeOne() {
        // A video without alpha has no images here. The call then returns at once and adds next to
        // nothing to the plain time.
        if (_images.empty()) {
            return;
        }
        // Goes round the list: with 100 images, the 101st call takes image 0 again.
        const std::vector<unsigned char>& bytes = _images[_next++ % _images.size()];
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
            return;
        }
        // The format must be set before PNG_IMAGE_SIZE, which works from it. Gray takes one byte a
        // pixel, so a 640 x 480 image needs 307200 bytes, and the plane keeps its memory from one
        // image to the next.
        image.format = PNG_FORMAT_GRAY;
        _plane.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, _plane.data(), 0, nullptr);
        benchmark::DoNotOptimize(_plane.data());
    }

private:
    const std::vector<std::vector<unsigned char>>& _images;
    std::vector<unsigned char> _plane;
    size_t _next = 0;
};

// The plain decoder: libtheora's legacy interface over the packets in memory.
class VideoBenchTheora {
public:
    // Start reads the first three packets without a check, so the list must hold at least those,
    // and it must outlive the decoder, which keeps a reference.
    explicit VideoBenchTheora(const std::vector<std::vector<unsigned char>>& packets) : _packets(packets) { Start(); }
    ~VideoBenchTheora() { Stop(); }

    // Decodes the next picture and takes its planes; starts over at the end.
    void DecodeOne() {
        // With 103 packets, the 100th call decodes index 102 and the next finds _next at 103. The
        // decoder is then torn down and set up again from the headers, so that decoding resumes at
        // the first picture with fresh state.
        if (_next >= _packets.size()) {
            Stop();
            Start();
        }
        ogg_packet packet = Packet(_next++);
        theora_decode_packetin(&_state, &packet);
        yuv_buffer yuv;
        // The planes still belong to the decoder: the call fills in pointers and sizes and the
        // pixels are not copied.
        theora_decode_YUVout(&_state, &yuv);
        benchmark::DoNotOptimize(yuv.y);
    }

private:
    ogg_packet Packet(size_t index) {
        ogg_packet packet{};
        // ogg_packet has a non-const pointer, hence the cast. The beginning-of-stream flag is set
        // for index 0 alone, because libtheora accepts the identification header only with it.
        packet.packet = const_cast<unsigned char*>(_packets[index].data());
        packet.bytes = static_cast<long>(_packets[index].size());
        packet.b_o_s = index == 0;
        packet.packetno = static_cast<ogg_int64_t>(index);
        return packet;
    }
    void Start() {
        theora_info_init(&_info);
        theora_comment_init(&_comment);
        // A Theora stream opens with three headers, identification, comment and setup, and
        // theora_decode_init needs the info they fill in. Picture packets therefore start at index
        // 3.
        for (size_t i = 0; i < 3; ++i) {
            ogg_packet packet = Packet(i);
            theora_decode_header(&_info, &_comment, &packet);
        }
        theora_decode_init(&_state, &_info);
        _next = 3;
    }
    void Stop() {
        // The reverse of Start: the decoder state goes before the info it was initialised with.
        theora_clear(&_state);
        theora_comment_clear(&_comment);
        theora_info_clear(&_info);
    }

    const std::vector<std::vector<unsigned char>>& _packets;
    theora_info _info{};
    theora_comment _comment{};
    theora_state _state{};
    size_t _next = 3;
};

struct VideoBenchSetup {
    VideoSupport::Environment environment;
    Ptr<Video> video;
    std::vector<std::vector<unsigned char>> packets;
    std::vector<std::vector<unsigned char>> alphaImages;
    std::string error;

    // Makes the video, reads the file back, splits it into packets for the plain decoders and then
    // starts the engine's own playback of it. A failure is left in error, which a benchmark must
    // check before it uses the other members.
    explicit VideoBenchSetup(bool alpha) {
        const std::string name = alpha ? "benchalpha" : "benchplain";
        const std::string source = "video " + name + "\n" + kVideoBenchPictures + (alpha ? "alpha yes\n" : "alpha no\n") +
                                   kVideoBenchDrawing;
        if (!VideoTool::VideoSource::Run(source, environment.VideoFolder(), error)) {
            return;
        }
        std::ifstream in(environment.VideoFolder() + "/" + name + "/" + name + ".ogv", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        packets = VideoBenchTheoraPackets(bytes.str());
        alphaImages = VideoBenchAlphaImages(bytes.str());
        video = environment.Start(name);
        // The first failed check names the error. There must be a valid video, then at least 103
        // packets (3 headers and 100 pictures), and then 100 or more alpha images exactly when
        // alpha was asked for.
        if (!video.IsValid()) {
            error = "the video texture never loaded";
        } else if (packets.size() < 3 + kVideoBenchFrames) {
            error = "the video has too few pictures";
        } else if (alpha != (alphaImages.size() >= kVideoBenchFrames)) {
            error = "the video's alpha images are not what the benchmark asked for";
        }
    }
    ~VideoBenchSetup() {
        // The video is not valid when the setup stopped early, and then there is nothing to close.
        // The close comes before the members go, while the environment still exists.
        if (video.IsValid()) {
            video->Close();
        }
    }
    // Back to the first picture, which is decoded and not shown.
    void Restart() {
        // Both benchmarks call this outside their TimedStep spans, so the cost of setting up the
        // decoders and decoding the first picture is not in the measured times.
        video->Stop();
        video->Play();
        video->SetupDecoders();
        video->Update(0.0);
    }
    // Moves the playback time on by hand and passes Update the same step. A step of 0.04 s asks
    // for the next picture; one of 2.0 s plays the part of a stall.
    double TimedStep(double frameTimeSec) {
        const VideoBenchClock::time_point start = VideoBenchClock::now();
        video->SetPlaybackTime(video->GetPlaybackTime() + frameTimeSec);
        video->Update(frameTimeSec);
        return std::chrono::duration<double>(VideoBenchClock::now() - start).count();
    }
};

void BM_VideoUpdateOnePicture(benchmark::State& state) {
    VideoBenchSetup setup(state.range(0) != 0);
    // The check must come before the plain decoders are built, since VideoBenchTheora reads three
    // packets in its constructor.
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    VideoBenchTheora theora(setup.packets);
    VideoBenchAlpha alpha(setup.alphaImages);
    // The log already holds what the setup uploaded, so this count is subtracted at the end.
    const size_t uploadsBefore = setup.environment.Backend().GetLog().Count("Texture::UnlockRect");
    double updateSeconds = 0.0;
    double theoraSeconds = 0.0;
    double alphaSeconds = 0.0;
    uint32_t pictures = 0;
    int stepsSinceStart = 0;
    for (auto _ : state) {
        // Stop a step short of the end, where a finished video waits for Play.
        if (stepsSinceStart == kVideoBenchFrames - 2) {
            // Restart decodes picture 1 and 98 steps follow, which reaches picture 99 of 100. Over
            // 400 iterations this happens before steps 98, 196, 294 and 392, counted from 0.
            state.PauseTiming();
            setup.Restart();
            stepsSinceStart = 0;
            state.ResumeTiming();
        }
        const uint32_t before = setup.video->GetFramesDecoded();
        const double update = setup.TimedStep(1.0 / kVideoBenchFps);
        // Counted around the step alone, so the picture that Restart decodes is not included.
        pictures += setup.video->GetFramesDecoded() - before;
        updateSeconds += update;
        state.SetIterationTime(update);
        ++stepsSinceStart;

        const VideoBenchClock::time_point start = VideoBenchClock::now();
        theora.DecodeOne();
        // One reading ends the picture's span and begins the alpha image's, so no time falls
        // between the two.
        const VideoBenchClock::time_point alphaStart = VideoBenchClock::now();
        theoraSeconds += std::chrono::duration<double>(alphaStart - start).count();
        alpha.DecodeOne();
        alphaSeconds += std::chrono::duration<double>(VideoBenchClock::now() - alphaStart).count();
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["pictures_per_update"] = pictures / rounds;
    state.counters["uploads_per_update"] =
        static_cast<double>(setup.environment.Backend().GetLog().Count("Texture::UnlockRect") - uploadsBefore) / rounds;
    state.counters["update_us"] = updateSeconds / rounds * 1e6;
    state.counters["theora_us"] = theoraSeconds / rounds * 1e6;
    state.counters["ratio_to_theora"] = updateSeconds / theoraSeconds;
    state.counters["alpha_png_us"] = alphaSeconds / rounds * 1e6;
    // Both plain decoders ran in the same rounds as the updates, so a slow spell of the machine
    // tends to touch both sides of the ratio.
    state.counters["ratio_to_plain"] = updateSeconds / (theoraSeconds + alphaSeconds);
}
BENCHMARK(BM_VideoUpdateOnePicture)->ArgName("alpha")->Arg(1)->Arg(0)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_VideoUpdateAfterATwoSecondStall(benchmark::State& state) {
    VideoBenchSetup setup(state.range(0) != 0);
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    double stallSeconds = 0.0;
    double pictureSeconds = 0.0;
    double stallPictures = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        setup.Restart();
        // A few single pictures first: the same run's time for one.
        double single = 0.0;
        // Ten steps of 0.04 s bring playback to 0.4 s, and the 2 s stall then ends at 2.4 s, well
        // inside the 4 s video. The average of the ten is this round's time for one picture.
        for (int i = 0; i < 10; ++i) {
            single += setup.TimedStep(1.0 / kVideoBenchFps);
        }
        pictureSeconds += single / 10.0;
        state.ResumeTiming();
        const uint32_t before = setup.video->GetFramesDecoded();
        const double stall = setup.TimedStep(2.0);
        // Two seconds at 25 pictures a second span 50 pictures; the counter shows how many of them
        // the one Update decoded.
        stallPictures += setup.video->GetFramesDecoded() - before;
        stallSeconds += stall;
        state.SetIterationTime(stall);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["stall_pictures"] = stallPictures / rounds;
    state.counters["stall_ms"] = stallSeconds / rounds * 1e3;
    state.counters["one_picture_ms"] = pictureSeconds / rounds * 1e3;
    // Each round adds one stall and one average picture, so the sums divide directly: a stall of
    // 30 ms against pictures of 2 ms would give 15.
    state.counters["stall_multiple"] = stallSeconds / pictureSeconds;
}
BENCHMARK(BM_VideoUpdateAfterATwoSecondStall)->ArgName("alpha")->Arg(1)->Arg(0)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
