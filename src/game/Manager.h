#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/messaging/Dispatcher.h"

namespace Db {
class Database;
} // namespace Db

namespace Game {

// A long-lived service of the game layer. It is a dispatcher, so messages can
// be sent to it and routed to the ports attached to it. Its feature unit
// calls the hooks below; every hook does nothing in the base.
class Manager : public Messaging::Dispatcher {
    CORVANE_DECLARE_CLASS(Game::Manager);

public:
    Manager();

    virtual void OnActivate();
    virtual void OnDeactivate();
    virtual void OnBeginFrame() {}
    virtual void OnFrame() {}
    virtual void OnEndFrame() {}
    virtual void OnLoad() {}
    virtual void OnSave() {}
    virtual void OnStart() {}
    virtual void OnRenderDebug() {}
    // Drops level and game state when the game state is left.
    virtual void OnReset() {}

    bool IsActive() const { return _isActive; }

    // The database server's databases; null without a server or database.
    static Ptr<Db::Database> GetGameDatabase();
    static Ptr<Db::Database> GetStaticDatabase();

protected:
    ~Manager() override;

private:
    bool _isActive = false;
};

} // namespace Game

CORVANE_REGISTER_CLASS(Game::Manager);
