/*
 * A rectangle that is hit-tested but not drawn, and that owns four edge quads for its whole life.
 * The constructor opens the edges, so the destructor has to close each of them to balance that.
 */
#include "ui/Rect.h"

#include "ui/EQuad.h"
#include "ui/UIElementFactory.h"

CORVANE_IMPLEMENT_CLASS(Rect, "RECT", Element);

namespace {
[[maybe_unused]] const bool rectEnteredInRegistry = (Rect::RegisterWithElementFactory(), true);
}

Rect::Rect() {
    for (const char* side : {"left", "right", "top", "bottom"}) {
        Ptr<EQuad> edge = EQuad::Create();
        edge->Open();
        _edges.Add(Util::String(side), edge);
    }
}

Rect::~Rect() {
    for (int i = 0; i < _edges.Size(); ++i) {
        _edges.ValueAtIndex(i)->Close();
    }
}

void Rect::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&Rect::RTTI, "Rect");
}

void Rect::Update() {
    Element::Update();
}

void Rect::Render() {}

bool Rect::Inside(const Math::float2& point) const {
    return _opened && IsVisible() && _rect.inside(point);
}

void Rect::RemoveFromRenderer() {
    // The rect's own Render sends nothing, so only the edges are asked to leave.
    for (int i = 0; i < _edges.Size(); ++i) {
        _edges.ValueAtIndex(i)->RemoveFromRenderer();
    }
}
