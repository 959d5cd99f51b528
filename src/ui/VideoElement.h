#pragma once

#include "foundation/util/String.h"
#include "ui/Element.h"

// A video on a UI screen. It draws nothing itself: its kind-4 record makes
// the draw list load the video and the UI renderer play it while the record
// says the element is shown. Made hidden from a layout; a view shows it.
// Hiding it keeps its record: inside a canvas the next record pauses the
// video, elsewhere the last record stays in force until an ancestor takes
// the subtree off the screen.
class VideoElement : public Element {
    CORVANE_DECLARE_CLASS(VideoElement);

public:
    VideoElement();

    static void RegisterWithElementFactory();

    // The video N plays "video:N/N.ogv".
    void SetVideo(const Util::String& name);
    // Only marks the record for the next render: the record stays on the screen.
    void SetVisible(bool visible) override;
    // Starts hidden; "videoname" and "videotype" are required.
    void ParseAttributes(const Ptr<IO::XmlReader>& reader) override;
    // Hands the proxy the video record when something changed; no children.
    void Render() override;

    const Util::String& GetVideoName() const { return _videoName; }
    const Util::String& GetVideoType() const { return _videoType; }
    void SetVideoType(const Util::String& type) { _videoType = type; }
    bool GetLoop() const { return _loop; }
    bool IsPaused() const { return _paused; }

protected:
    ~VideoElement() override;

private:
    bool _loop = true;
    bool _paused = false;
    Util::String _videoName;
    Util::String _videoType;
};

CORVANE_REGISTER_CLASS(VideoElement);
