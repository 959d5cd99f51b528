#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/messaging/Dispatcher.h"
#include "foundation/util/Array.h"

class Element;
class UIElementFactory;
class UIXmlParser;
class Window;

// The game-side server of the UI library: the attached windows in drawing
// order, the hovered element, the supply of element ids and the dispatcher for
// notifications that concern the whole UI (script conditions and game
// managers attach their ports to it while it is open). A thread-local
// singleton.
//
// TODO: the layout loading, mouse routing, loading and pause windows and the
// carried element come with the rest of the UI manager.
class UIManager : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(UIManager);
    CORVANE_DECLARE_SINGLETON(UIManager);

public:
    static constexpr int kWindowLayerBase = 1000000;
    static constexpr int kWindowLayerStep = 100;

    UIManager();

    // Takes the element registry, makes the parser and the event dispatcher.
    bool Open();
    // Ends the hover, closes every open window and destroys the element
    // registry (UIElementFactory::RegisterElementClasses fills it again).
    void Close();
    bool IsOpen() const { return _isOpen; }

    // The per-frame step: input, then window updates.
    void Update();
    // Draws the attached windows.
    void Render();

    // Appends the window and gives it its layer; a window attached already
    // stays once (with a warning).
    void AttachWindow(const Ptr<Window>& window);
    // Nothing for a window that is not attached.
    void DetachWindow(const Ptr<Window>& window);
    const Util::Array<Ptr<Window>>& GetWindows() const { return _windows; }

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
    Ptr<Messaging::Dispatcher> _eventDispatcher;
    bool _isOpen = false;
    bool _inputEnabled = true;
    Util::Array<Ptr<Window>> _windows;
    UIElementFactory* _elementRegistry = nullptr;
    Ptr<Element> _hoverElement;
    Ptr<UIXmlParser> _parser;
    Util::Array<int> _freeElementIds;
    int _nextElementId = 0;
    Ptr<Element> _elementUnderMouse;
};

CORVANE_REGISTER_CLASS(UIManager);
