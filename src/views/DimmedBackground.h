#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/util/String.h"

namespace W2D {
class W2DQuad;
}
class Element;
class ViewContainer;
class Window;

// What the screens laid over a level share: a black 70 % quad over the whole
// screen on the world stage, between the scene and the screen's windows, and
// the screen's windows adopted at one draw order. Without a world stage the
// quad is simply not drawn.
class DimmedBackground {
public:
    static constexpr float kOpacity = 0.7f;

    DimmedBackground();
    ~DimmedBackground();

    // Makes the quad at the draw order.
    void Create(int depth);
    // Onto the world stage, unless it is on a stage already.
    void Attach();
    // Off its stage, when it is on one.
    void Remove();
    // Off its stage and dropped.
    void Drop();
    bool IsAttached() const;
    const Ptr<W2D::W2DQuad>& GetQuad() const { return _quad; }

    // The scene beneath takes input again, or no longer; nothing without an
    // input manager.
    static void SetSceneInput(bool enabled);
    // Every own window of the view gets the view as its event handler and the
    // draw order, and joins the view's window list.
    static void AdoptWindows(ViewContainer& view, int windowOrder);
    // The direct child of the first window's root; a missing one is a fatal
    // error naming the view's class, its layout file and the element.
    static Ptr<Element> RequireElement(const ViewContainer& view, const char* name);
    // The same, null when absent.
    static Ptr<Element> FindElement(const ViewContainer& view, const Util::String& name);

private:
    Ptr<W2D::W2DQuad> _quad;
};
