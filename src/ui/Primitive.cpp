/*
 * Answers hit tests for a circle, box or polygon picked by the type string. Inside takes a point
 * in screen fractions, scales it to pixels for the circle and polygon tests, and hands it unscaled
 * to Element for a box. ParseAttributes fills the vertices through SetCorners, and InsidePolygon
 * compares them with the point taken relative to GetPosition.
 */
#include "ui/Primitive.h"

#include "io/XmlReader.h"
#include "ui/UIElementFactory.h"

#include <algorithm>

CORVANE_IMPLEMENT_CLASS(Primitive, "PRIM", Element);

namespace {
[[maybe_unused]] const bool primitiveEnteredInRegistry = (Primitive::RegisterWithElementFactory(), true);
}

Primitive::Primitive() = default;

Primitive::~Primitive() = default;

void Primitive::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&Primitive::RTTI, "Primitive");
}

void Primitive::ParseAttributes(const Ptr<IO::XmlReader>& reader) {
    Element::ParseAttributes(reader);
    _type = reader->GetString("type");
    if (_type != "polygon") {
        return;
    }
    // Blanks separate too, so "1, 2" and "1,2" read alike.
    const Util::Array<Util::String> tokens = reader->GetString("vertexes").Tokenize(", \t\r\n", '"');
    // Integer division keeps the index in range: five tokens give two vertices and the fifth is
    // not read.
    Util::FixedArray<Math::float2> vertices(tokens.Size() / 2);
    for (int i = 0; i < vertices.Size(); ++i) {
        vertices[i] = Math::float2(tokens[2 * i].AsFloat(), tokens[2 * i + 1].AsFloat());
    }
    SetCorners(vertices);
}

void Primitive::Update() {}

void Primitive::Render() {}

bool Primitive::Inside(const Math::float2& point) const {
    const Math::float2 pixel(point.x() * kScreenWidth, point.y() * kScreenHeight);
    if (_type == "circle") {
        return InsideCircle(pixel);
    }
    if (_type == "box") {
        return Element::Inside(point);
    }
    if (_type == "polygon") {
        return InsidePolygon(pixel);
    }
    return true;
}

bool Primitive::InsideCircle(const Math::float2& pixel) const {
    const Math::float2 size = GetSize();
    // A 40 by 20 element gets radius 20, so a point 15 pixels above the centre hits (225 < 400)
    // though it lies outside the box. A point exactly on the rim misses.
    const float radius = std::max(size.x(), size.y()) * 0.5f;
    const Math::float2 delta = pixel - GetPosition();
    return delta.x() * delta.x() + delta.y() * delta.y() < radius * radius;
}

bool Primitive::InsidePolygon(const Math::float2& pixel) const {
    const int count = _vertices.Size();
    if (count < 3) {
        return false;
    }
    const Math::float2 local = pixel - GetPosition();
    bool firstPositive = false;
    for (int i = 0; i < count; ++i) {
        const Math::float2& from = _vertices[i];
        // The last vertex pairs with the first, which closes the outline.
        const Math::float2& to = _vertices[i + 1 < count ? i + 1 : 0];
        // The sign tells the side of the edge: from (0,0) to (10,0), the point (5,5) gives 10 * 5
        // - 0 = 50. Inside a convex shape the sign is the same for every edge.
        const float cross =
            (to.x() - from.x()) * (local.y() - from.y()) - (to.y() - from.y()) * (local.x() - from.x());
        // Zero counts with the negative side: a point on an edge's line.
        const bool positive = cross > 0.0f;
        if (i == 0) {
            firstPositive = positive;
        } else if (positive != firstPositive) {
            return false;
        }
    }
    return true;
}

void Primitive::SetCorners(const Util::FixedArray<Math::float2>& corners) {
    // Clearing first makes a repeated call replace the outline instead of extending it.
    _vertices.Clear();
    for (int i = 0; i < corners.Size(); ++i) {
        _vertices.Append(corners[i]);
    }
}
