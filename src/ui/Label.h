#pragma once

#include "ui/Element.h"

// The picture element of the layouts: drawn as the element base draws, but a
// child named "mask" decides where it counts as hit, and its animations carry
// its children along.
class Label : public Element {
    CORVANE_DECLARE_CLASS(Label);

public:
    Label();

    static void RegisterWithElementFactory();

    void ParseAttributes(const Ptr<IO::XmlReader>& reader) override;
    void Open() override;
    // Nothing while hidden up the chain, children included; the animator's
    // angle is not applied.
    void Update() override;
    bool Inside(const Math::float2& point) const override;
    void MoveTo(const Math::float2& position) override;

protected:
    ~Label() override;
};

CORVANE_REGISTER_CLASS(Label);
