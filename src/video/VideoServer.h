#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"

class Video;

namespace WonderVideo {

// One Video per file, loaded synchronously when first asked for and closed
// when stopped or when the server closes. Main thread only.
class VideoServer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(WonderVideo::VideoServer);
    CORVANE_DECLARE_SINGLETON(VideoServer)

public:
    VideoServer();

    void Open();
    // Closes and forgets every video.
    void Close();
    bool IsOpen() const { return _isOpen; }

    // The video of the file; a known file returns its video and ignores the
    // texture name. A video that does not load is fatal.
    Ptr<Video> LoadVideo(const Util::String& fileUri, const Util::String& textureName);
    // Stops, closes and forgets the video of the file; nothing for an unknown one.
    void StopVideo(const Util::String& fileUri);
    bool HasVideo(const Util::String& fileUri) const { return _videos.Contains(fileUri); }

protected:
    ~VideoServer() override;

private:
    // Closes the video at the index; that its file shows nothing, when it
    // said so, is kept for the next video of the file.
    void CloseVideo(int index);

    Util::Dictionary<Util::String, Ptr<Video>> _videos;
    // Files a video has named as showing nothing, for the server's life.
    Util::Array<Util::String> _unreadableFiles;
    bool _isOpen = false;
};

} // namespace WonderVideo

CORVANE_REGISTER_CLASS(WonderVideo::VideoServer);
