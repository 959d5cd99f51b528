/*
 * Drives a text box built on a layout window: it shows a text at once or after a delay, stretches
 * the background for a tall text, covers it with pattern tiles and puts the window back in place
 * on hiding. SetWindow records the base size and position against which later moves are measured,
 * so it belongs before the first ShowText. Show restores, fits and tiles the background in that
 * order, and _frameBuilt tells whether the tiles still match it. Update steps the close timer and
 * brings up a delayed text.
 */
#include "ui/BaseTextWindow.h"

#include "foundation/core/Debug.h"
#include "game/ConfigManagerBase.h"
#include "game/GameTimeSource.h"
#include "ui/Canvas.h"
#include "ui/Text.h"
#include "ui/UIAnimator.h"
#include "ui/UIElementFactory.h"
#include "ui/UISeams.h"
#include "ui/Window.h"

#include <cmath>

CORVANE_IMPLEMENT_CLASS(BaseTextWindow, "UITW", Core::RefCounted);

namespace {
[[maybe_unused]] const bool baseTextWindowEnteredInRegistry = (BaseTextWindow::RegisterWithElementFactory(), true);

const char* const kTextName = "temp_text";
// BuildTiles names its tiles with this mark and later removes the root's children whose names
// contain it, so no other piece should carry it.
const char* const kTileMark = "tile_";
// Centred both ways.
constexpr uint32_t kCentredAlign = 10;
// The background grows by the text's excess and this margin, half above and
// half below the text.
constexpr float kGrowMargin = 10.0f;

// Towards zero, after taking back the drift of the normalised storage: a
// 200-pixel side reads back as 199.99998 and must stay 200.
int Truncated(float value) {
    // The nudge goes away from zero on both sides: 31.9995 gives 32 and -31.9995 gives -32, while
    // 31.5 still gives 31.
    constexpr float kDrift = 1e-3f;
    return static_cast<int>(value < 0.0f ? value - kDrift : value + kDrift);
}
} // namespace

BaseTextWindow::BaseTextWindow() : _window(Window::Create()) {
    _cornerNames.Append("lefttop");
    _cornerNames.Append("righttop");
    _cornerNames.Append("leftbottom");
    _cornerNames.Append("rightbottom");
}

BaseTextWindow::~BaseTextWindow() = default;

void BaseTextWindow::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&BaseTextWindow::RTTI, "BaseTextWindow");
}

void BaseTextWindow::SetWindow(const Ptr<Window>& window) {
    _window = window;
    // Cleared first, so that a null window or one without a root canvas does not keep the measures
    // of the window before.
    _baseSize = Math::float2();
    _basePosition = Math::float2();
    if (_window && _window->GetRootCanvas()) {
        const Ptr<Canvas>& root = _window->GetRootCanvas();
        _baseSize = root->GetSize();
        if (const Ptr<Element> background = root->FindChild("background")) {
            // The background's size is preferred to the root's because RestoreBackground sets the
            // background back to exactly this size.
            _baseSize = background->GetSize();
        }
        _basePosition = root->GetPosition();
    }
    _title = _window ? _window->GetTitle() : Util::String();
    // Called last, when the base size, base position and title are already those of the new
    // window.
    OnWindowSet();
}

void BaseTextWindow::SetDispatcher(const Ptr<Messaging::Dispatcher>& dispatcher) {
    if (_window) {
        _window->SetDispatcher(dispatcher);
    }
}

Ptr<Element> BaseTextWindow::FindPiece(const Util::String& name) const {
    if (!_window || !_window->GetRootCanvas()) {
        return nullptr;
    }
    return _window->GetRootCanvas()->FindChild(name);
}

void BaseTextWindow::MoveChildBy(const Util::String& name, float dx, float dy) {
    // A missing piece is passed over, so a layout may leave out the click area or the corners.
    if (const Ptr<Element> child = FindPiece(name)) {
        child->SetPosition(child->GetPosition() + Math::float2(dx, dy));
    }
}

bool BaseTextWindow::IsShown() const {
    return _window && _window->IsOpen() && !_window->IsHidden();
}

double BaseTextWindow::Now() {
    return GameTimeSource::HasInstance() ? GameTimeSource::Instance()->GetTime() : 0.0;
}

// The returned serial goes up by one with each call, so a caller can tell its own text from a
// later one.
int BaseTextWindow::ShowText(const Util::String& text, float delaySec) {
    _closable = false;
    _serial++;
    // HideAtHome does not empty _currentText, so once a non-empty text has been given, the next
    // call hides the window first, even when the new text is delayed.
    if (!_currentText.IsEmpty()) {
        Hide();
    }
    _currentText = text;
    if (delaySec == 0.0f) {
        Show();
        _shownAt = Now();
    } else {
        // A negative delay takes this path too and comes due at the next Update instead of being
        // shown here.
        _showPending = true;
        _showDelay = delaySec;
        _showRequestedAt = Now();
    }
    return _serial;
}

// Later reads win: white and the font "default" first, then the section's general values, then
// those with the window's title. For a window titled Hint, fontcolor_Hint beats fontcolor. Without
// a config manager the first values stand.
void BaseTextWindow::ReadTextStyle(Util::String& fontName, Math::float4& colour) const {
    fontName = "default";
    colour = Math::float4(1.0f, 1.0f, 1.0f, 1.0f);
    const ConfigManagerBase* config = UI::Seams().configManager ? UI::Seams().configManager() : nullptr;
    if (config == nullptr) {
        return;
    }
    const Util::String section("default");
    if (config->HasAttr(section, "fontname")) {
        fontName = config->GetString(section, "fontname");
    }
    if (config->HasAttr(section, "fontcolor")) {
        colour = config->GetFloat4(section, "fontcolor");
    }
    if (config->HasAttr(section, "fontcolor_" + _title)) {
        colour = config->GetFloat4(section, "fontcolor_" + _title);
    }
    if (config->HasAttr(section, "fontname_" + _title)) {
        fontName = config->GetString(section, "fontname_" + _title);
    }
}

void BaseTextWindow::Show() {
    _closable = false;
    if (!_window) {
        return;
    }
    if (!_window->IsOpen()) {
        _window->Open();
    }
    const Ptr<Canvas> root = _window->GetRootCanvas();
    if (!root) {
        _window->Show();
        return;
    }
    // A placement that is no number would carry every piece to NaN: the
    // layout's position stays then, as for (-1, -1).
    const bool placed = std::isfinite(_placement.x()) && std::isfinite(_placement.y());
    if (placed && (_placement.x() != -1.0f || _placement.y() != -1.0f)) {
        // The placement gives the top left corner, while positions are centres, so half the base
        // size is added: a 400 by 200 window placed at (10, 20) has its root moved to (210, 120).
        root->MoveTo(Math::float2(static_cast<float>(Truncated(_baseSize.x())) / 2.0f + _placement.x(),
                                  static_cast<float>(Truncated(_baseSize.y())) / 2.0f + _placement.y()));
    }
    // All corner pieces are hidden before the chosen one is shown, so a corner left from an
    // earlier text does not stay visible.
    for (const Util::String& corner : _cornerNames) {
        if (const Ptr<Element> piece = root->FindChild(corner)) {
            piece->SetVisible(false);
        }
    }
    if (const Ptr<Element> piece = root->FindChild(_cornerName)) {
        piece->SetVisible(true);
    }
    const Ptr<Element> placeholder = root->FindChild("text");
    // A window titled CloseUp gets no text, fitting or tiles; it is only placed, given its corner
    // and shown.
    if (placeholder && _title != "CloseUp") {
        // A delayed show that comes due over a newer text must not leave the
        // older text element drawn beneath the new one.
        while (const Ptr<Element> stale = root->FindChild(kTextName)) {
            root->RemoveChild(stale);
        }
        Ptr<Text> text = Text::Create();
        text->SetName(kTextName);
        Util::String fontName;
        Math::float4 colour;
        ReadTextStyle(fontName, colour);
        // White replaces any configured colour here, but the configured font is kept.
        if (_title == "Cinematic") {
            colour = Math::float4(1.0f, 1.0f, 1.0f, 1.0f);
        }
        text->SetFontName(fontName);
        text->SetColor(colour);
        text->SetText(_currentText);
        _window->SetLayer(kWindowLayer);
        text->SetLayer(kTextLayer);
        text->SetRenderDirty();
        text->SetAlign(kCentredAlign);
        text->SetVisible(true);
        text->SetPosition(placeholder->GetPosition());
        text->SetSize(placeholder->GetSize());
        _text = text;
        // Attached before the fitting because FitBackground and BuildTiles find the text by name
        // under the root.
        root->AttachChild(Ptr<Element>(text.Get()));
        // Restoring comes first so that a short text after a long one does not keep the tall
        // background, and so that fitting starts from the base size.
        RestoreBackground();
        FitBackground();
        // Both steps above clear the flag when they change the background; otherwise the tiles
        // already there still fit and are kept.
        if (!_frameBuilt) {
            BuildTiles();
        }
    }
    _window->Show();
}

// Only the bottom corners move, as the background grows downwards with its top edge fixed. Names
// with and without the title are tried, whichever the layout uses.
void BaseTextWindow::MoveBottomPieces(const Math::float2& offset) {
    MoveChildBy(_title + "_rightbottom", offset.x(), offset.y());
    MoveChildBy(_title + "_leftbottom", offset.x(), offset.y());
    MoveChildBy("rightbottom", offset.x(), offset.y());
    MoveChildBy("leftbottom", offset.x(), offset.y());
}

void BaseTextWindow::RestoreBackground() {
    const Ptr<Element> background = FindPiece("background");
    if (!background) {
        return;
    }
    const Math::float2 size = background->GetSize();
    // Undoes an earlier growth: with a base height of 100 and a present height of 134, d is -34,
    // so the click area and bottom corners go up 34 and the centre goes up 17. Fitting changes
    // only the height, so the height alone is tested.
    const float d = _baseSize.y() - size.y();
    if (d == 0.0f) {
        return;
    }
    const Math::float2 offset = _baseSize - size;
    MoveChildBy("click", offset.x(), offset.y());
    MoveBottomPieces(offset);
    const Math::float2 position = background->GetPosition();
    background->SetPosition(Math::float2(position.x(), position.y() + d / 2.0f));
    background->SetSize(_baseSize);
    _frameBuilt = false;
}

void BaseTextWindow::FitBackground() {
    const Ptr<Element> textElement = FindPiece(kTextName);
    const Ptr<Element> placeholder = FindPiece("text");
    // Without the font manager's measure the text cannot be fitted.
    if (!textElement || !placeholder || !UI::Seams().measureText) {
        return;
    }
    const Text* text = static_cast<const Text*>(textElement.Get());
    const Math::float2 position = text->GetPosition();
    const Math::float2 size = text->GetSize();
    const Math::float4 extent = UI::Seams().measureText(position.x(), position.y(), size.x(), size.y(),
                                                        text->GetAlign(), text->GetText(), text->GetFontName());
    const float height = extent.w();
    const float room = placeholder->GetSize().y();
    // Written as a negated comparison so that a height that is no number also leaves the
    // background alone.
    if (!(height > room)) {
        return;
    }
    const Ptr<Element> background = FindPiece("background");
    if (!background) {
        return;
    }
    // A text 84 high in a room of 60 has an excess of 24. The background grows by 34 and its
    // centre goes down 17, which leaves the top edge where it was.
    const float excess = height - room;
    const Math::float2 bgPosition = background->GetPosition();
    const Math::float2 bgSize = background->GetSize();
    background->SetPosition(Math::float2(bgPosition.x(), bgPosition.y() + excess / 2.0f + kGrowMargin / 2.0f));
    background->SetSize(Math::float2(bgSize.x(), bgSize.y() + excess + kGrowMargin));
    _frameBuilt = false;
}

void BaseTextWindow::BuildTiles() {
    const Ptr<Element> pattern = FindPiece("patern");
    const Ptr<Element> background = FindPiece("background");
    if (!pattern || !background) {
        return;
    }
    const Ptr<Canvas> root = _window->GetRootCanvas();
    // Old tiles are closed, not only detached, so that their records leave the screen.
    for (int i = root->GetChildren().Size() - 1; i >= 0; --i) {
        const Ptr<Element> child = root->GetChildren()[i];
        if (child->GetName().FindStringIndex(kTileMark, 0) != -1) {
            root->RemoveChild(child);
        }
    }
    // Zero when the text fitted. Otherwise the pieces are moved here, once for each growth, and
    // RestoreBackground takes the move back; a second call over the same growth would move them
    // twice.
    const Math::float2 growth = background->GetSize() - _baseSize;
    MoveChildBy("click", growth.x(), growth.y());
    if (const Ptr<Element> textElement = root->FindChild(kTextName)) {
        if (static_cast<const Text*>(textElement.Get())->GetAlign() == kCentredAlign) {
            // Half the vertical growth keeps a centred text in the middle of the taller
            // background.
            MoveChildBy(kTextName, growth.x(), growth.y() / 2.0f);
        }
    }
    MoveBottomPieces(growth);

    const int layer = pattern->ComputeLayer() + 1;
    const Math::float2 tileSize = pattern->GetSize();
    const Math::float2 backgroundSize = background->GetSize();
    const int tw = Truncated(tileSize.x());
    const int th = Truncated(tileSize.y());
    // Both sizes are divisors below, so a side cut to 0 has to leave before the division.
    if (tw < 1 || th < 1) {
        Core::Warning("BaseTextWindow::BuildTiles(): the pattern of window '%s' is under one pixel; no tiles\n",
                      _title.AsCharPtr());
        return;
    }
    const int bw = Truncated(backgroundSize.x());
    const int bh = Truncated(backgroundSize.y());
    // Rounded up so that a part tile covers the remainder: a width of 200 with tiles of 64 gives 3
    // whole columns and 8 pixels over, so 4 columns.
    const int columns = bw / tw + (bw % tw != 0 ? 1 : 0);
    const int rows = bh / th + (bh % th != 0 ? 1 : 0);
    // Positions are centres, so half the size is taken off to reach the top left corner from which
    // the tiles are laid.
    const Math::float2 origin = background->GetPosition() - backgroundSize * 0.5f;
    const Math::float4 uv = pattern->GetUVRect();
    Util::String tileName;
    // The name holds the totals, not a tile's own place: 2 rows by 4 columns name all eight tiles
    // tile_2_4.
    tileName.Format("%s%d_%d", kTileMark, rows, columns);
    const float tileW = tileSize.x();
    const float tileH = tileSize.y();
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < columns; ++k) {
            Ptr<Element> tile = Element::Create();
            tile->SetName(tileName);
            tile->SetColor(pattern->GetColor());
            tile->SetSize(tileSize);
            tile->SetLayer(layer);
            Math::float4 tileUV = uv;
            Math::float2 centre(origin.x() + (static_cast<float>(k) + 0.5f) * tileW,
                                origin.y() + (static_cast<float>(r) + 0.5f) * tileH);
            Math::float2 size = tileSize;
            // The last column is cut at the background's edge. For a width of 200 and tiles of 64,
            // column 3 starts at 192 and has 8 left; its centre moves 28 to the left, from 224 to
            // 196, and its UV width shrinks to an eighth, so the picture is cropped, not squeezed.
            if (static_cast<float>(k + 1) * tileW > backgroundSize.x()) {
                const float rest = backgroundSize.x() - static_cast<float>(k) * tileW;
                centre.x() -= (tileW - rest) / 2.0f;
                size = Math::float2(rest, tileH);
                tileUV.z() = tileUV.x() + (tileUV.z() - tileUV.x()) * rest / tileW;
            }
            if (static_cast<float>(r + 1) * tileH > backgroundSize.y()) {
                const float rest = backgroundSize.y() - static_cast<float>(r) * tileH;
                centre.y() -= (tileH - rest) / 2.0f;
                // The width is taken from size, not tileSize, so the tile in the bottom right
                // corner keeps the cut made above.
                size = Math::float2(size.x(), rest);
                tileUV.w() = tileUV.y() + (tileUV.w() - tileUV.y()) * rest / tileH;
            }
            tile->SetSize(size);
            tile->SetUVRect(tileUV);
            tile->SetRenderDirty();
            tile->SetPosition(centre);
            root->AttachChild(tile);
        }
    }
    // The pattern serves only as the template for the tiles and is hidden once they cover the
    // background.
    pattern->SetVisible(false);
    _frameBuilt = true;
}

void BaseTextWindow::StepCloseTimer(double now) {
    _closeTimer += static_cast<float>(now - _shownAt);
    if (_closeTimer >= _closeDelay) {
        _closeTimer = 0.0f;
        _closable = true;
    }
}

void BaseTextWindow::Update() {
    const double now = Now();
    // The timer stands still while the window is hidden or an animator is still moving the root.
    if (IsShown() && !_closable && _window->GetRootCanvas() && !_window->GetRootCanvas()->GetAnimator()) {
        StepCloseTimer(now);
    }
    // A text requested at 10 with a delay of 2 appears in the first Update at 12 or later. The
    // flag is cleared before Show, so it appears once.
    if (_showPending && _showDelay <= now - _showRequestedAt) {
        _showDelay = 0.0f;
        _showPending = false;
        Show();
        _shownAt = now;
    }
}

// An animator on the root is left in place here; HideNow is the call that removes it first.
void BaseTextWindow::Hide() {
    if (_window) {
        HideAtHome();
    }
}

void BaseTextWindow::HideNow() {
    if (!_window) {
        return;
    }
    // A slide under way would carry the window on from its home.
    if (const Ptr<Canvas> root = _window->GetRootCanvas()) {
        root->SetAnimator(nullptr);
    }
    HideAtHome();
}

// _window must not be null; both callers test it.
void BaseTextWindow::HideAtHome() {
    const Ptr<Canvas> root = _window->GetRootCanvas();
    if (root) {
        if (const Ptr<Element> text = root->FindChild(kTextName)) {
            root->RemoveChild(text);
        }
    }
    _window->Hide();
    if (root) {
        // The root goes home after the window is hidden, so the jump is not seen. A stretched
        // background keeps its size until RestoreBackground runs in the next Show.
        root->MoveTo(_basePosition);
        root->SetSize(_baseSize);
    }
    _text = nullptr;
}

// Afterwards _window is null, so Show, Hide and the close timer do nothing until SetWindow
// supplies another window. The corner names are emptied as well, and SetWindow itself does not
// fill them again.
void BaseTextWindow::Close() {
    if (_window && _window->IsOpen()) {
        _window->Close();
    }
    _text = nullptr;
    _cornerNames.Clear();
    _cornerName = Util::String();
    _title = Util::String();
    _window = nullptr;
}
