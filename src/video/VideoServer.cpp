/*
 * Keeps a dictionary from file URI to loaded video, so repeated requests for one file share one
 * object. LoadVideo fills it; StopVideo removes one entry and Close removes all of them. Both go
 * through CloseVideo, which saves the unreadable flag that LoadVideo passes to the next video of
 * that file.
 */
#include "video/VideoServer.h"

#include "foundation/core/Debug.h"
#include "video/Video.h"
#include "video/VideoLoader.h"

namespace WonderVideo {

CORVANE_IMPLEMENT_CLASS(WonderVideo::VideoServer, "WVSV", Core::RefCounted);

VideoServer::VideoServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

VideoServer::~VideoServer() {
    if (_isOpen) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

void VideoServer::Open() {
    _isOpen = true;
}

void VideoServer::Close() {
    for (int i = 0; i < _videos.Size(); ++i) {
        CloseVideo(i);
    }
    _videos.Clear();
    _isOpen = false;
}

void VideoServer::CloseVideo(int index) {
    const Ptr<Video>& video = _videos.ValueAtIndex(index);
    video->Close();
    const Util::String& fileUri = _videos.KeyAtIndex(index);
    // A later video of a listed file starts with the flag already set and reports it again when
    // closed; the search keeps the file listed once.
    if (video->HasReportedUnreadable() && _unreadableFiles.FindIndex(fileUri) == -1) {
        _unreadableFiles.Append(fileUri);
    }
}

Ptr<Video> VideoServer::LoadVideo(const Util::String& fileUri, const Util::String& textureName) {
    int index = _videos.FindIndex(fileUri);
    if (index != -1) {
        return _videos.ValueAtIndex(index);
    }
    Ptr<Video> video = Video::Create();
    video->SetReportedUnreadable(_unreadableFiles.FindIndex(fileUri) != -1);
    video->SetTextureName(textureName);
    video->SetResourceId(fileUri);
    video->SetLoader(VideoLoader::Create());
    // Loading synchronously is what lets the state be checked right after Load.
    video->SetAsyncEnabled(false);
    video->Load();
    if (video->GetState() != Resources::Resource::Loaded) {
        Core::Error("W2DEntity: failed to load video '%s'!\n", fileUri.AsCharPtr());
    }
    video->SetLoader(nullptr);
    _videos.Add(fileUri, video);
    return video;
}

void VideoServer::StopVideo(const Util::String& fileUri) {
    int index = _videos.FindIndex(fileUri);
    if (index == -1) {
        return;
    }
    _videos.ValueAtIndex(index)->Stop();
    // Reads the entry by index, so it has to run before the erase.
    CloseVideo(index);
    _videos.EraseAtIndex(index);
}

} // namespace WonderVideo
