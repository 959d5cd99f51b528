/*
 * Resolves a Guid to an entity and ties a port to that entity's dispatcher. Read comes first, as
 * the other calls fail without a valid Guid. TryAttach can be repeated until the entity exists,
 * and Detach needs the same port.
 */
#include "gameplay/EntityLink.h"

#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"

namespace W2DGameFeature {

void EntityLink::Read(const Game::Entity& entity) {
    if (entity.HasAttr(Attr::Link)) {
        _guid = entity.GetGuid(Attr::Link);
        _hasLink = _guid.IsValid();
    }
}

bool EntityLink::TryAttach(Messaging::Port* port, bool& away) {
    // Once attached, further calls return false, so the caller sees true once per attachment; away
    // stays untouched on false.
    if (!_hasLink || _attached) {
        return false;
    }
    const Ptr<Game::Entity> linked = PropertyCalls::FindEntity(_guid);
    if (!linked.IsValid()) {
        return false;
    }
    _dispatcher = linked->GetDispatcher();
    _dispatcher->AttachPort(port);
    _attached = true;
    away = !PropertyCalls::IsAtStartPosition(linked);
    return true;
}

void EntityLink::Detach(Messaging::Port* port) {
    if (_dispatcher.IsValid()) {
        _dispatcher->RemovePort(port);
        _dispatcher = nullptr;
    }
    // The Guid stays, so a later TryAttach can attach again.
    _attached = false;
}

bool EntityLink::IsLinked(const Util::Guid& guid, bool& away) const {
    if (!_hasLink || guid != _guid) {
        return false;
    }
    const Ptr<Game::Entity> linked = PropertyCalls::FindEntity(_guid);
    if (!linked.IsValid()) {
        return false;
    }
    away = !PropertyCalls::IsAtStartPosition(linked);
    return true;
}

} // namespace W2DGameFeature
