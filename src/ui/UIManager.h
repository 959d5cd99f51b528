#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/messaging/Dispatcher.h"

// The game-side server of the UI library: the thread's one UI manager. It
// owns the dispatcher that carries UI-wide events (script conditions and
// game managers attach their ports to it while it is open).
//
// TODO: windows, the layout parser, mouse routing, hover and the carried
// element come with the UI elements that use them.
class UIManager : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(UIManager);
    CORVANE_DECLARE_SINGLETON(UIManager)

public:
    UIManager();

    // Makes the event dispatcher; always true.
    bool Open();
    // Drops the event dispatcher.
    void Close();
    bool IsOpen() const { return _isOpen; }

    // The per-frame step: input, then window updates.
    void Update();
    // Draws the attached windows.
    void Render();

    // Null while closed.
    const Ptr<Messaging::Dispatcher>& GetEventDispatcher() const { return _eventDispatcher; }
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
};

CORVANE_REGISTER_CLASS(UIManager);
