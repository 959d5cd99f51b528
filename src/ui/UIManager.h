#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/float2.h"
#include "foundation/messaging/Dispatcher.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"

class Element;
class UIElementFactory;
class UIXmlParser;
class Window;

// The game-side server of the UI library: the attached windows in drawing
// order, the loading-screen and pause windows, the hovered element, the
// element under the mouse and the one carried on the cursor, the supply of
// element ids and the dispatcher for notifications that concern the whole UI
// (script conditions and game managers attach their ports to it while it is
// open). Once per frame it routes the mouse to the top element of the top
// window, then updates its windows. A thread-local singleton.
class UIManager : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(UIManager);
    CORVANE_DECLARE_SINGLETON(UIManager);

public:
    static constexpr int kWindowLayerBase = 1000000;
    static constexpr int kWindowLayerStep = 100;
    // Above every attached window.
    static constexpr int kOverlayWindowLayer = 30000000;
    // The box a carried element is shrunk into, and where it hangs off the mouse.
    static constexpr float kCarriedSize = 50.0f;
    static constexpr float kCarryOffsetX = -58.0f;
    static constexpr float kCarryOffsetY = -63.0f;
    // Ids from here on are fixed ones that views give their elements.
    static constexpr int kFirstFixedElementId = 2000000;

    UIManager();

    // Takes the element registry, filled (again, after an earlier Close), and
    // makes the parser and the event dispatcher.
    bool Open();
    // Ends the hover, closes every open window and destroys the element
    // registry, which the next Open fills again.
    void Close();
    bool IsOpen() const { return _isOpen; }

    // Reads the layout file (under "export:ui/"), asks for each window's
    // texture and, with open, opens the windows in file order.
    Util::Array<Ptr<Window>> LoadWindows(const Util::String& fileName, bool open);

    // The per-frame step: input, then window updates.
    void Update();
    // Routes the mouse to the top element under it (nothing while input is off).
    void HandleInput();
    // Draws the attached windows.
    void Render();
    // The top-most attached window (highest layer, then the later attached)
    // that holds the mouse position; null when none.
    Ptr<Window> FindWindowAtMouse() const;
    // The same at a point of the screen (0..1 both ways), for readers of the
    // mouse that run before this frame's input step.
    Ptr<Window> FindWindowAt(const Math::float2& point) const;

    // Appends the window and gives it its layer; a window attached already
    // stays once (with a warning).
    void AttachWindow(const Ptr<Window>& window);
    // Nothing for a window that is not attached.
    void DetachWindow(const Ptr<Window>& window);
    // At the index (appended when the index is the count); the layer is left as it is.
    void InsertWindow(int index, const Ptr<Window>& window);
    const Util::Array<Ptr<Window>>& GetWindows() const { return _windows; }

    // Registering gives the window the overlay layer; the window must be open
    // (attached) to be drawn and reached by the mouse.
    void AttachLoadScreenWindow(const Ptr<Window>& window);
    // Shows the loading windows and sends them to the graphics side at once.
    void ShowLoadScreen();
    void HideLoadScreen();
    void AttachPauseWindow(const Ptr<Window>& window);
    // Shows the pause windows, sends them, then pauses the UI renderer.
    void ShowPauseWindows();
    void HidePauseWindows();
    const Util::Array<Ptr<Window>>& GetLoadScreenWindows() const { return _loadScreenWindows; }
    const Util::Array<Ptr<Window>>& GetPauseWindows() const { return _pauseWindows; }

    // Carries the element on the mouse cursor, shrunk to fit 50 x 50 pixels;
    // null lets go of the carried one on the graphics side.
    void SetCursorElement(const Ptr<Element>& element);
    // Puts the carried element back at its size and sends an item home;
    // nothing when nothing is carried.
    void ReleaseCursorElement();
    const Ptr<Element>& GetCursorElement() const { return _cursorElement; }
    bool HasCursorElement() const { return _cursorElement.IsValid(); }
    // The mouse cursor's element, drawn after every window while it is set and
    // visible. A new name is linked to the mouse with the offset (pixels);
    // the graphics side learns the element id. Null empties the slot and
    // sends nothing.
    void SetCursor(const Ptr<Element>& element, float offsetX, float offsetY);
    const Ptr<Element>& GetCursor() const { return _cursor; }
    const Ptr<Element>& GetElementUnderMouse() const { return _elementUnderMouse; }
    // Normalised: pixels / (1024, 768).
    const Math::float2& GetMousePosition() const { return _mousePosition; }

    // Ends the current hover; with set, the element becomes the hovered one.
    void SetHoverElement(const Ptr<Element>& element, bool set);
    const Ptr<Element>& GetHoverElement() const { return _hoverElement; }

    // A freed id before a fresh one, the most recently freed first.
    int NewElementId();
    // Gives an id back for reuse (an element that closes).
    void FreeElementId(int id);

    // Null while closed.
    const Ptr<Messaging::Dispatcher>& GetEventDispatcher() const { return _eventDispatcher; }
    const Ptr<UIXmlParser>& GetParser() const { return _parser; }
    // While false the per-frame mouse handling does nothing.
    void SetInputEnabled(bool enabled) { _inputEnabled = enabled; }
    bool IsInputEnabled() const { return _inputEnabled; }

protected:
    // Closes first when still open.
    ~UIManager() override;

private:
    // The left click's effect on what is carried.
    void CarryStep(const Ptr<Element>& target);
    // Shows (or hides) the windows of a list.
    static void ShowWindows(const Util::Array<Ptr<Window>>& windows, bool show);

    Ptr<Messaging::Dispatcher> _eventDispatcher;
    bool _isOpen = false;
    bool _inputEnabled = true;
    Util::Array<Ptr<Window>> _windows;
    Util::Array<Ptr<Window>> _loadScreenWindows;
    UIElementFactory* _elementRegistry = nullptr;
    Ptr<Element> _hoverElement;
    Ptr<Element> _cursorElement;
    Ptr<UIXmlParser> _parser;
    Math::float2 _mousePosition;
    Util::Array<int> _freeElementIds;
    int _nextElementId = 0;
    Ptr<Element> _elementUnderMouse;
    Util::Array<Ptr<Window>> _pauseWindows;
    Math::float2 _savedCursorElementSize;
    Ptr<Element> _cursor;
};

CORVANE_REGISTER_CLASS(UIManager);
