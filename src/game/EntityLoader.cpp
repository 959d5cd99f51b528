/*
 * Walks the category manager's instance tables and turns the rows that pass the layer test into
 * entities. Load uses the category, factory and entity managers without a null check, so all three
 * must exist before it is called.
 */
#include "game/EntityLoader.h"

#include "game/CategoryManager.h"
#include "game/EntityManager.h"
#include "game/FactoryManager.h"

CORVANE_IMPLEMENT_CLASS(EntityLoader, "LOEL", Core::RefCounted);

EntityLoader::EntityLoader() = default;

EntityLoader::~EntityLoader() = default;

bool EntityLoader::Load(const Util::Array<Util::String>& activeLayers) {
    CategoryManager* categories = CategoryManager::Instance();
    FactoryManager* factory = FactoryManager::Instance();
    EntityManager* entities = EntityManager::Instance();
    for (int i = 0; i < categories->GetNumCategories(); i++) {
        const CategoryManager::Category& category = categories->GetCategoryByIndex(i);
        // The dataset test comes first because the table is fetched through it just below.
        if (!category.instanceDataset.IsValid() || category.name == "Tree" || category.name == "_Environment") {
            continue;
        }
        const Ptr<Db::ValueTable> table = category.instanceDataset->GetValueTable();
        // Rows that activation appends are not this level's load.
        const int numRows = table->GetNumRows();
        for (int row = 0; row < numRows; row++) {
            if (!IsInActiveLayers(table, row, activeLayers)) {
                continue;
            }
            Ptr<Game::Entity> entity = factory->CreateEntityByCategory(category.name, table, row, false);
            // Attaching activates the entity at once, so its activation has finished before the
            // next row's entity is created.
            entities->AttachEntity(entity);
        }
    }
    return true;
}
