#pragma once

#include "ui/Element.h"

// One mouse cursor: children[0] is a container whose children are the
// cursor's images. The graphics side keeps the images at the mouse: the one
// named "arrow" with its top-left corner on the mouse point, the others at
// their laid-out places relative to it. The cursor classes of the game
// animate the images through the animation time.
class Cursor : public Element {
    CORVANE_DECLARE_CLASS(Cursor);

public:
    static constexpr int kCursorLayer = 2000000;

    Cursor();

    static void RegisterWithElementFactory();

    // Nothing: no animator step, no children.
    void Update() override;
    // The images, in order; not the container.
    void Render() override;
    // Takes the container: its name, layer and window become the cursor's and
    // its images get the layers L, L - 1, L - 2...
    void AddChild(const Ptr<Element>& container) override;
    // Links each image to the mouse; the offset (pixels) moves the images other
    // than the arrow by minus itself. Without an arrow every image is linked
    // by its own top-left corner, with a warning.
    void LinkToCursor(const Math::float2& offset) override;
    void UnlinkFromCursor() override;

    float GetAnimationTime() const { return _animationTime; }
    void SetAnimationTime(float seconds) { _animationTime = seconds; }

protected:
    ~Cursor() override;

    // The container's images; empty before AddChild.
    const Util::Array<Ptr<Element>>& GetImages() const;

    float _animationTime = 0.0f;
};

CORVANE_REGISTER_CLASS(Cursor);
