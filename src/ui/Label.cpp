/*
 * A picture element that leaves nearly all work to Element and changes only how it updates and
 * where it counts as hit.
 */
#include "ui/Label.h"

#include "ui/UIElementFactory.h"

CORVANE_IMPLEMENT_CLASS(Label, "UILA", Element);

namespace {
[[maybe_unused]] const bool labelEnteredInRegistry = (Label::RegisterWithElementFactory(), true);
}

Label::Label() = default;

Label::~Label() = default;

void Label::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&Label::RTTI, "Label");
}

void Label::ParseAttributes(const Ptr<IO::XmlReader>& reader) {
    Element::ParseAttributes(reader);
}

void Label::Open() {
    Element::Open();
}

void Label::Update() {
    UpdatePicture(false);
}

bool Label::Inside(const Math::float2& point) const {
    // The mask's answer replaces the label's own test, so a point on the picture but off the mask
    // misses.
    const Ptr<Element> mask = FindChild("mask");
    return mask ? mask->Inside(point) : Element::Inside(point);
}

void Label::MoveTo(const Math::float2& position) {
    Element::MoveTo(position);
}
