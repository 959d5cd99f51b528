#include "video/VideoLoader.h"

#include "foundation/core/Debug.h"
#include "io/MissingFile.h"
#include "io/Stream.h"
#include "video/Video.h"

#include <cstring>

namespace WonderVideo {

CORVANE_IMPLEMENT_CLASS(WonderVideo::VideoLoader, "WVLR", Resources::StreamResourceLoader);

VideoLoader::VideoLoader() = default;

VideoLoader::~VideoLoader() = default;

bool VideoLoader::SetupResourceFromStream(const Ptr<IO::Stream>& stream) {
    // Every video is named by the shipped data: one that is not there would
    // leave its scene without its picture and nobody told.
    if (!stream->IsOpen()) {
        stream->SetAccessMode(IO::Stream::ReadAccess);
        if (!stream->Open()) {
            const Util::String& fileName = GetResource()->GetResourceId();
            const IO::URI uri(fileName);
            Core::Error("WonderVideo::VideoLoader: can't open video '%s' (%s: %s)!", fileName.AsCharPtr(),
                        IO::DescribeFilePlace(uri).AsCharPtr(), IO::DescribeUnopenedFile(uri).AsCharPtr());
        }
    }
    // Every Ogg file begins with a page: anything else would play as nothing.
    char magic[4] = {};
    const bool isOgg = stream->Read(magic, 4) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    stream->Seek(0, IO::Stream::Begin);
    if (!isOgg) {
        const Util::String& fileName = GetResource()->GetResourceId();
        Core::Error("WonderVideo::VideoLoader: '%s' (%s) is not an Ogg video file!", fileName.AsCharPtr(),
                    IO::DescribeFilePlace(IO::URI(fileName)).AsCharPtr());
    }
    GetResource().Cast<Video>()->SetupFromStream(stream);
    return true;
}

} // namespace WonderVideo
