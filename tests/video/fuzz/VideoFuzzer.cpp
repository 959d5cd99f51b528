#include "foundation/core/Debug.h"
#include "io/MemoryStream.h"
#include "render/ResourceManager.h"
#include "video/VideoEnvironment.h"
#include "video/VideoSource.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

namespace {

void VideoFuzzQuiet(Core::ReportKind, const char*, va_list) {}

// The graphics side and a playing video whose texture every input's video
// shares, so that each starts at once.
struct VideoFuzzState {
    VideoFuzzState() {
        std::string error;
        if (!VideoTool::VideoSource::Run("video holder\nsize 32 32\nrate 25\nframes 2\nalpha yes\n"
                                         "draw fill #ff0000ff\nend\n",
                                         environment.VideoFolder(), error)) {
            std::fprintf(stderr, "fuzz_video: %s\n", error.c_str());
            std::abort();
        }
        holder = environment.Start("holder");
        if (!holder.IsValid()) {
            std::fprintf(stderr, "fuzz_video: the holder's texture never loaded\n");
            std::abort();
        }
        Core::SetReportSink(VideoFuzzQuiet);
    }

    VideoSupport::Environment environment;
    Ptr<Video> holder;
    int runs = 0;
};

} // namespace

// The input is a video file: its headers read, then a few frames played, one
// of them late by ten seconds; every other input loops.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static VideoFuzzState state;
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    stream->SetURI(IO::URI("video:fuzz.ogv"));
    stream->Open();
    stream->Write(data, static_cast<int32_t>(size));
    stream->Close();
    Ptr<Video> video = Video::Create();
    video->SetTextureName("holder");
    video->SetResourceId("video:fuzz.ogv");
    video->SetupFromStream(stream.Cast<IO::Stream>());
    Util::Array<CoreUI::RenderBatch> batches;
    video->Draw(batches, 0, nullptr, 0, {}, {}, {}, {}, {}, Math::matrix44(), ++state.runs % 2 == 0);
    for (int frame = 0; frame < 4; ++frame) {
        const double step = frame == 2 ? 10.0 : 0.05;
        video->SetPlaybackTime(video->GetPlaybackTime() + step);
        video->Update(step);
        video->SetupDecoders();
    }
    Resources::ResourceManager::Instance()->DiscardManagedResource(video->GetManagedTexture());
    return 0;
}
