#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "game/FeatureUnit.h"

namespace Game {

// The frame driver of the game layer: it holds the feature units in attach
// order and turns each frame, world load and save into calls on every unit.
// It also carries the quit flag that ends the application's state loop. A
// thread-local singleton of the main thread.
class GameServer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Game::GameServer);
    CORVANE_DECLARE_SINGLETON(GameServer)

public:
    GameServer();

    // Always true.
    virtual bool Open();
    // Deactivates and removes the units still attached, from the front.
    virtual void Close();
    // Every unit's OnStart, then the started flag; always true.
    virtual bool Start();
    // Clears the started flag only.
    virtual void Stop();
    // Three passes over the units: begin-frame, frame, end-frame. The count is
    // taken once, so a unit attached during a frame waits for the next one.
    virtual void OnFrame();
    virtual void OnLoad();
    virtual void OnSave();

    // Activates the unit, then appends it.
    void AttachGameFeature(const Ptr<FeatureUnit>& unit);
    // The unit must be attached; the others keep their order.
    void RemoveGameFeature(const Ptr<FeatureUnit>& unit);
    bool IsFeatureAttached(const Util::String& className) const;
    const Util::Array<Ptr<FeatureUnit>>& GetGameFeatures() const { return _units; }

    bool IsOpen() const { return _isOpen; }
    bool IsStarted() const { return _isStarted; }
    // A request to end the game; once set it stays set.
    void SetQuitRequested() { _quitRequested = true; }
    bool IsQuitRequested() const { return _quitRequested; }

protected:
    ~GameServer() override;

private:
    bool _isOpen = false;
    bool _isStarted = false;
    bool _quitRequested = false;
    Util::Array<Ptr<FeatureUnit>> _units;
};

} // namespace Game

CORVANE_REGISTER_CLASS(Game::GameServer);
