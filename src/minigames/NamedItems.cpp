/*
 * Resolves Guids to live entities one look-up at a time, keeping their order and any repeats, and
 * drops those without a `Name` so that callers can read it unchecked.
 */
#include "minigames/NamedItems.h"

#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"

Util::Array<Ptr<Game::Entity>> NamedItems::Collect(const Util::Array<Util::Guid>& items) {
    Util::Array<Ptr<Game::Entity>> entities;
    if (!EntityManager::HasInstance()) {
        return entities;
    }
    for (const Util::Guid& guid : items) {
        const Ptr<Game::Entity> entity =
            EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, guid), false);
        if (entity.IsValid() && entity->HasAttr(Attr::Name)) {
            entities.Append(entity);
        }
    }
    return entities;
}
