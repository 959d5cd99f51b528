/*
 * Looks up the entity by the Guid kept in the base and has the entity manager delete it.
 */
#include "script/DeleteEntity.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::DeleteEntity, "ADEN", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::DeleteEntity);

DeleteEntity::DeleteEntity() = default;

DeleteEntity::~DeleteEntity() = default;

bool DeleteEntity::Update() {
    if (!EntityManager::HasInstance()) {
        return false;
    }
    const Ptr<Game::Entity> entity =
        EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, _entityGuid), false);
    // The lookup passes false for failing, so a Guid that matches nothing ends quietly here; an
    // inactive entity is left alone.
    if (entity.IsValid() && entity->IsActive()) {
        EntityManager::Instance()->DeleteEntity(entity);
    }
    return false;
}

} // namespace Actions
