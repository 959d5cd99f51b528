#pragma once

#include "render/StreamResourceLoader.h"

namespace WonderVideo {

// Hands a video file's stream to its Video: opened here when loading
// synchronously, read whole by the IO thread otherwise. A file that cannot be
// opened, or that does not begin as an Ogg file, is a fatal error naming it;
// one whose pictures cannot be decoded shows none and finishes.
class VideoLoader : public Resources::StreamResourceLoader {
    CORVANE_DECLARE_CLASS(WonderVideo::VideoLoader);

public:
    VideoLoader();

    bool SetupResourceFromStream(const Ptr<IO::Stream>& stream) override;

protected:
    ~VideoLoader() override;
};

} // namespace WonderVideo

CORVANE_REGISTER_CLASS(WonderVideo::VideoLoader);
