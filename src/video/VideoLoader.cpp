#include "video/VideoLoader.h"

#include "video/Video.h"

namespace WonderVideo {

CORVANE_IMPLEMENT_CLASS(WonderVideo::VideoLoader, "WVLR", Resources::StreamResourceLoader);

VideoLoader::VideoLoader() = default;

VideoLoader::~VideoLoader() = default;

bool VideoLoader::SetupResourceFromStream(const Ptr<IO::Stream>& stream) {
    GetResource().Cast<Video>()->SetupFromStream(stream);
    return true;
}

} // namespace WonderVideo
