#pragma once

#include "foundation/util/Dictionary.h"
#include "ui/Element.h"

class EQuad;

// An invisible rectangular hit area. It keeps four open edge quads under
// "left", "right", "top" and "bottom" that nothing draws; they leave the
// renderer with the rect.
class Rect : public Element {
    CORVANE_DECLARE_CLASS(Rect);

public:
    // Needs the thread's UI manager: the edges take element ids at once.
    Rect();

    static void RegisterWithElementFactory();

    void Update() override;
    // Nothing: neither the rect nor its children nor its edges are drawn.
    void Render() override;
    // Open, visible up the chain and the point in the rectangle; ignoreInput
    // is not consulted.
    bool Inside(const Math::float2& point) const override;
    // Passed on to the edges only.
    void RemoveFromRenderer() override;

    const Util::Dictionary<Util::String, Ptr<EQuad>>& GetEdges() const { return _edges; }

protected:
    // Gives the edges' ids back.
    ~Rect() override;

private:
    Util::Dictionary<Util::String, Ptr<EQuad>> _edges;
};

CORVANE_REGISTER_CLASS(Rect);
