#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "game/Entity.h"
#include "game/Manager.h"

namespace Game {
class Entity;
}

// Turns the mouse into input messages for 2D game entities. Once a frame it
// decides whether the world has the mouse at all (focus, pause and load
// screens, blocked input, message and UI windows), picks the entity under the
// mouse by depth, input rectangle and click mask, and turns hover changes and
// left-button releases into mouse-in, mouse-out, click, drag, drop and
// empty-click messages. Clicks act on release. The main thread's singleton.
class W2DInputManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(W2DInputManager);
    CORVANE_DECLARE_SINGLETON(W2DInputManager)

public:
    W2DInputManager();

    // Forgets the hovered, pressed and dragged entities without messages.
    void OnDeactivate() override;
    void OnBeginFrame() override;
    // A running drag ends with StopDrag (nil Guid); the ignored list empties.
    void OnSave() override;

    // Turning input off sends MouseOut to the entity under the mouse, which
    // stays the hovered entity.
    void SetInputEnabled(bool enabled);
    // The scene's own drag holds the input apart from SetInputEnabled: the
    // drag's end must not give the scene back the input a dialog took, nor a
    // dialog's close the input a drag still holds.
    void SetDragHold(bool held);
    bool IsInputBlocked() const { return _inputBlocked || _dragHold; }
    // The entity under the mouse's current position, or null.
    Ptr<Game::Entity> PickAtMouse() const;
    // The enabled (or disabled but visible) entity of the largest depth whose
    // input rectangle and click mask hold the point; among equal depths the
    // later candidate. A rectangle that is not a positive finite size is
    // never picked.
    Ptr<Game::Entity> PickEntities(float x, float y) const;
    // Clicks the pressed entity: Clicked with its Guid, and a second one to
    // its container when it names an existing one. A "Quad" gets an empty
    // click instead. Nothing without a pressed entity.
    void SendClick();
    // EmptyClick into the manager's own dispatcher, then the empty-click
    // sound.
    void OnEmptyClick();
    // Lets a carried item go; a dragged entity gets StopDrag with its Guid,
    // or the nil Guid when clearGuid is set.
    void StopDragging(bool clearGuid);

    void SetPressedEntity(const Ptr<Game::Entity>& entity) { _pressedEntity = entity; }
    const Ptr<Game::Entity>& GetPressedEntity() const { return _pressedEntity; }
    void SetHoverEntity(const Ptr<Game::Entity>& entity) { _hoverEntity = entity; }
    const Ptr<Game::Entity>& GetHoverEntity() const { return _hoverEntity; }
    const Ptr<Game::Entity>& GetDraggedEntity() const { return _draggedEntity; }
    float GetSavedDepth() const { return _savedDepth; }
    // Set by the message windows that take the mouse from the world.
    void SetMessageWindowHasMouse(bool has) { _messageWindowHasMouse = has; }
    bool MessageWindowHasMouse() const { return _messageWindowHasMouse; }

    // Entities picking skips; mini-games add to it directly, each once.
    Util::Array<Ptr<Game::Entity>> ignoredEntities;
    // A left press over no entity and no window; SendClick clears it.
    bool lastPressEmpty = false;

protected:
    ~W2DInputManager() override;

private:
    void RestoreDraggedDepth();
    void PlayEmptyClickEffect();
    void HoverOut();
    void SayMouseOutOnBlock(bool wasBlocked);
    // Cases A and B of the left button.
    void HandlePickedButton(const Ptr<Game::Entity>& picked, bool wentDown, bool wentUp);
    void HandleEmptyButton(bool windowUnderMouse, bool wentDown, bool wentUp);

    bool _inputBlocked = false;
    bool _dragHold = false;
    bool _messageWindowHasMouse = false;
    Ptr<Game::Entity> _hoverEntity;
    Ptr<Game::Entity> _pressedEntity;
    Ptr<Game::Entity> _draggedEntity;
    float _savedDepth = 10000.0f;
};

CORVANE_REGISTER_CLASS(W2DInputManager);
