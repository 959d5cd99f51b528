/*
 * Turns a layout's video attributes into a file name and type, and hands the renderer a fresh
 * record whenever the element's state or geometry has changed.
 */
#include "ui/VideoElement.h"

#include "io/XmlReader.h"
#include "ui/UIElementFactory.h"
#include "ui/UIRenderer.h"

CORVANE_IMPLEMENT_CLASS(VideoElement, "VIDE", Element);

namespace {
// The comma expression runs the registration while static objects are initialised and leaves true
// as the value.
[[maybe_unused]] const bool videoElementEnteredInRegistry = (VideoElement::RegisterWithElementFactory(), true);
}

VideoElement::VideoElement() = default;

VideoElement::~VideoElement() = default;

void VideoElement::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&VideoElement::RTTI, "VideoElement");
}

void VideoElement::SetVideo(const Util::String& name) {
    _videoName = "video:";
    _videoName.Append(name);
    _videoName.Append("/");
    _videoName.Append(name);
    _videoName.Append(".ogv");
}

void VideoElement::SetVisible(bool visible) {
    _visible = visible;
    _renderDirty = true;
}

void VideoElement::ParseAttributes(const Ptr<IO::XmlReader>& reader) {
    Element::ParseAttributes(reader);
    // Follows the base parse, so the element starts hidden whatever that left in _visible.
    SetVisible(false);
    SetVideo(reader->GetString("videoname"));
    _videoType = reader->GetString("videotype");
}

void VideoElement::Render() {
    if (!_renderDirty && !_geometryDirty) {
        return;
    }
    // The corners must be current before they go into the record below.
    if (_geometryDirty) {
        ComputeCornerPoints();
    }
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->UpdateElement(_elementId, RenderLayer(), _cornerPoints, _videoName, _videoType, IsVisible(), _color,
                                _paused, _loop);
    }
    _renderDirty = false;
    _geometryDirty = false;
}
