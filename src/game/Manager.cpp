#include "game/Manager.h"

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

} // namespace Game
