#pragma once

#include "attr/Attribute.h"
#include "db/ValueTable.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "game/Entity.h"
#include "game/Manager.h"
#include "game/Property.h"

#include <cstdint>

// Turns data into objects: it reads "system:blueprints.xml" once, when it is
// made, and from then on builds every entity (its category's entity class
// with the blueprint's properties, in blueprint order), creates properties by
// class name, lets the blueprint properties declare their attribute columns
// and creates the managers a feature unit's blueprint lists. No entity it
// builds is attached: the caller does that. A thread-local singleton of the
// main thread.
//
// Classes named by data are checked against the registry before they are
// made: a property must be a Game::Property and a manager a Game::Manager,
// or the process ends naming the class and the file.
class FactoryManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(FactoryManager);
    CORVANE_DECLARE_SINGLETON(FactoryManager)

public:
    class BlueprintEntry {
    public:
        // Class name of the property or manager.
        Util::String type;
        // Selects the entry when an entity is made with remote-only set.
        bool createRemote = false;
    };

    class Blueprint {
    public:
        // The category (entity blueprint) or feature unit class name.
        Util::String type;
        Util::String cppClass;
        Util::Array<BlueprintEntry> entries;
    };

    // Reads the blueprints; a missing file leaves the list empty, silently.
    FactoryManager();

    // Only "Entity" is an entity class.
    virtual Ptr<Game::Entity> CreateEntity(const Util::String& className);
    // The entity of an existing row, not yet activated.
    virtual Ptr<Game::Entity> CreateEntityByCategory(const Util::String& category, const Ptr<Db::ValueTable>& valueTable,
                                                     int32_t row, bool remoteOnly);
    // A new row from the attributes, with a new Guid and the current level.
    virtual Ptr<Game::Entity> CreateEntityByAttrs(const Util::String& category,
                                                  const Util::Array<Attr::Attribute>& attrs, bool remoteOnly);
    // A new row from a template, with a new Guid and the current level.
    virtual Ptr<Game::Entity> CreateEntityByTemplate(const Util::String& category, const Util::String& templateId,
                                                     bool remoteOnly);
    virtual Ptr<Game::Entity> CreateEntityByTemplateInCategory(const Util::String& templateCategory,
                                                               const Util::String& templateId,
                                                               const Util::String& instanceCategory);
    // A copy of the entity's row with a new Guid; the level is copied.
    virtual Ptr<Game::Entity> CreateEntityByCopy(const Ptr<Game::Entity>& entity);
    virtual Ptr<Game::Entity> CreateEntityByCopyInCategory(const Ptr<Game::Entity>& entity, const Util::String& category,
                                                           bool createMissingColumns);
    // The first row with the value, loaded or in the database; none is fatal.
    virtual Ptr<Game::Entity> CreateEntityByKeyAttr(const Attr::Attribute& attr);
    virtual Ptr<Game::Entity> CreateEntityByGuid(const Util::Guid& guid);
    // An unregistered class is the factory's fatal error; a class that is no
    // property is fatal too.
    virtual Ptr<Game::Property> CreateProperty(const Util::String& className);
    // Per blueprint category, its registered properties declare their columns.
    virtual void SetupCategoryAttrs();
    // The managers of a feature unit's blueprint, in blueprint order; empty
    // for a type without blueprint.
    virtual Util::Array<Ptr<Game::Manager>> CreateManagers(const Util::String& featureUnitType);

    const Util::Array<Blueprint>& GetBlueprints() const { return _blueprints; }
    // The first blueprint of the type, or -1.
    int FindBlueprint(const Util::String& type) const;

protected:
    ~FactoryManager() override;

private:
    void ParseBlueprints();
    // Origin names the file the class name came from, or is null.
    Ptr<Game::Property> CreatePropertyOf(const Util::String& className, const char* origin);
    // The entity for an entry made by the category manager; fatal for an
    // empty entry, which names no row.
    Ptr<Game::Entity> CreateEntityForEntry(const CategoryManager::Entry& entry, bool remoteOnly, const char* caller);
    // A new Guid and, when setLevel, the current level in the entity's row.
    void StampNewInstance(const Ptr<Game::Entity>& entity, bool setLevel);

    Util::Array<Blueprint> _blueprints;
};

CORVANE_REGISTER_CLASS(FactoryManager);
