#include "w2d/PeepingManagerBase.h"

#include "game/BaseGameFeatureUnit.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "gameplay/W2DInputManager.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Mouse.h"
#include "managers/ConfigManager.h"
#include "managers/CursorManager.h"
#include "managers/GameMessages.h"
#include "ui/UIManager.h"
#include "ui/Window.h"
#include "views/BasePlayScreenView.h"
#include "views/InterfaceManagerBase.h"
#include "w2d/W2DGraphicsMessages.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

CORVANE_IMPLEMENT_CLASS(PeepingManagerBase, "PBMA", Game::Manager);

namespace {

// Slot order: the reference layer first, the fixed screen-wide layer at 4.
constexpr int32_t kPeepingLayerWidths[PeepingManagerBase::kNumLayers] = {2048, 2660, 3280, 4096, 1024,
                                                                          1330, 1640, 1224, 1400, 1324};
constexpr float kPeepingLayerDamping[PeepingManagerBase::kNumLayers] = {1.0f, 1.0f, 1.0f,  1.0f,  1.0f,
                                                                         1.0f, 1.0f, 0.75f, 0.85f, 0.8f};
constexpr int kPeepingFixedSlot = 4;
constexpr float kPeepingEdgeMargin = 50.0f;
constexpr float kPeepingScreenWidth = 1024.0f;
constexpr float kPeepingAnchorStep = 10.0f;

// A decimal number, or 0 for anything else (a missing, garbage or
// non-finite value).
float PeepingReadOffset(const Util::String& text) {
    if (text.IsEmpty()) {
        return 0.0f;
    }
    char* end = nullptr;
    const float value = std::strtof(text.AsCharPtr(), &end);
    if (end == text.AsCharPtr() || *end != '\0' || !std::isfinite(value)) {
        return 0.0f;
    }
    return value;
}

Util::String PeepingOffsetAttr() {
    if (!GlobalAttrsManager::HasInstance()) {
        return Util::String();
    }
    const Attr::AttributeContainer& globals = GlobalAttrsManager::Instance()->attributes;
    return globals.HasAttr(Attr::Offset) ? globals.GetAttr(Attr::Offset).GetString() : Util::String();
}

void PeepingWalkCursor() {
    if (CursorManager::HasInstance()) {
        CursorManager::Instance()->SetCursorByName("walk");
        CursorManager::Instance()->walkLock = true;
    }
}

void PeepingRestoreCursor() {
    if (CursorManager::HasInstance()) {
        CursorManager::Instance()->RestorePreviousCursor();
    }
}

// The in-game menu, the options, the survey or the pause screen is up.
bool PeepingDialogUp() {
    const InterfaceManagerBase* interfaces = InterfaceManagerBase::Instance();
    return interfaces != nullptr && (interfaces->IsEscapeShown() || interfaces->IsOptionsShown() ||
                                     interfaces->IsSurveyShown() || interfaces->IsPauseShown());
}

} // namespace

PeepingManagerBase::PeepingManagerBase() : _layers(kNumLayers) {
    CORVANE_CONSTRUCT_SINGLETON;
}

PeepingManagerBase::~PeepingManagerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

int32_t PeepingManagerBase::GetLayerWidth(int slot) {
    return kPeepingLayerWidths[slot];
}

float PeepingManagerBase::GetLayerShare(int slot) const {
    if (slot == kPeepingFixedSlot) {
        return 0.0f;
    }
    if (slot == 0) {
        return 1.0f;
    }
    const int index = _layerFactors.FindIndex(kPeepingLayerWidths[slot]);
    return index < 0 ? 0.0f : _layerFactors.ValueAtIndex(index) * kPeepingLayerDamping[slot];
}

void PeepingManagerBase::OnActivate() {
    Game::Manager::OnActivate();
    if (!AcceptsMessage(W2DGameFeature::MoveToAnchor::MessageId)) {
        RegisterMessage(W2DGameFeature::MoveToAnchor::MessageId);
    }
    if (ConfigManager::HasInstance() && ConfigManager::Instance()->HasAttr("view", "paralax_speed")) {
        const float speed = ConfigManager::Instance()->GetFloat("view", "paralax_speed");
        _scrollSpeed = speed < 0.0f ? 0.0f : speed;
    }
    for (int slot = 0; slot < kNumLayers; slot++) {
        const int32_t width = kPeepingLayerWidths[slot];
        if (width != 2048 && width != 1024 && !_layerFactors.Contains(width)) {
            _layerFactors.Add(width, static_cast<float>(width - 1024) / (2048.0f - 1024.0f));
        }
    }
}

void PeepingManagerBase::OnDeactivate() {
    Game::Manager::OnDeactivate();
    for (int slot = 0; slot < kNumLayers; slot++) {
        _layers[slot] = nullptr;
    }
    _layerFactors.Clear();
}

void PeepingManagerBase::OnLoad() {
    Game::Manager::OnLoad();
    _levelName = BaseGameFeatureUnit::GetCurrentLevel();
    _scrollOffset = 0.0f;
    const Util::Array<Util::String> parts = PeepingOffsetAttr().Tokenize(";", '"');
    for (int i = 0; i < parts.Size(); i++) {
        if (parts[i] == _levelName) {
            // The level's name with nothing after it counts as 0.
            _scrollOffset = i + 1 < parts.Size() ? PeepingReadOffset(parts[i + 1]) : 0.0f;
        }
    }
    for (int slot = 0; slot < kNumLayers; slot++) {
        _layers[slot] = nullptr;
        if (!EntityManager::HasInstance()) {
            continue;
        }
        char name[16];
        std::snprintf(name, sizeof(name), "%d", static_cast<int>(kPeepingLayerWidths[slot]));
        _layers[slot] = EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, Util::String(name)), false);
    }
}

void PeepingManagerBase::OnSave() {
    Game::Manager::OnSave();
    const Util::String level = _levelName.IsEmpty() ? BaseGameFeatureUnit::GetCurrentLevel() : _levelName;
    char offset[64];
    std::snprintf(offset, sizeof(offset), "%.6f", _scrollOffset);
    const Util::Array<Util::String> parts = PeepingOffsetAttr().Tokenize(";", '"');
    Util::String result;
    bool found = false;
    for (int i = 0; i < parts.Size(); i++) {
        result.Append(parts[i]);
        result.Append(";");
        if (parts[i] == level) {
            result.Append(offset);
            result.Append(";");
            found = true;
            i++;  // the old offset
        }
    }
    if (!found) {
        result.Append(level);
        result.Append(";");
        result.Append(offset);
        result.Append(";");
    }
    if (GlobalAttrsManager::HasInstance()) {
        GlobalAttrsManager::Instance()->SetString(Attr::Offset, result);
    }
    _autoScroll = false;
    _scrolled = true;
    // The move would never be marked handled once auto scroll is off, and
    // its script would wait for ever.
    if (_anchorMove.IsValid()) {
        _anchorMove->SetHandled(true);
        _anchorMove = nullptr;
    }
}

void PeepingManagerBase::OnFrame() {
    Game::Manager::OnFrame();
    Update();
    UpdateMoveToAnchor();
}

void PeepingManagerBase::MoveToAnchor(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(W2DGameFeature::MoveToAnchor::MessageId)) {
        return;
    }
    ShowLights(false, false);
    _autoScroll = true;
    _anchorMove = message.Cast<W2DGameFeature::MoveToAnchor>();
}

void PeepingManagerBase::ScrollBy(float dx) {
    _scrollOffset += dx;
    ScrollLayers(dx);
}

void PeepingManagerBase::ScrollLayers(float dx) {
    if (dx == 0.0f) {
        return;
    }
    for (int slot = 0; slot < kNumLayers; slot++) {
        if (slot == kPeepingFixedSlot || !_layers[slot].IsValid()) {
            continue;
        }
        Ptr<W2DGraphicsFeature::CorvaneMoveXY> move = W2DGraphicsFeature::CorvaneMoveXY::Create();
        move->dx = dx * GetLayerShare(slot);
        move->dy = 0.0f;
        _layers[slot]->GetDispatcher()->HandleMessage(move.Cast<Messaging::Message>());
    }
}

// A level whose layers all stay put (none, or only the screen-wide one) is
// no wider than the screen: there is nothing beyond either edge.
bool PeepingManagerBase::HasMovingLayer() const {
    for (int slot = 0; slot < kNumLayers; slot++) {
        if (slot != kPeepingFixedSlot && _layers[slot].IsValid()) {
            return true;
        }
    }
    return false;
}

void PeepingManagerBase::ShowLights(bool left, bool right) {
    if (BasePlayScreenView::HasInstance()) {
        BasePlayScreenView::Instance()->ShowLights(left, right);
    }
}

float PeepingManagerBase::ClampStep(float dx) const {
    if (std::fabs(_scrollOffset + dx) > kScrollLimit) {
        const float direction = dx < 0.0f ? -1.0f : 1.0f;
        return (kScrollLimit - std::fabs(_scrollOffset)) * direction;
    }
    return dx;
}

void PeepingManagerBase::ResetDrag() {
    _lastMouse = Math::float2(-1.0f, -1.0f);
    _holdTime = 0.0f;
    _dragging = false;
    _travel = 0.0f;
    // Only a drag that began took the input and showed the walk cursor: a
    // plain click gives nothing back, least of all what a dialog took.
    if (!_dragHeld) {
        return;
    }
    _dragHeld = false;
    if (W2DInputManager::HasInstance()) {
        W2DInputManager::Instance()->SetDragHold(false);
    }
    PeepingRestoreCursor();
}

void PeepingManagerBase::Update() {
    if (_levelName == "menu_final") {
        return;
    }
    Input::InputServer* input = Input::InputServer::Instance();
    if (input == nullptr || !input->GetDefaultMouse().IsValid()) {
        return;
    }
    const Input::Mouse& mouse = *input->GetDefaultMouse();
    // The mouse still reports the button held in the frame it went up, and a
    // quick click's press can follow in the very next frame: read as held,
    // the release would go unseen and a row of quick clicks would add up to
    // one long drag, blocking the scene's input.
    const bool held = mouse.ButtonHeld(0) && !mouse.ButtonWentUp(0);
    // The lights follow the scene even while the pointer rests on a window,
    // or a level's first frame shows the previous level's lights.
    if (_scrollLocked || !HasMovingLayer()) {
        ShowLights(false, false);
    } else if (_scrollOffset >= kScrollLimit) {
        ShowLights(false, true);
    } else if (_scrollOffset <= -kScrollLimit) {
        ShowLights(true, false);
    } else {
        ShowLights(true, true);
    }
    if (UIManager::HasInstance() && UIManager::Instance()->FindWindowAtMouse().IsValid()) {
        if (!held && _dragScrolled) {
            ResetDrag();
        }
        return;
    }
    const float x = mouse.GetPixelPosition().x();
    const float y = mouse.GetPixelPosition().y();
    _scrolled = false;
    float dt = 0.0f;
    if (GameTimeSource::HasInstance()) {
        dt = static_cast<float>(GameTimeSource::Instance()->GetFrameTime());
    }
    // A dialog up over the room takes its scrolling: a press on the dialog's
    // bare box is no press in the scene, and a drag under way ends with it.
    // A punishment or a script that only holds the scene's input leaves the
    // view to the player.
    if (PeepingDialogUp()) {
        ResetDrag();
        return;
    }
    if (_scrollLocked || _autoScroll) {
        return;
    }
    // A reset (a focus change, a switch to full screen) leaves the pointer at
    // (0, 0), on the left edge: the scene scrolls from the edges only once
    // the pointer has told where it is.
    const bool inEdge = mouse.HasPointerPosition() &&
                        (x < kPeepingEdgeMargin || x > kPeepingScreenWidth - kPeepingEdgeMargin);
    if (inEdge && !_dragging) {
        if (_dragScrolled) {
            return;
        }
        const float direction = x < kPeepingEdgeMargin ? 1.0f : -1.0f;
        float strength = x < kPeepingEdgeMargin ? 1.0f - x / kPeepingEdgeMargin
                                                : (x - (kPeepingScreenWidth - kPeepingEdgeMargin)) / kPeepingEdgeMargin;
        if (strength > 1.0f) {
            strength = 1.0f;
        }
        const float edgeDt = dt > 1.0f ? 0.01f : dt;
        float dx = direction * _scrollSpeed * strength * edgeDt;
        if (std::fabs(_scrollOffset + dx) > kScrollLimit) {
            dx = (kScrollLimit - std::fabs(_scrollOffset)) * direction;
        }
        _scrollOffset += dx;
        ScrollLayers(dx);
        _scrolled = true;
        return;
    }
    DragStep(x, y, held, dt);
}

void PeepingManagerBase::DragStep(float x, float y, bool held, float dt) {
    if (held) {
        _dragging = true;
        _holdTime += dt;
        _scrolled = true;
        const bool hasLast = _lastMouse.x() != -1.0f || _lastMouse.y() != -1.0f;
        const bool moved = hasLast && (_lastMouse.x() != x || _lastMouse.y() != y);
        if (moved && (_holdTime > 0.5f || _travel > 25.0f)) {
            if (W2DInputManager::HasInstance()) {
                W2DInputManager::Instance()->SetDragHold(true);
            }
            _dragHeld = true;
            PeepingWalkCursor();
            const float dx = ClampStep(x - _lastMouse.x());
            _scrollOffset += dx;
            ScrollLayers(dx);
            _lastMouse = Math::float2(x, y);
            _dragScrolled = true;
        } else {
            if (hasLast) {
                _travel += std::fabs(x - _lastMouse.x());
            }
            _lastMouse = Math::float2(x, y);
        }
    } else if (_dragging) {
        ResetDrag();
    } else if (_dragScrolled) {
        _dragScrolled = false;
        _scrolled = false;
    }
}

void PeepingManagerBase::UpdateMoveToAnchor() {
    if (!_anchorMove.IsValid()) {
        return;
    }
    const int direction = _anchorMove->target;
    float low = 0.0f;
    float high = 10.0f;
    if (direction == 1) {
        low = 500.0f;
        high = 512.0f;
    } else if (direction == -1) {
        low = -512.0f;
        high = -500.0f;
    }
    if (_autoScroll && _scrollOffset >= low && _scrollOffset <= high) {
        _autoScroll = false;
        _anchorMove->SetHandled(true);
        _anchorMove = nullptr;
        return;
    }
    if (!_autoScroll) {
        return;
    }
    // Toward the band from either side, the last step landing inside it: a
    // fixed direction would step away for ever from beyond the band.
    float target = _scrollOffset;
    if (_scrollOffset < low) {
        target = std::fmin(_scrollOffset + kPeepingAnchorStep, high);
    } else if (_scrollOffset > high) {
        target = std::fmax(_scrollOffset - kPeepingAnchorStep, low);
    } else {
        // NaN: start again from the centre rather than never arriving.
        target = 0.0f;
    }
    ScrollBy(target - _scrollOffset);
}
