#pragma once

#include "foundation/math/float2.h"
#include "foundation/util/Array.h"
#include "ui/Element.h"

// An invisible hit area shaped as a circle (half the larger side as radius),
// the element's own box, or a convex polygon of any winding. Circle and
// polygon answer without looking at visibility, openness or ignoreInput; any
// other type counts every point as inside.
class Primitive : public Element {
    CORVANE_DECLARE_CLASS(Primitive);

public:
    Primitive();

    static void RegisterWithElementFactory();

    // The element's attributes, "type" (required) and, for a polygon,
    // "vertexes": x1,y1,x2,y2,... in pixels from the centre. Junk reads as 0,
    // a trailing odd value is dropped.
    void ParseAttributes(const Ptr<IO::XmlReader>& reader) override;
    // Nothing: no animator step, no children.
    void Update() override;
    // Nothing is drawn.
    void Render() override;
    // A polygon of fewer than three vertices holds no point.
    bool Inside(const Math::float2& point) const override;
    // The polygon's vertices, any number; no dirty mark.
    void SetCorners(const Util::FixedArray<Math::float2>& corners) override;

    const Util::String& GetType() const { return _type; }
    void SetType(const Util::String& type) { _type = type; }
    const Util::Array<Math::float2>& GetVertices() const { return _vertices; }

protected:
    ~Primitive() override;

private:
    bool InsideCircle(const Math::float2& pixel) const;
    bool InsidePolygon(const Math::float2& pixel) const;

    Util::String _type;
    Util::Array<Math::float2> _vertices;
};

CORVANE_REGISTER_CLASS(Primitive);
