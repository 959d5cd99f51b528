/*
 * Draws a picture whose texture rectangle is chosen anew in each Render from the enabled flag, the
 * mouse flags and an optional forced mode, and runs scripted actions on a press. Parsing fills the
 * four state rectangles and turns the script into action objects through the UI seams, so
 * createAction has to be set before a layout with a scripted button is parsed. SetVisualState
 * swaps the rectangle, and Render puts the state back to Normal once it has drawn.
 */
#include "ui/Button.h"

#include "foundation/core/Debug.h"
#include "foundation/core/Factory.h"
#include "io/Stream.h"
#include "io/XmlReader.h"
#include "ui/UIElementFactory.h"
#include "ui/UISeams.h"

CORVANE_IMPLEMENT_CLASS(Button, "UIBT", Element);

namespace {
// Registers during static initialisation; the comma expression drops the void result and yields
// the bool the variable needs.
[[maybe_unused]] const bool buttonEnteredInRegistry = (Button::RegisterWithElementFactory(), true);

// Indexed by VisualState, so the order must match the enum: index 1 is Pressed and reads
// "pressedUV".
const char* const buttonStateAttributes[4] = {"defaultUV", "pressedUV", "mouseOverUV", "disabledUV"};
} // namespace

Button::Button() = default;

Button::~Button() = default;

void Button::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&Button::RTTI, "Button");
}

void Button::ParseAttributes(const Ptr<IO::XmlReader>& reader) {
    Element::ParseAttributes(reader);
    for (int state = 0; state < 4; ++state) {
        _stateUVs[state] = reader->GetFloat4(buttonStateAttributes[state]);
    }
    if (reader->HasAttr("script")) {
        const Util::String layout =
            reader->GetStream() ? reader->GetStream()->GetURI().AsString() : Util::String("?");
        ParseScript(reader->GetString("script"), layout);
    }
}

void Button::ParseScript(const Util::String& script, const Util::String& layout) {
    const UI::GameSeams& seams = UI::Seams();
    int start = 0;
    // For "A 1;B" (length 5) the first piece is 0 to 2 and start becomes 4; no further ";" is
    // found, so end is 5, the piece is "B", and start becomes 6, which ends the loop.
    while (start <= script.Length()) {
        int end = script.FindCharIndex(';', start);
        if (end == -1) {
            end = script.Length();
        }
        Util::String piece = script.ExtractRange(start, end - start);
        start = end + 1;
        piece.Trim(" \t\r\n");
        if (piece.IsEmpty()) {
            continue;
        }
        // Only the first space splits: "Foo 1 2" gives the class "Foo" and the arguments "1 2".
        const int blank = piece.FindCharIndex(' ', 0);
        const Util::String className = blank == -1 ? piece : piece.ExtractRange(0, blank);
        const Util::String arguments = blank == -1 ? Util::String() : piece.ExtractRange(blank + 1, piece.Length() - blank - 1);
        if (!Core::Factory::Instance()->ClassExists(className)) {
            Core::Error("Button::ParseAttributes(): unknown class '%s' in the script of button '%s' in '%s'!",
                        className.AsCharPtr(), _name.AsCharPtr(), layout.AsCharPtr());
        }
        if (!seams.createAction) {
            Core::Error("Button::ParseAttributes(): no script engine to make '%s' for button '%s' in '%s'!",
                        className.AsCharPtr(), _name.AsCharPtr(), layout.AsCharPtr());
        }
        // A piece without a space passes null, not an empty string, so the engine can tell the two
        // apart.
        Ptr<Core::RefCounted> action = seams.createAction(className, blank == -1 ? nullptr : &arguments);
        if (!action) {
            Core::Error("Button::ParseAttributes(): '%s' in the script of button '%s' in '%s' is no script action!",
                        className.AsCharPtr(), _name.AsCharPtr(), layout.AsCharPtr());
        }
        _actions.Append(action);
    }
}

void Button::Update() {
    UpdatePicture(true);
}

void Button::Render() {
    if (!_enabled) {
        SetVisualState(Disabled);
    } else if (_mouseOver && !_ignoreMouse) {
        // Hover first: taking the hover passes through OnHoverEnd and
        // OnHoverBegin, which would otherwise overwrite the pressed look.
        if (!IsHovered()) {
            BeginHover();
        }
        SetVisualState(_pressed ? Pressed : MouseOver);
    } else if (_showMouseOver) {
        SetVisualState(MouseOver);
    } else {
        // With the pointer away or ignored the press is forgotten, so a returning pointer does not
        // bring back the pressed look by itself.
        _pressed = false;
    }
    // Comes after the automatic choice so that a forced state wins, even over Disabled.
    if (_mode != kFollowMouse) {
        SetVisualState(_mode);
    }
    Element::Render();
    SetVisualState(Normal);
}

bool Button::Inside(const Math::float2& point) const {
    // While the button is visible, a child named "mask" alone decides the hit area, which can
    // differ from the button's own rectangle.
    const Ptr<Element> mask = FindChild("mask");
    if (mask && IsVisible()) {
        return mask->Inside(point);
    }
    return Element::Inside(point);
}

void Button::OnButton0Pressed(const Math::float2& /*position*/) {
    const UI::GameSeams& seams = UI::Seams();
    if (!seams.runAction || _actions.IsEmpty()) {
        return;
    }
    // An action may close the window and so release the button.
    const Ptr<Element> keep(this);
    // The loop walks a copy that holds its own references, so an action that changes the button's
    // list cannot disturb it.
    const Util::Array<Ptr<Core::RefCounted>> actions = _actions;
    for (const Ptr<Core::RefCounted>& action : actions) {
        seams.runAction(action.Get());
    }
}

void Button::OnHoverBegin() {
    SetVisualState(MouseOver);
}

void Button::OnHoverEnd() {
    SetVisualState(Normal);
}

void Button::SetVisualState(int state) {
    // The range test guards the index into _stateUVs; the early return for an unchanged state
    // avoids marking the button dirty.
    if (state == _visualState || state < Normal || state > Disabled) {
        return;
    }
    _visualState = state;
    _uvRect = _stateUVs[state];
    _renderDirty = true;
}

void Button::SetMode(int mode) {
    // Keeps _mode at 0..3 or 5, which Render relies on: a 4 is warned about and stored as 5.
    if (mode != kFollowMouse && (mode < Normal || mode > Disabled)) {
        Core::Warning("Button::SetMode(): mode %d of button '%s' is no state; the state follows the mouse\n", mode,
                      _name.AsCharPtr());
        mode = kFollowMouse;
    }
    _mode = mode;
}
