#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "foundation/util/CommandLineArgs.h"
#include "game/Manager.h"

// Groups the managers of one area of the game and passes every lifecycle and
// frame call of the game server on to them in attach order. A derived unit
// that overrides a hook calls the base version to keep the forwarding.
class FeatureUnit : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(FeatureUnit);

public:
    FeatureUnit();

    virtual void OnActivate();
    // Deactivates and removes the managers from the front, then clears the
    // command-line arguments and the active flag.
    virtual void OnDeactivate();
    virtual void OnLoad();
    virtual void OnStart();
    virtual void OnSave();
    virtual void OnBeginFrame();
    virtual void OnFrame();
    virtual void OnEndFrame();
    virtual void OnRenderDebug();
    // Activates the manager before appending it; no duplicate test, so a
    // manager attached twice receives every call twice.
    virtual void AttachManager(const Ptr<Game::Manager>& manager);
    // A manager that is not attached is ignored.
    virtual void RemoveManager(const Ptr<Game::Manager>& manager);

    bool IsActive() const { return _isActive; }
    const Util::Array<Ptr<Game::Manager>>& GetManagers() const { return _managers; }
    void SetCmdLineArgs(const Util::CommandLineArgs& args) { _args = args; }
    const Util::CommandLineArgs& GetCmdLineArgs() const { return _args; }

protected:
    ~FeatureUnit() override;

private:
    // Each pass takes the count once; nothing removes a manager during one.
    template <void (Game::Manager::*HOOK)()>
    void ForEachManager() {
        const int count = _managers.Size();
        for (int i = 0; i < count; i++) {
            (_managers[i].Get()->*HOOK)();
        }
    }

    Util::Array<Ptr<Game::Manager>> _managers;
    bool _isActive = false;
    Util::CommandLineArgs _args;
};

CORVANE_REGISTER_CLASS(FeatureUnit);
