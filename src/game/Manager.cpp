#include "game/Manager.h"

#include "db/Database.h"
#include "db/DbServer.h"

namespace Game {

// The registry sees a port: the dispatcher is how it routes, not what it is.
CORVANE_IMPLEMENT_CLASS(Game::Manager, "GAMA", Messaging::Port);

Manager::Manager() = default;

Manager::~Manager() = default;

void Manager::OnActivate() {
    _isActive = true;
}

void Manager::OnDeactivate() {
    _isActive = false;
}

Ptr<Db::Database> Manager::GetGameDatabase() {
    return Db::DbServer::HasInstance() ? Db::DbServer::Instance()->GetGameDatabase() : Ptr<Db::Database>();
}

Ptr<Db::Database> Manager::GetStaticDatabase() {
    return Db::DbServer::HasInstance() ? Db::DbServer::Instance()->GetStaticDatabase() : Ptr<Db::Database>();
}

} // namespace Game
