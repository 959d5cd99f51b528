#pragma once

#include "db/Dataset.h"
#include "db/ValueTable.h"
#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/FactoryManager.h"
#include "game/GameAttributes.h"

namespace MiniGamesTest {

// An "Item" entity on a fresh row of the category's table, with its own name
// and Guid, for games that find their entities by fixed names; not attached.
inline Ptr<Game::Entity> MakeNamedItem(CategoryManager& categories, FactoryManager& factory, const char* name,
                                       const Util::Guid& guid) {
    const Ptr<Db::ValueTable> table = categories.GetCategory("Item").instanceDataset->GetValueTable();
    const int row = table->AddRow();
    const Ptr<Game::Entity> entity = factory.CreateEntityByCategory("Item", table, row, false);
    entity->SetString(Attr::Name, name);
    entity->SetGuid(Attr::Guid, guid);
    entity->SetBool(Attr::W2DVisible, true);
    return entity;
}

} // namespace MiniGamesTest
