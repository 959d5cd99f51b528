#pragma once

#include "foundation/util/String.h"
#include "ui/Element.h"
#include "ui/Text.h"

// A one-line entry field around an inner Text: a press on it takes the
// keyboard focus, typed characters of the accepted set are added while the
// text still fits, Backspace removes the last character, Return gives the
// focus up, and a caret blinks behind the end of the text.
//
// The caret is the input's direct child named "caret" in the layout; without
// one the input makes a thin quad in the text's colour. Typed characters come
// in the keyboard's code page (Windows-1252) and are added as UTF-8.
class TextInput : public Element {
    CORVANE_DECLARE_CLASS(TextInput);

public:
    static constexpr float kBlinkPeriod = 1.0f;
    // The width the text must leave free in the box.
    static constexpr float kFreeWidth = 30.0f;

    TextInput();

    static void RegisterWithElementFactory();

    const Ptr<Text>& GetText() const { return _text; }
    const Ptr<Element>& GetCaret() const { return _caret; }
    bool IsFocused() const { return _focused; }
    const Util::String& GetAcceptedChars() const { return _acceptedChars; }

    void ParseAttributes(const Ptr<IO::XmlReader>& reader) override;
    void SetVisible(bool visible) override;
    void SetPosition(const Math::float2& position) override;
    void SetSize(const Math::float2& size) override;
    void SetColor(const Math::float4& color) override;
    void Open() override;
    void OnChildrenParsed() override;
    void LayoutChildren() override;
    void Update() override;
    bool Inside(const Math::float2& point) const override;
    void SetEnabled(bool enabled) override;
    void OnButton0Down(const Math::float2& position) override;

protected:
    ~TextInput() override;

private:
    void SetupAcceptedChars();
    // A thin quad in the text's colour at the input's centre, when no caret
    // came with the layout.
    void MakeCaret();
    void MoveCaretBy(const Math::float2& offset);
    void UpdateCaret();
    void HandleKeyboard();

    Ptr<Text> _text;
    bool _focused = false;
    Util::String _acceptedChars;
    Ptr<Element> _caret;
    bool _caretMade = false;
    float _blinkPeriod = kBlinkPeriod;
    float _blinkTimer = 0.0f;
};

CORVANE_REGISTER_CLASS(TextInput);
