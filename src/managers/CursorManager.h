#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/String.h"
#include "game/Manager.h"

#include <cstdint>

// Owns the game's mouse cursor. For now it keeps what the scripts ask for
// (W2DGameFeature::SetCursor); choosing and drawing the cursor element is
// built on this state.
class CursorManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(CursorManager);
    CORVANE_DECLARE_SINGLETON(CursorManager)

public:
    CursorManager();

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnReset() override;

    const Util::String& GetCursorName() const { return _cursorName; }
    int32_t GetOffsetX() const { return _offsetX; }
    int32_t GetOffsetY() const { return _offsetY; }
    bool IsCursorVisible() const { return _visible; }
    // A cursor other than "default" was chosen by script.
    bool IsScriptCursor() const { return _scriptCursor; }
    // How many SetCursor messages arrived.
    int GetNumSetCursor() const { return _numSetCursor; }
    // Set while the scene does not have the mouse (a UI window or a blocked
    // input has it); the 2D input manager keeps it.
    void SetSceneWithoutMouse(bool without) { _sceneWithoutMouse = without; }
    bool IsSceneWithoutMouse() const { return _sceneWithoutMouse; }
    // Set by the interface manager while the escape screen is up: the cursor
    // is then the default one, whatever lies under the mouse.
    void SetEscapeMenu(bool on) { _escapeMenu = on; }
    bool IsEscapeMenu() const { return _escapeMenu; }

protected:
    ~CursorManager() override;

private:
    Util::String _cursorName{"default"};
    bool _escapeMenu = false;
    int32_t _offsetX = 0;
    int32_t _offsetY = 0;
    bool _visible = true;
    bool _scriptCursor = false;
    bool _sceneWithoutMouse = false;
    int _numSetCursor = 0;
};

CORVANE_REGISTER_CLASS(CursorManager);
