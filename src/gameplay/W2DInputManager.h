#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "game/Entity.h"
#include "game/Manager.h"

// Turns the mouse into input messages for 2D game entities. This adapter
// holds the manager's state and its operations that others call (input on
// and off, clicks, the last-press-missed state); the per-frame picking comes
// with the click masks and the cursor manager. The main thread's singleton.
class W2DInputManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(W2DInputManager);
    CORVANE_DECLARE_SINGLETON(W2DInputManager)

public:
    W2DInputManager();

    // Forgets the hovered, pressed and dragged entities without messages.
    void OnDeactivate() override;
    void OnSave() override;

    // Turning input off sends MouseOut to the entity under the mouse, which
    // stays the hovered entity.
    void SetInputEnabled(bool enabled);
    bool IsInputBlocked() const { return _inputBlocked; }
    // Clicks the pressed entity: Clicked with its Guid, and a second one to
    // its container when it names an existing one. A "Quad" gets an empty
    // click instead. Nothing without a pressed entity.
    void SendClick();
    // EmptyClick into the manager's own dispatcher.
    void OnEmptyClick();

    void SetPressedEntity(const Ptr<Game::Entity>& entity) { _pressedEntity = entity; }
    const Ptr<Game::Entity>& GetPressedEntity() const { return _pressedEntity; }
    void SetHoverEntity(const Ptr<Game::Entity>& entity) { _hoverEntity = entity; }
    const Ptr<Game::Entity>& GetHoverEntity() const { return _hoverEntity; }
    const Ptr<Game::Entity>& GetDraggedEntity() const { return _draggedEntity; }
    void SetMessageWindowHasMouse(bool has) { _messageWindowHasMouse = has; }
    bool MessageWindowHasMouse() const { return _messageWindowHasMouse; }

    // Entities picking skips; mini-games add to it directly.
    Util::Array<Ptr<Game::Entity>> ignoredEntities;
    // A left press over no entity and no window; SendClick clears it.
    bool lastPressEmpty = false;

protected:
    ~W2DInputManager() override;

private:
    bool _inputBlocked = false;
    bool _messageWindowHasMouse = false;
    Ptr<Game::Entity> _hoverEntity;
    Ptr<Game::Entity> _pressedEntity;
    Ptr<Game::Entity> _draggedEntity;
    float _savedDepth = 10000.0f;
};

CORVANE_REGISTER_CLASS(W2DInputManager);
