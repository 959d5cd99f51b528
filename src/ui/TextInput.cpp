/*
 * Lets the player type into a box by driving an inner Text and a caret. Position, size, colour and
 * visibility set on the input are passed on to the inner text, which is attached as a child on
 * Open. Each Update of a visible input makes a missing caret, places it behind the text, blinks it
 * and, with focus, applies the keyboard reading. The caret is placed before the keys are handled,
 * so it follows a typed character on the next Update.
 */
#include "ui/TextInput.h"

#include "foundation/util/Win32StringConverter.h"
#include "io/XmlReader.h"
#include "ui/EQuad.h"
#include "ui/UIElementFactory.h"
#include "ui/UISeams.h"

#include <cstdlib>

CORVANE_IMPLEMENT_CLASS(TextInput, "TIUI", Element);

namespace {
[[maybe_unused]] const bool textInputEnteredInRegistry = (TextInput::RegisterWithElementFactory(), true);

constexpr float kTextInputCaretWidth = 2.0f;
constexpr float kTextInputCaretMargin = 8.0f;

// The start of the last UTF-8 character of the text: back over continuation
// bytes, never before the start.
int TextInputLastCharStart(const Util::String& text) {
    // The text must not be empty, or the result is -1. For the bytes 61 C3 A9 the search starts at
    // 2, steps back over A9 and stops at C3, so it returns 1.
    int start = text.Length() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    return start;
}
} // namespace

TextInput::TextInput() : _text(Text::Create()) {
    _text->SetIgnoreInput(true);
    SetupAcceptedChars();
}

TextInput::~TextInput() = default;

void TextInput::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&TextInput::RTTI, "TextInput");
}

void TextInput::SetupAcceptedChars() {
    // The blank, both cases of the Latin letters and the letters of the upper
    // half of the code page.
    _acceptedChars = " ";
    for (int c = 'A'; c <= 'Z'; ++c) {
        // The array has no terminating zero, so its length is passed along; the set grows as AaBb
        // and so on.
        const char letters[2] = {static_cast<char>(c), static_cast<char>(c - 'A' + 'a')};
        _acceptedChars.AppendRange(letters, 2);
    }
    const char extra[2] = {static_cast<char>(0xB3), static_cast<char>(0xFF)};
    _acceptedChars.AppendRange(extra, 2);
    for (int c = 0xC0; c <= 0xFD; ++c) {
        const char byte = static_cast<char>(c);
        _acceptedChars.AppendRange(&byte, 1);
    }
}

void TextInput::ParseAttributes(const Ptr<IO::XmlReader>& reader) {
    Element::ParseAttributes(reader);
    if (reader->HasAttr("guid")) {
        _text->ShowTextOf(reader->GetString("guid"));
    } else {
        _text->SetText("Hello !!!");
        _text->SetFontName("default");
    }
    const Util::String align = reader->HasAttr("align") ? reader->GetString("align") : Util::String();
    _text->SetAlign(align.IsEmpty() ? 0u : static_cast<uint32_t>(std::atoi(align.AsCharPtr())));
}

void TextInput::SetVisible(bool visible) {
    Element::SetVisible(visible);
    _text->Element::SetVisible(visible);
    if (_caret) {
        _caret->SetVisible(visible);
    }
}

void TextInput::SetPosition(const Math::float2& position) {
    // The old position is read before the base class overwrites it, because the caret moves by the
    // difference: from (100, 50) to (130, 50) it shifts 30 to the right. An input still at (0, 0)
    // counts as not yet placed and leaves the caret alone.
    const Math::float2 previous = GetPosition();
    if (previous.x() != 0.0f || previous.y() != 0.0f) {
        MoveCaretBy(position - previous);
    }
    Element::SetPosition(position);
    _text->SetPosition(position);
}

void TextInput::SetSize(const Math::float2& size) {
    Element::SetSize(size);
    _text->SetSize(size);
}

void TextInput::SetColor(const Math::float4& color) {
    // The input's own quad is never seen: the text carries the colour.
    Element::SetColor(Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
    _text->SetColor(color);
    // A caret from the layout keeps its own colour; only one made here follows the text.
    if (_caretMade) {
        _caret->SetColor(color);
    }
}

void TextInput::SetEnabled(bool enabled) {
    Element::SetEnabled(enabled);
    _text->SetEnabled(enabled);
}

bool TextInput::Inside(const Math::float2& point) const {
    return Element::Inside(point);
}

void TextInput::Open() {
    Element::Open();
    // The check keeps a second Open from attaching the inner text twice.
    if (!HasChild(_text.Cast<Element>())) {
        _text->SetWindow(_window);
        AttachChild(_text.Cast<Element>());
    }
}

void TextInput::OnChildrenParsed() {
    // If the layout has no such child, _caret stays null and Update makes one once the input is
    // open.
    if (!_caret) {
        _caret = FindChild("caret");
    }
}

void TextInput::LayoutChildren() {
    // The inner text and a made caret already stand at the input's own
    // position; only children from the layout are placed relative to it.
    for (const Ptr<Element>& child : _children) {
        // The child's own children are laid out before the child itself is offset.
        child->LayoutChildren();
        const bool ownPlace = child == _text.Cast<Element>() || (_caretMade && child == _caret);
        if (!ownPlace) {
            child->Offset(GetCentre());
        }
    }
    _laidOut = true;
}

void TextInput::MakeCaret() {
    Ptr<EQuad> caret = EQuad::Create();
    caret->SetName("caret");
    caret->SetPosition(GetPosition());
    // The caret is shorter than the box: a box 40 high gives a caret 2 wide and 32 high.
    caret->SetSize(Math::float2(kTextInputCaretWidth, GetSize().y() - kTextInputCaretMargin));
    caret->SetColor(_text->GetColor());
    _caret = caret.Cast<Element>();
    // LayoutChildren and SetColor rely on this flag to tell this caret from one that came with the
    // layout.
    _caretMade = true;
    AttachChild(_caret);
    _caret->Element::SetVisible(GetOwnVisible());
}

void TextInput::MoveCaretBy(const Math::float2& offset) {
    if (_caret) {
        _caret->SetPosition(_caret->GetPosition() + offset);
    }
}

void TextInput::OnButton0Down(const Math::float2& position) {
    Element::OnButton0Up(position);
    // A press outside does not clear the focus here; Return does that in HandleKeyboard.
    if (Inside(position)) {
        _focused = true;
    }
}

void TextInput::Update() {
    // A hidden input neither blinks nor reads keys, but it keeps its focus and blink time.
    if (!_visible) {
        return;
    }
    if (!_caret && _opened) {
        MakeCaret();
    }
    UpdateCaret();
    if (_caret) {
        _blinkTimer += static_cast<float>(UI::FrameTime());
        // The time past the period is dropped: 0.95 plus a frame of 0.1 toggles the caret and
        // restarts at 0, not at 0.05.
        if (_blinkTimer >= _blinkPeriod) {
            _caret->SetVisible(!_caret->GetOwnVisible());
            _blinkTimer = 0.0f;
        }
    }
    if (_focused) {
        HandleKeyboard();
    }
}

void TextInput::UpdateCaret() {
    const auto& measure = UI::Seams().measureText;
    if (!_caret || !measure) {
        return;
    }
    const Math::float2 position = _text->GetPosition();
    const Math::float2 size = _text->GetSize();
    const Math::float4 extent = measure(position.x() - 0.5f * size.x(), position.y() - 0.5f * size.y(), size.x(),
                                        size.y(), _text->GetAlign(), _text->GetText(), _text->GetFontName());
    const float caretWidth = _caret->GetSize().x();
    // The extent is (left, top, width, height) and the caret's position is its centre, so half its
    // width is added: left 100, width 60 and a caret 2 wide give x = 161. The height on screen is
    // left unchanged.
    const Math::float2 target(extent.x() + extent.z() + caretWidth * 0.5f, _caret->GetPosition().y());
    if (target != _caret->GetPosition()) {
        _caret->SetPosition(target);
    }
}

void TextInput::HandleKeyboard() {
    const UI::KeyboardReading* keyboard = UI::Keyboard();
    if (keyboard == nullptr) {
        return;
    }
    const Util::String& text = _text->GetText();
    // One reading causes one action: Backspace goes before Return, and Return before characters.
    // Backspace on an empty text still ends the call, so characters in the same reading are
    // dropped.
    if (keyboard->backReleased) {
        if (!text.IsEmpty()) {
            // One whole character goes, however many bytes it takes.
            _text->SetText(text.ExtractRange(0, TextInputLastCharStart(text)));
        }
        return;
    }
    if (keyboard->returnReleased) {
        _focused = false;
        return;
    }
    const Util::String& typed = keyboard->chars;
    // The accepted set holds code-page bytes, so the test must come before the conversion: 0xE9 is
    // one byte here but C3 A9 in UTF-8.
    if (typed.IsEmpty() || !typed.ContainsCharFromSet(_acceptedChars)) {
        return;
    }
    Util::String candidate = text;
    candidate.Append(Win32::Win32StringConverter::Windows1252ToUTF8(typed));
    if (const auto& measure = UI::Seams().measureText) {
        const Math::float2 position = _text->GetPosition();
        const Math::float2 size = _text->GetSize();
        const Math::float4 extent =
            measure(position.x(), position.y(), size.x(), size.y(), 0, candidate, _text->GetFontName());
        // The whole candidate is refused if it is too wide: in a box 200 wide a text of 170 still
        // fits and one of 171 does not. Without a measuring hook there is no limit.
        if (size.x() - kFreeWidth < extent.z()) {
            return;
        }
    }
    _text->SetText(candidate);
}
