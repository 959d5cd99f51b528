#pragma once

#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/GameWorld.h"
#include "script/Condition.h"

#include <gtest/gtest.h>

#include <string>

namespace ScriptWorld {

// The game world of the game tests on "hall", with entities made on new
// instance rows (a fresh Guid, W2DEnabled, HotSpotFeeded) so that conditions
// and actions find them by Guid as in a level.
class ConditionWorld : public GameTest::GameWorld {
protected:
    ConditionWorld() { Build(); }

    // An entity of the category ("Item" or "HotSpot"), active unless asked not to be.
    Ptr<Game::Entity> Make(const char* category = "Item", bool enabled = true, bool attach = true) {
        Util::Guid guid;
        guid.Generate();
        const CategoryManager::Entry entry = _categoryManager->CreateInstanceFromAttrs(
            category, {Attr::Attribute(Attr::Guid, guid), Attr::Attribute(Attr::W2DEnabled, enabled),
                       Attr::Attribute(Attr::HotSpotFeeded, false)});
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetCategory(category);
        entity->SetValueTable(entry.valueTable);
        entity->SetRow(entry.row);
        _categoryManager->SetInstanceEntity(entry, entity.Get());
        if (attach) {
            _entityManager->AttachEntity(entity);
        } else {
            _made.push_back(entity);
        }
        return entity;
    }
    static std::string GuidOf(const Ptr<Game::Entity>& entity) {
        return entity->GetGuid(Attr::Guid).AsString().AsCharPtr();
    }
    // The condition a statement makes, activated.
    static Ptr<Conditions::Condition> Active(const std::string& statement) {
        Ptr<Conditions::Condition> condition = Conditions::CreateCondition(statement.c_str());
        condition->Activate();
        return condition;
    }
};

} // namespace ScriptWorld
