/*
 * Keeps one layout element as the current mouse cursor and decides which one it is. Messages and
 * the entity under the mouse lead to a name, which SetCursorByName turns into an element, wrapped
 * by GetAnimatedCursor for some names, and hands to the UI manager. OnFrame links that element to
 * the mouse, swaps in a plain one while the UI has the mouse, and chooses between it and the
 * system cursor. The live offset is used for placing and may be zeroed, while the saved one keeps
 * what the last SetCursor message gave. OnActivate has to run first, because it loads the layout
 * in which names are looked up.
 */
#include "managers/CursorManager.h"

#include "foundation/core/Debug.h"
#include "foundation/core/Factory.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/SetSystemCursor.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Mouse.h"
#include "managers/GameMessages.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/UIManager.h"
#include "ui/Window.h"
#include "views/InterfaceManagerBase.h"

CORVANE_IMPLEMENT_CLASS(CursorManager, "CURM", Game::Manager);

namespace {

constexpr const char* kCursorLayoutFile = "cursors.xml";

// Levels on which the entity under the mouse never changes the cursor.
constexpr const char* kCursorManagerPlainLevels[] = {"menu_final", "intro", "credits"};

// The class that animates a cursor name; null for a still cursor.
const char* AnimatedCursorClass(const Util::String& name) {
    if (name == "use" || name == "round_use") {
        return "BaseUseCursor";
    }
    if (name == "zoom_in" || name == "zoom_out" || name == "talk") {
        return "BaseZoomCursor";
    }
    if (name == "perehod") {
        return "BaseBlendCursor";
    }
    return nullptr;
}

// Without a graphics interface the request is dropped; OnFrame sends its request again on the next
// full frame.
void SendSystemCursor(bool show, const char* name) {
    Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance();
    if (graphics == nullptr) {
        return;
    }
    Ptr<Graphics::SetSystemCursor> message = Graphics::SetSystemCursor::Create();
    message->SetVisible(show);
    message->SetCursorName(name);
    graphics->Send(message);
}

bool IsPlainCursorLevel(const Util::String& level) {
    for (const char* name : kCursorManagerPlainLevels) {
        if (level == name) {
            return true;
        }
    }
    return false;
}

// An attribute the entity's category lacks reads as false or empty.
bool EntityBool(const Ptr<Game::Entity>& entity, const Attr::AttributeDefinition& attr) {
    return entity->HasAttr(attr) && entity->GetBool(attr);
}

Util::String EntityString(const Ptr<Game::Entity>& entity, const Attr::AttributeDefinition& attr) {
    return entity->HasAttr(attr) ? entity->GetString(attr) : Util::String();
}

// No UI manager counts as nothing carried, so callers need no check of their own.
bool UIHasCarriedElement() {
    const UIManager* ui = UIManager::Instance();
    return ui != nullptr && ui->HasCursorElement();
}

} // namespace

CursorManager::CursorManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

CursorManager::~CursorManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void CursorManager::OnActivate() {
    Game::Manager::OnActivate();
    _kinds.Clear();
    // Maps the kinds named by ChangeCursor messages to element names in the layout, for example
    // "hotspot" to "use" and "item" to "take". ChangeCursorKind ignores a kind that is not listed
    // here.
    _kinds.Add("hotspot", "use");
    _kinds.Add("movable", "move");
    _kinds.Add("switchspot", "perehod");
    _kinds.Add("zoom_in", "zoom_in");
    _kinds.Add("zoom_out", "zoom_out");
    _kinds.Add("lamp", "lamp");
    _kinds.Add("item", "take");
    UIManager* ui = UIManager::Instance();
    CORVANE_ASSERT_MSG(ui != nullptr, "CursorManager::OnActivate(): no UI manager");
    // The windows are kept so that OnDeactivate can close them; the cursors themselves are looked
    // up in the first one alone.
    const Util::Array<Ptr<Window>> windows = ui->LoadWindows(kCursorLayoutFile, false);
    for (const Ptr<Window>& window : windows) {
        _windows.Append(window);
    }
    _baseCursorName = "default";
    // Every later step relies on a current cursor: a layout without one is broken data.
    const Ptr<Element> cursor = FindLayoutCursor("default");
    if (!cursor.IsValid()) {
        Core::Error("CursorManager::OnActivate(): '%s' has no cursor named 'default'!", kCursorLayoutFile);
    }
    cursor->SetLayer(kCursorPriority);
    cursor->SetRenderDirty();
    _currentCursor = cursor;
    ui->SetCursor(_currentCursor, static_cast<float>(_offsetX), static_cast<float>(_offsetY));
}

void CursorManager::OnDeactivate() {
    // The current cursor is given up here and in the UI manager before the windows close, so the
    // UI is not left with an element of a closed layout.
    _currentCursor = nullptr;
    _previousCursor = nullptr;
    if (UIManager* ui = UIManager::Instance()) {
        ui->SetCursor(nullptr, 0.0f, 0.0f);
    }
    for (const Ptr<Window>& window : _windows) {
        window->Close();
    }
    _windows.Clear();
    _animatedCursors.Clear();
    _kinds.Clear();
    Game::Manager::OnDeactivate();
}

void CursorManager::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::SetCursor::MessageId)) {
        const Ptr<W2DGameFeature::SetCursor> setCursor = message.Cast<W2DGameFeature::SetCursor>();
        _numSetCursor++;
        // A type other than "default" holds off the cursors chosen by entity until a message with
        // "default" arrives.
        _customCursorSet = setCursor->type != "default";
        _baseCursorName = setCursor->type;
        // The saved pair outlives the moments when the live offset is set to 0, as for a
        // SwitchSpot, and lets ShowBaseCursor bring it back.
        _offsetX = _savedOffsetX = setCursor->offsetX;
        _offsetY = _savedOffsetY = setCursor->offsetY;
        // With no current cursor the state is just stored: SetCursorByName would have no layout to
        // search and would end in its fatal error.
        if (!_currentCursor.IsValid()) {
            _visible = setCursor->visible;
            return;
        }
        // SetCursorByName returns early when the name is unchanged, so in that case it is
        // ShowCursor below that passes a new offset to the UI manager.
        SetCursorByName(setCursor->type);
        if (setCursor->visible) {
            ShowCursor();
        } else {
            HideCursor();
        }
    } else if (message->CheckId(W2DGameFeature::ChangeCursor::MessageId)) {
        const Ptr<W2DGameFeature::ChangeCursor> change = message.Cast<W2DGameFeature::ChangeCursor>();
        // A script's cursor gives way to "switchspot" and "zoom_out" alone; other kinds are
        // ignored, their switching-off messages included.
        if (_customCursorSet && change->kind != "switchspot" && change->kind != "zoom_out") {
            return;
        }
        ChangeCursorKind(change->kind, change->flag);
    }
}

void CursorManager::ChangeCursorKind(const Util::String& kind, bool on) {
    if (!_currentCursor.IsValid()) {
        return;
    }
    // Switching off ignores the kind and returns to the base cursor, so overlapping kinds are not
    // counted: after "hotspot" and then "item" go on, one off message ends both.
    if (!on) {
        if (_currentCursor->GetName() != _baseCursorName) {
            SetCursorByName(_baseCursorName);
        }
        return;
    }
    const int index = _kinds.FindIndex(kind);
    if (index == -1) {
        return;
    }
    const Util::String& name = _kinds.ValueAtIndex(index);
    if (_currentCursor->GetName() != name) {
        SetCursorByName(name);
    }
}

Ptr<Element> CursorManager::GetLayoutRoot() const {
    if (_windows.IsEmpty() || !_windows[0].IsValid()) {
        return nullptr;
    }
    return _windows[0]->GetRootCanvas().Cast<Element>();
}

Ptr<Element> CursorManager::FindLayoutCursor(const Util::String& name) const {
    const Ptr<Element> root = GetLayoutRoot();
    return root.IsValid() ? root->FindChild(name) : Ptr<Element>();
}

// Callers hide the layout's cursors as a group and then show the one they picked, so nobody has to
// track which was visible.
void CursorManager::HideLayoutCursors() const {
    const Ptr<Element> root = GetLayoutRoot();
    if (!root.IsValid()) {
        return;
    }
    for (const Ptr<Element>& child : root->GetChildren()) {
        child->SetVisible(false);
    }
}

// A mouse at (100, 50), an element of 32 by 32 and an offset of (4, 4) give (100 + 16 - 4, 50 + 16
// - 4) = (112, 62). Without a mouse its position is taken as (0, 0).
void CursorManager::PlaceAtMouse(const Ptr<Element>& element) const {
    Math::float2 mouse(0.0f, 0.0f);
    if (Input::InputServer* input = Input::InputServer::Instance()) {
        if (input->GetDefaultMouse().IsValid()) {
            mouse = input->GetDefaultMouse()->GetPixelPosition();
        }
    }
    const Math::float2 size = element->GetSize();
    element->SetPosition(Math::float2(mouse.x() + size.x() / 2.0f - static_cast<float>(_offsetX),
                                      mouse.y() + size.y() / 2.0f - static_cast<float>(_offsetY)));
}

void CursorManager::SetCursorByName(const Util::String& name) {
    if (_currentCursor.IsValid() && _currentCursor->GetName() == name) {
        return;
    }
    HideLayoutCursors();
    Ptr<Element> found = FindLayoutCursor(name);
    if (!found.IsValid()) {
        found = FindLayoutCursor(_baseCursorName);
        // When the base cursor is already current, an unknown name leaves it in place, and the
        // fatal check below is not reached.
        if (_currentCursor.IsValid() && _currentCursor->GetName() == _baseCursorName) {
            return;
        }
        if (!found.IsValid()) {
            Core::Error("CursorManager::SetCursorByName(): '%s' has neither '%s' nor the base cursor '%s'!",
                        kCursorLayoutFile, name.AsCharPtr(), _baseCursorName.AsCharPtr());
        }
    }
    Core::DebugPrintf("Current cursor: %s\n", GetCursorName().AsCharPtr());
    Core::DebugPrintf("Set cursor: %s\n", name.AsCharPtr());
    if (_currentCursor.IsValid()) {
        _currentCursor->RemoveFromRenderer();
    }
    // Layer and redraw are set on the layout element itself, before found may be replaced by the
    // animated wrapper.
    found->SetLayer(kCursorPriority);
    found->SetRenderDirty();
    found = GetAnimatedCursor(found);
    found->SetVisible(!useSystemCursor);
    PlaceAtMouse(found);
    _previousCursor = _currentCursor;
    _currentCursor = found;
    if (found->GetName() == "magnifying_glass") {
        found->SetOffsetInWindowPixels(false);
    }
    // While the cursor is hidden the new element becomes current but the UI is not told;
    // ShowCursor hands it over later.
    if (_visible) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->SetCursor(found, static_cast<float>(_offsetX), static_cast<float>(_offsetY));
        }
    }
}

// Makes a wrapper on the first request for an animated name, puts the layout element inside it as
// a child and keeps it in _animatedCursors, so later requests get the same object. Names without
// an animation class are not added, and for them the lookup at the end returns the element itself.
Ptr<Element> CursorManager::GetAnimatedCursor(const Ptr<Element>& element) {
    element->SetVisible(!useSystemCursor);
    const Util::String name = element->GetName();
    if (!_animatedCursors.Contains(name)) {
        if (const char* className = AnimatedCursorClass(name)) {
            // The cast is unchecked, so the classes named by AnimatedCursorClass have to derive
            // from Element.
            Ptr<Element> animated(static_cast<Element*>(Core::Factory::Instance()->Create(className)));
            animated->AddChild(element);
            _animatedCursors.Add(name, animated);
        }
    }
    const int index = _animatedCursors.FindIndex(name);
    return index == -1 ? element : _animatedCursors.ValueAtIndex(index);
}

void CursorManager::ShowCursor() {
    if (!_currentCursor.IsValid()) {
        _visible = true;
        return;
    }
    _currentCursor->SetVisible(true);
    if (UIManager* ui = UIManager::Instance()) {
        ui->SetCursor(_currentCursor, static_cast<float>(_offsetX), static_cast<float>(_offsetY));
    }
    _visible = true;
}

// The current cursor is kept while the UI is given none, so ShowCursor can bring back the same
// element.
void CursorManager::HideCursor() {
    if (_currentCursor.IsValid()) {
        _currentCursor->SetVisible(false);
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->SetCursor(nullptr, 0.0f, 0.0f);
    }
    _visible = false;
}

// Returns to the base cursor and the saved offset, undoing the zero offset that a SwitchSpot or
// the UI cursor left behind.
void CursorManager::ShowBaseCursor() {
    SetCursorByName(_baseCursorName);
    _offsetX = _savedOffsetX;
    _offsetY = _savedOffsetY;
}

// Decides by precedence: a carried element first, then the plain levels, then a script's cursor,
// and last the entity's category and behaviour. While the pointer is outside the window, the UI
// has the mouse or walkLock is set, the current cursor is left as it is.
void CursorManager::UpdateCursorForEntity(const Ptr<Game::Entity>& entity) {
    // _mouseInClientArea comes from the last OnFrame that got past its early returns, so it may
    // lag behind the pointer.
    if (!_mouseInClientArea || walkLock || UIHasMouse() || !_currentCursor.IsValid()) {
        return;
    }
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    if (UIHasCarriedElement()) {
        // While something is carried the choice is "round" or "round_use", even on plain levels
        // and over a script's cursor. "round_use" needs a HotSpot whose behaviour is "Default" and
        // whose DontChangeMouseType is not set.
        const bool useHotSpot = entity.IsValid() && entity->GetCategory() == "HotSpot" &&
                                !EntityBool(entity, Attr::DontChangeMouseType) &&
                                EntityString(entity, Attr::HotSpotBehaviour) == "Default";
        SetCursorByName(useHotSpot ? "round_use" : "round");
        return;
    }
    if (IsPlainCursorLevel(level)) {
        return;
    }
    if (!entity.IsValid() || _customCursorSet) {
        ShowBaseCursor();
        return;
    }
    const Util::String& category = entity->GetCategory();
    if (!EntityBool(entity, Attr::W2DEnabled) && !(category == "Item" && EntityBool(entity, Attr::CanReturn))) {
        ShowBaseCursor();
        return;
    }
    Util::String name;
    if (category == "SwitchSpot") {
        // A SwitchSpot drops the offset. Movable, HotSpot and ZoomSpot keep the live one, and the
        // last branch restores the saved one.
        _offsetX = 0;
        _offsetY = 0;
        const Util::String behaviour = EntityString(entity, Attr::HotSpotBehaviour);
        name = behaviour == "Zoom_In" ? "zoom_in" : behaviour == "Zoom_Out" ? "zoom_out" : "perehod";
    } else if (category == "Movable") {
        name = "move";
    } else if (category == "HotSpot") {
        const Util::String behaviour = EntityString(entity, Attr::HotSpotBehaviour);
        // Tested before the behaviour, so it overrides even a zoom or "NPC".
        if (EntityBool(entity, Attr::DontChangeMouseType)) {
            name = "default";
        } else if (behaviour == "Zoom_In") {
            name = "zoom_in";
        } else if (behaviour == "Zoom_Out") {
            name = "zoom_out";
        } else if (behaviour == "NPC") {
            name = "talk";
        } else if (behaviour == "Move") {
            name = "move";
        } else if (behaviour == "Invisible") {
            // _customCursorSet is false here, which means _baseCursorName is "default", so the
            // spot does not give itself away.
            name = _baseCursorName;
        } else if (behaviour == "Take") {
            name = "take";
        } else {
            // Takes in "Default" as well as an unknown or missing behaviour, since EntityString
            // gives empty text for a missing attribute.
            name = "use";
        }
    } else if (category == "ZoomSpot") {
        const Util::String behaviour = EntityString(entity, Attr::ZoomSpotBehaviour);
        name = behaviour == "Zoom_In" ? "zoom_in" : behaviour == "Zoom_Out" ? "zoom_out" : "use";
    } else {
        _offsetX = _savedOffsetX;
        _offsetY = _savedOffsetY;
        SetCursorByName(_baseCursorName);
        return;
    }
    SetCursorByName(name);
}

void CursorManager::ShowUICursor() {
    if (walkLock || !_currentCursor.IsValid()) {
        return;
    }
    // Taken straight from the layout, without GetAnimatedCursor, so the UI gets the still element.
    Ptr<Element> found = FindLayoutCursor(UIHasCarriedElement() ? "round" : "default");
    if (!found.IsValid()) {
        found = FindLayoutCursor(_baseCursorName);
    }
    // OnFrame calls this repeatedly while the UI has the mouse. Once the plain cursor is up the
    // names match and nothing changes, which keeps _previousCursor on the cursor to restore
    // instead of the plain one.
    if (!found.IsValid() || _currentCursor->GetName() == found->GetName()) {
        return;
    }
    _previousCursor = _currentCursor;
    _currentCursor->RemoveFromRenderer();
    HideLayoutCursors();
    found->SetLayer(kCursorPriority);
    found->SetRenderDirty();
    found->SetVisible(!useSystemCursor);
    PlaceAtMouse(found);
    // Tells OnFrame that there is a swap to undo; it stays false when the plain cursor was already
    // current.
    _uiCursorShown = true;
    _currentCursor = found;
    _offsetX = 0;
    _offsetY = 0;
    if (_visible) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->SetCursor(found, 0.0f, 0.0f);
        }
    }
}

// Goes back one step. _previousCursor itself stays set, so afterwards both are the same element
// and a second call does nothing. walkLock is released together with an actual swap, not by a call
// that finds nothing to restore.
void CursorManager::RestorePreviousCursor() {
    if (_currentCursor.IsValid() && _previousCursor.IsValid() &&
        _currentCursor->GetName() != _previousCursor->GetName()) {
        _currentCursor->RemoveFromRenderer();
        _currentCursor = _previousCursor;
        _offsetX = 0;
        _offsetY = 0;
        if (UIManager* ui = UIManager::Instance()) {
            ui->SetCursor(_currentCursor, 0.0f, 0.0f);
        }
        walkLock = false;
    }
}

void CursorManager::OnFrame() {
    Game::Manager::OnFrame();
    // While paused or with input blocked the frame stops here, so no new request goes out for the
    // system cursor and the current element is not updated.
    if (const InterfaceManagerBase* interface = InterfaceManagerBase::Instance()) {
        if (interface->IsPauseShown() || interface->IsInputBlocked()) {
            return;
        }
    }
    if (_currentCursor.IsValid()) {
        _currentCursor->Update();
    }
    if (UIHasMouse()) {
        ShowUICursor();
    } else if (_uiCursorShown) {
        RestorePreviousCursor();
        _uiCursorShown = false;
    }
    if (walkLock || !_currentCursor.IsValid()) {
        return;
    }
    Input::InputServer* input = Input::InputServer::Instance();
    _mouseInClientArea = input != nullptr && input->GetDefaultMouse().IsValid() &&
                         input->GetDefaultMouse()->IsCursorInClientArea();
    const Math::float2 offset(static_cast<float>(_offsetX), static_cast<float>(_offsetY));
    // Three outcomes follow. With useSystemCursor off, the game's element shows inside the client
    // area and the system cursor outside it. With it on, the system cursor is an arrow for
    // "default" and a hand for other names. "magnifying_glass" is the exception: with
    // useSystemCursor on, the game still draws it, inside the window or out.
    const bool ownElement = !useSystemCursor || _currentCursor->GetName() == "magnifying_glass";
    bool systemShown = true;
    if (ownElement && (_mouseInClientArea || useSystemCursor)) {
        SendSystemCursor(false, "");
        _currentCursor->LinkToCursor(offset);
        _currentCursor->SetVisible(true);
        systemShown = false;
    } else if (!useSystemCursor) {
        SendSystemCursor(true, "");
        _currentCursor->SetVisible(false);
    } else {
        SendSystemCursor(true, _currentCursor->GetName() == "default" ? "IDC_ARROW" : "IDC_HAND");
        _currentCursor->SetVisible(false);
    }
    // -1 means no frame has been recorded, so the first one logs nothing; after that a line
    // appears when the state flips, not on each frame.
    if (_systemCursorShown != -1 && _systemCursorShown != static_cast<int>(systemShown)) {
        Core::DebugPrintf(systemShown ? "CursorManager: system cursor shown\n" : "CursorManager: system cursor hidden\n");
    }
    _systemCursorShown = static_cast<int>(systemShown);
}

void CursorManager::OnLoad() {
    Game::Manager::OnLoad();
    _previousCursor = nullptr;
    if (_currentCursor.IsValid()) {
        // The current element and the live offset go back to their defaults. The base name, the
        // script flag and the saved offset are untouched, so ShowBaseCursor can still return to a
        // script's cursor.
        SetCursorByName("default");
    }
    _offsetX = 0;
    _offsetY = 0;
    Core::DebugPrintf("CursorManager::OnLoad(): level '%s' starts with the cursor '%s'\n",
                      BaseGameFeatureUnit::GetCurrentLevel().AsCharPtr(), GetCursorName().AsCharPtr());
}

// SetCursorByName and OnLoad print this in log lines that may run without a current cursor.
Util::String CursorManager::GetCursorName() const {
    return _currentCursor.IsValid() ? _currentCursor->GetName() : Util::String();
}

Ptr<Element> CursorManager::FindAnimatedCursor(const Util::String& name) const {
    const int index = _animatedCursors.FindIndex(name);
    return index == -1 ? Ptr<Element>() : _animatedCursors.ValueAtIndex(index);
}
