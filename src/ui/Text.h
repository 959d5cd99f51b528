#pragma once

#include "foundation/math/float4.h"
#include "foundation/util/String.h"
#include "ui/Element.h"

#include <cstdint>

// One string in a bitmap font inside the element's box, aligned and rotated.
// The string normally comes from the texts manager by text id. Each render
// hands a text record to the renderer proxy and measures the laid-out text,
// and the element is hit on that measured rectangle rather than on its box.
class Text : public Element {
    CORVANE_DECLARE_CLASS(Text);

public:
    Text();

    static void RegisterWithElementFactory();

    void SetText(const Util::String& text);
    const Util::String& GetText() const { return _text; }
    void SetFontName(const Util::String& fontName);
    const Util::String& GetFontName() const { return _fontName; }
    void SetAlign(uint32_t align);
    uint32_t GetAlign() const { return _textAlign; }
    void SetTextAngle(float degrees);
    float GetTextAngle() const { return _textAngle; }
    // (left, top, width, height) in pixels as last measured.
    const Math::float4& GetExtent() const { return _extent; }

    // Shows the localised text and font of a text id in its 8-4-4-4-12 form
    // (empty: the zero id). Without a texts manager the text is empty; a
    // missing font is "default".
    void ShowTextOf(const Util::String& idText);

    void ParseAttributes(const Ptr<IO::XmlReader>& reader) override;
    void Render() override;
    bool InsidePixels(const Math::float2& point) const override;

protected:
    ~Text() override;

private:
    Util::String _text;
    Util::String _fontName;
    uint32_t _textAlign = 0;
    float _textAngle = 0.0f;
    Math::float4 _extent{0.0f, 0.0f, 0.0f, 0.0f};
};

CORVANE_REGISTER_CLASS(Text);
