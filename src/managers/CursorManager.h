#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

#include <cstdint>

class Element;
class Window;
namespace Game {
class Entity;
}

// Owns the game's mouse cursor: one element of "cursors.xml" (a direct child
// of the layout's root canvas) linked to the mouse every frame. The element
// is chosen from what lies under the mouse, from the scripts' SetCursor and
// ChangeCursor, and becomes a plain one while the UI has the mouse; the
// system arrow or hand stands in when the player chose the system cursor or
// the pointer is outside the window. "use", "round_use", "zoom_in",
// "zoom_out", "talk" and "perehod" are wrapped in the animated cursor classes.
class CursorManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(CursorManager);
    CORVANE_DECLARE_SINGLETON(CursorManager)

public:
    // The layer every cursor element is drawn on.
    static constexpr int kCursorPriority = 2000000;

    CursorManager();

    // W2DGameFeature::SetCursor and ChangeCursor; anything else is ignored.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // Loads "cursors.xml" and shows "default"; a layout without it is fatal.
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    // Every level load returns to "default" with offset (0, 0).
    void OnLoad() override;

    // The 2D input manager's call, once a frame, with the entity under the
    // mouse (null for none).
    void UpdateCursorForEntity(const Ptr<Game::Entity>& entity);
    // An unknown name falls back to the base cursor.
    void SetCursorByName(const Util::String& name);
    void RestorePreviousCursor();
    // The animated cursor wrapping the element for the six animated names
    // (made on first use), else the element itself.
    Ptr<Element> GetAnimatedCursor(const Ptr<Element>& element);
    void ShowCursor();
    void HideCursor();
    // The plain cursor while the UI has the mouse (never animated).
    void ShowUICursor();

    // Null before activation.
    const Ptr<Element>& GetCurrentCursor() const { return _currentCursor; }
    const Ptr<Element>& GetPreviousCursor() const { return _previousCursor; }
    // Empty before activation.
    Util::String GetCursorName() const;
    const Util::String& GetBaseCursorName() const { return _baseCursorName; }
    int32_t GetOffsetX() const { return _offsetX; }
    int32_t GetOffsetY() const { return _offsetY; }
    bool IsCursorVisible() const { return _visible; }
    // A cursor other than "default" was chosen by script.
    bool IsScriptCursor() const { return _customCursorSet; }
    // How many SetCursor messages arrived.
    int GetNumSetCursor() const { return _numSetCursor; }
    bool IsMouseInClientArea() const { return _mouseInClientArea; }
    bool IsUICursorShown() const { return _uiCursorShown; }
    // What the last frame asked of the system cursor: shown (the pointer
    // outside the window, or the player's choice) or hidden.
    bool IsSystemCursorShown() const { return _systemCursorShown == 1; }
    // Null when the name has no animated cursor yet.
    Ptr<Element> FindAnimatedCursor(const Util::String& name) const;
    const Util::Array<Ptr<Window>>& GetWindows() const { return _windows; }

    // Written by the options screen's cursor switch: the system cursors
    // stand in for the game's own.
    bool useSystemCursor = false;
    // Set while the parallax manager's "walk" cursor is up; cleared by
    // RestorePreviousCursor.
    bool walkLock = false;
    // Set and cleared by the 2D input manager while a window or the pause,
    // load or escape screen has the mouse.
    bool uiHasMouse = false;

    // The same flag, under the names the 2D input manager uses.
    void SetSceneWithoutMouse(bool without) { uiHasMouse = without; }
    bool IsSceneWithoutMouse() const { return uiHasMouse; }
    // Set by the interface manager while the escape screen is up; counts as
    // the UI having the mouse.
    void SetEscapeMenu(bool on) { _escapeMenu = on; }
    bool IsEscapeMenu() const { return _escapeMenu; }

protected:
    ~CursorManager() override;

private:
    // The root canvas of the layout; null before activation.
    Ptr<Element> GetLayoutRoot() const;
    Ptr<Element> FindLayoutCursor(const Util::String& name) const;
    void HideLayoutCursors() const;
    // The mouse position in pixels plus half the element's size minus the offset.
    void PlaceAtMouse(const Ptr<Element>& element) const;
    void ChangeCursorKind(const Util::String& kind, bool on);
    void ShowBaseCursor();
    bool UIHasMouse() const { return uiHasMouse || _escapeMenu; }

    Util::Array<Ptr<Window>> _windows;
    Ptr<Element> _currentCursor;
    Ptr<Element> _previousCursor;
    int32_t _offsetX = 0;
    int32_t _offsetY = 0;
    bool _customCursorSet = false;
    bool _visible = true;
    Util::String _baseCursorName;
    int32_t _savedOffsetX = 0;
    int32_t _savedOffsetY = 0;
    Util::Dictionary<Util::String, Util::String> _kinds;
    bool _mouseInClientArea = false;
    bool _uiCursorShown = false;
    Util::Dictionary<Util::String, Ptr<Element>> _animatedCursors;
    bool _escapeMenu = false;
    int _numSetCursor = 0;
    // Whether the last frame showed the system cursor; -1 before the first.
    int _systemCursorShown = -1;
};

CORVANE_REGISTER_CLASS(CursorManager);
