/*
 * Shows one string in a font and keeps its measured rectangle for hit tests. The setters only
 * store a value and mark the element dirty; the next Render sends the whole record to the renderer
 * and measures the text again. InsidePixels reads that stored rectangle, so it lags behind a
 * setter until Render has run. Text lookup, font lookup and measuring go through the UI::Seams()
 * hooks, each tested before use.
 */
#include "ui/Text.h"

#include "foundation/util/Guid.h"
#include "io/XmlReader.h"
#include "ui/UIElementFactory.h"
#include "ui/UIRenderer.h"
#include "ui/UISeams.h"

#include <cstdlib>

CORVANE_IMPLEMENT_CLASS(Text, "TEXT", Element);

namespace {
// The initialiser registers the class during static initialisation; the factory creates itself on
// first use, so the order between source files does not matter.
[[maybe_unused]] const bool textEnteredInRegistry = (Text::RegisterWithElementFactory(), true);
// Texts draw above the pictures of their level.
constexpr int kTextLayerOffset = 20;
} // namespace

Text::Text() {
    _ignoreInput = true;
}

Text::~Text() = default;

void Text::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&Text::RTTI, "Text");
}

void Text::SetText(const Util::String& text) {
    _text = text;
    _renderDirty = true;
}

void Text::SetFontName(const Util::String& fontName) {
    _fontName = fontName;
    _renderDirty = true;
}

void Text::SetAlign(uint32_t align) {
    _textAlign = align;
    _renderDirty = true;
}

void Text::SetTextAngle(float degrees) {
    _textAngle = degrees;
    _renderDirty = true;
}

void Text::ShowTextOf(const Util::String& idText) {
    Util::Guid id;
    if (!idText.IsEmpty()) {
        id.FromString(idText);
    }
    Util::String text;
    Util::String fontName;
    const UI::GameSeams& seams = UI::Seams();
    if (seams.getText) {
        text = seams.getText(id);
    }
    if (seams.getFont) {
        fontName = seams.getFont(id);
    }
    SetText(text);
    SetFontName(fontName.IsEmpty() ? Util::String("default") : fontName);
}

void Text::ParseAttributes(const Ptr<IO::XmlReader>& reader) {
    Element::ParseAttributes(reader);
    ShowTextOf(reader->GetString("guid"));
    SetTextAngle(reader->HasAttr("angle") ? reader->GetFloat("angle") : 0.0f);
    const Util::String align = reader->GetString("align");
    SetAlign(align.IsEmpty() ? 0u : static_cast<uint32_t>(std::atoi(align.AsCharPtr())));
}

void Text::Render() {
    if (!_renderDirty && !_geometryDirty) {
        _mouseOver = false;
        return;
    }
    // Layer -1 selects the computed layer plus the offset; a layer of 5 is used as it is, without
    // the offset.
    const int layer = _layer != -1 ? _layer : ComputeLayer() + kTextLayerOffset;
    const Math::float2 position = GetPosition();
    const Math::float2 size = GetSize();
    // The position is the box centre: centre (100, 50) and size (40, 20) give left 80 and top 40.
    const float left = position.x() - size.x() / 2.0f;
    const float top = position.y() - size.y() / 2.0f;
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->UpdateElement(_elementId, layer, Math::float4(left, top, 0.0f, 1.0f),
                                Math::float4(size.x(), size.y(), 0.0f, 1.0f), _fontName, _color, _text, _textAlign,
                                _textAngle);
    }
    // Without a measuring hook the last extent stays, at first all zero.
    if (const auto& measure = UI::Seams().measureText) {
        _extent = measure(left, top, size.x(), size.y(), _textAlign, _text, _fontName);
    }
    // A text has no corners to compute: the geometry went out with the record.
    _renderDirty = false;
    _geometryDirty = false;
    _mouseOver = false;
}

bool Text::InsidePixels(const Math::float2& point) const {
    return IsVisible() && _extent.x() <= point.x() && point.x() <= _extent.x() + _extent.z() &&
           _extent.y() <= point.y() && point.y() <= _extent.y() + _extent.w();
}
