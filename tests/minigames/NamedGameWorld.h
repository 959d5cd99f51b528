#pragma once

#include "db/Dataset.h"
#include "db/ValueTable.h"
#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/FactoryManager.h"
#include "game/GameAttributes.h"
#include "minigames/MiniGameWorld.h"
#include "support/NumberedGuids.h"

#include <algorithm>
#include <string>
#include <vector>

namespace MiniGamesTest {

// The game world for games that find their entities by fixed names, with the
// game's row numbered 1.
class NamedGameWorld : public MiniGameWorld {
protected:
    // An "Item" entity on a fresh row of its own (the world's rows are shared
    // by every entity made from them), visible, with the cells `setup`
    // writes; attached and watched under its name.
    template <class SETUP>
    Ptr<Game::Entity> AttachNamed(const std::string& name, int guid, SETUP setup) {
        const Ptr<Db::ValueTable> table = _categoryManager->GetCategory("Item").instanceDataset->GetValueTable();
        const Ptr<Game::Entity> entity = _factoryManager->CreateEntityByCategory("Item", table, table->AddRow(), false);
        _made.push_back(entity);
        entity->SetString(Attr::Name, name.c_str());
        entity->SetGuid(Attr::Guid, TestSupport::NumberedGuid(guid));
        entity->SetBool(Attr::W2DVisible, true);
        setup(*entity);
        Watch(entity, name);
        _entityManager->AttachEntity(entity);
        return entity;
    }
    Ptr<Game::Entity> AttachNamed(const std::string& name, int guid) {
        return AttachNamed(name, guid, [](Game::Entity&) {});
    }
    // How often the manager announced a finished game.
    size_t Finished() const {
        return static_cast<size_t>(std::count(_announced->received.begin(), _announced->received.end(),
                                              std::string("W2DGameFeature::MiniGameFinished")));
    }
    // The stored "GameStatus" of the game's row.
    std::string StoredStatus() {
        const std::vector<std::string> rows =
            Stored("SELECT GameStatus FROM _Instance_MiniGame WHERE Guid = " + TestSupport::NumberedGuidSql(1));
        return rows.empty() ? "" : rows[0];
    }
};

} // namespace MiniGamesTest
