/*
 * Reads the blueprint list once and builds entities and managers from it. Calls that make a new
 * entity share one path: the category manager makes or copies a row and returns an entry,
 * CreateEntityForEntry refuses an empty one, CreateEntityByCategory builds the entity around the
 * table and row, and StampNewInstance then writes its identity. The lookup by key attribute takes
 * an existing row and stamps nothing. The code counts on Core::Error not returning, so nothing
 * after a failed check handles the failure.
 */
#include "game/FactoryManager.h"

#include "foundation/core/Debug.h"
#include "foundation/core/Factory.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/CategoryManager.h"
#include "game/GameAttributes.h"
#include "io/IoServer.h"
#include "io/XmlReader.h"

CORVANE_IMPLEMENT_CLASS(FactoryManager, "MFAM", Game::Manager);

namespace {

const char* const kFactoryManagerBlueprintsUri = "system:blueprints.xml";

// Ends the process unless the registered class derives from the base: a class
// used through the wrong type would corrupt memory. The factory reports an
// unknown class itself.
void FactoryManagerCheckKind(const Util::String& className, const Core::Rtti& base, const char* caller,
                             const char* kind, const char* origin) {
    const Core::Rtti* rtti = Core::Factory::Instance()->GetClassRtti(className);
    // An unregistered name passes here and is left to the callers: CreatePropertyOf runs into the
    // factory's own error, and CreateManagers has tested ClassExists before.
    if (rtti == nullptr || rtti->IsDerivedFrom(base)) {
        return;
    }
    if (origin != nullptr) {
        Core::Error("FactoryManager::%s(): '%s' is not a %s class!\nFile: '%s'", caller, className.AsCharPtr(), kind,
                    origin);
    }
    Core::Error("FactoryManager::%s(): '%s' is not a %s class!", caller, className.AsCharPtr(), kind);
}

} // namespace

// The list is filled here and nowhere else, so the IO server must exist before this object does;
// without it the list stays empty and every later creation by category ends in a fatal error.
FactoryManager::FactoryManager() {
    CORVANE_CONSTRUCT_SINGLETON;
    ParseBlueprints();
}

FactoryManager::~FactoryManager() {
    _blueprints.Clear();
    CORVANE_DESTRUCT_SINGLETON;
}

// Walks the XML with one reader whose cursor moves between the blueprint level and its children,
// so the inner loop has to leave it on the blueprint element again before the outer loop asks for
// the next sibling.
void FactoryManager::ParseBlueprints() {
    const IO::URI uri(kFactoryManagerBlueprintsUri);
    IO::IoServer* ioServer = IO::IoServer::Instance();
    if (ioServer == nullptr || !ioServer->FileExists(uri)) {
        return;
    }
    Ptr<IO::XmlReader> reader = IO::XmlReader::Create();
    reader->SetStream(ioServer->CreateStream(uri));
    if (!reader->Open()) {
        Core::Error("Managers::FactoryManager::ParseBluePrints(): could not open '%s'!", kFactoryManagerBlueprintsUri);
    }
    if (reader->GetCurrentNodeName() != "BluePrints") {
        Core::Error("FactoryManager::ParseBluePrints(): not a valid blueprints file!");
    }
    if (reader->SetToFirstChild()) {
        do {
            const Util::String name = reader->GetCurrentNodeName();
            // The element name decides which children count: an Entity lists Property elements and
            // a FeatureUnit lists Manager elements. Both kinds land in the same list.
            const char* entryName = name == "Entity" ? "Property" : name == "FeatureUnit" ? "Manager" : nullptr;
            if (entryName == nullptr) {
                // In a do-while loop, continue jumps to the condition, so the reader still
                // advances to the next sibling and an unknown element is skipped instead of being
                // read again.
                continue;
            }
            Blueprint blueprint;
            blueprint.type = reader->GetString("type");
            blueprint.cppClass = reader->GetString("cppclass");
            if (reader->SetToFirstChild(entryName)) {
                do {
                    BlueprintEntry entry;
                    entry.type = reader->GetString("type");
                    if (reader->HasAttr("createRemote")) {
                        entry.createRemote = reader->GetBool("createRemote");
                    }
                    blueprint.entries.Append(entry);
                } while (reader->SetToNextChild(entryName));  // ends back on the blueprint
            }
            // Appended even without entries: such a category gives an entity without properties,
            // such a feature unit no managers.
            _blueprints.Append(blueprint);
        } while (reader->SetToNextChild());
    }
    reader->Close();
}

// A linear search in file order. Entity and feature unit blueprints share the list and duplicates
// are not refused when parsing, so of two blueprints with the same type the later one is never
// found.
int FactoryManager::FindBlueprint(const Util::String& type) const {
    for (int i = 0; i < _blueprints.Size(); i++) {
        if (_blueprints[i].type == type) {
            return i;
        }
    }
    return -1;
}

Ptr<Game::Entity> FactoryManager::CreateEntity(const Util::String& className) {
    if (className != "Entity") {
        Core::Error("Managers::FactoryManager::CreateEntity(): unknown entity class name '%s'!", className.AsCharPtr());
    }
    return Game::Entity::Create();
}

Ptr<Game::Entity> FactoryManager::CreateEntityByCategory(const Util::String& category,
                                                         const Ptr<Db::ValueTable>& valueTable, int32_t row,
                                                         bool remoteOnly) {
    const int index = FindBlueprint(category);
    if (index < 0) {
        Core::Error("Managers::FactoryManager::CreateEntityByCategory(%s): category not found in blueprints.xml!",
                    category.AsCharPtr());
    }
    const Blueprint& blueprint = _blueprints[index];
    Ptr<Game::Entity> entity = CreateEntity(blueprint.cppClass);
    entity->SetValueTable(valueTable);
    entity->SetRow(row);
    entity->SetCategory(category);
    // With entries A (createRemote true) and B (no such attribute), remoteOnly true attaches A
    // alone; false attaches A and then B.
    for (const BlueprintEntry& entry : blueprint.entries) {
        if (remoteOnly && !entry.createRemote) {
            continue;
        }
        entity->AttachProperty(CreatePropertyOf(entry.type, kFactoryManagerBlueprintsUri));
    }
    return entity;
}

Ptr<Game::Entity> FactoryManager::CreateEntityForEntry(const CategoryManager::Entry& entry, bool remoteOnly,
                                                       const char* caller) {
    if (!entry.IsValid()) {
        Core::Error("FactoryManager::%s(): no instance row made for category '%s'!", caller,
                    entry.category.AsCharPtr());
    }
    return CreateEntityByCategory(entry.category, entry.valueTable, entry.row, remoteOnly);
}

// Needs the entity to have its table and row already, since both values are written through it. A
// copied row may still carry the source's Guid, and without a new one CreateEntityByGuid could not
// tell the two rows apart.
void FactoryManager::StampNewInstance(const Ptr<Game::Entity>& entity, bool setLevel) {
    Util::Guid guid;
    guid.Generate();
    entity->SetGuid(Attr::Guid, guid);
    if (setLevel) {
        entity->SetString(Attr::Level, BaseGameFeatureUnit::GetCurrentLevel());
    }
}

Ptr<Game::Entity> FactoryManager::CreateEntityByAttrs(const Util::String& category,
                                                      const Util::Array<Attr::Attribute>& attrs, bool remoteOnly) {
    // Tested before the row is made, so an unknown category fails without a new row having been
    // created for it.
    if (FindBlueprint(category) < 0) {
        Core::Error("Managers::FactoryManager::CreateEntityByAttrs(%s): category not found in blueprints.xml!",
                    category.AsCharPtr());
    }
    const CategoryManager::Entry entry = CategoryManager::Instance()->CreateInstanceFromAttrs(category, attrs);
    Ptr<Game::Entity> entity = CreateEntityForEntry(entry, remoteOnly, "CreateEntityByAttrs");
    StampNewInstance(entity, true);
    return entity;
}

Ptr<Game::Entity> FactoryManager::CreateEntityByTemplate(const Util::String& category, const Util::String& templateId,
                                                         bool remoteOnly) {
    if (FindBlueprint(category) < 0) {
        Core::Error("Managers::FactoryManager::CreateEntityByCategory(%s): category not found in blueprints.xml!",
                    category.AsCharPtr());
    }
    const CategoryManager::Entry entry = CategoryManager::Instance()->CreateInstance(category, templateId);
    Ptr<Game::Entity> entity = CreateEntityForEntry(entry, remoteOnly, "CreateEntityByTemplate");
    StampNewInstance(entity, true);
    return entity;
}

Ptr<Game::Entity> FactoryManager::CreateEntityByTemplateInCategory(const Util::String& templateCategory,
                                                                   const Util::String& templateId,
                                                                   const Util::String& instanceCategory) {
    // The blueprint is looked up only after the row exists, by CreateEntityByCategory, under the
    // category that the new entry carries.
    const CategoryManager::Entry entry =
        CategoryManager::Instance()->CreateInstance(templateCategory, templateId, instanceCategory);
    Ptr<Game::Entity> entity = CreateEntityForEntry(entry, false, "CreateEntityByTemplateInCategory");
    StampNewInstance(entity, true);
    return entity;
}

Ptr<Game::Entity> FactoryManager::CreateEntityByCopy(const Ptr<Game::Entity>& entity) {
    const CategoryManager::Entry entry = CategoryManager::Instance()->CreateInstanceFromInstance(entity->GetEntry());
    Ptr<Game::Entity> copy = CreateEntityForEntry(entry, false, "CreateEntityByCopy");
    // False, because the level comes along with the copied row and the current level must not
    // replace it.
    StampNewInstance(copy, false);
    return copy;
}

Ptr<Game::Entity> FactoryManager::CreateEntityByCopyInCategory(const Ptr<Game::Entity>& entity,
                                                               const Util::String& category,
                                                               bool createMissingColumns) {
    const CategoryManager::Entry entry =
        CategoryManager::Instance()->CopyInstanceToCategory(entity->GetEntry(), category, createMissingColumns);
    Ptr<Game::Entity> copy = CreateEntityForEntry(entry, false, "CreateEntityByCopyInCategory");
    StampNewInstance(copy, false);
    return copy;
}

Ptr<Game::Entity> FactoryManager::CreateEntityByKeyAttr(const Attr::Attribute& attr) {
    // No row is made: the entity takes over the one found, and its Guid and level stay as they
    // are. The first of several matches wins.
    const Util::Array<CategoryManager::Entry> entries = CategoryManager::Instance()->FindInstancesByAttr(attr, false, true);
    if (entries.IsEmpty()) {
        Core::Error("FactoryManager::CreateEntityByKeyAttr(): failed to create entity by attr(%s,%s)",
                    attr.GetAttrId().GetName().AsCharPtr(), attr.ValueAsString().AsCharPtr());
    }
    const CategoryManager::Entry& entry = entries.Front();
    return CreateEntityByCategory(entry.category, entry.valueTable, entry.row, false);
}

Ptr<Game::Entity> FactoryManager::CreateEntityByGuid(const Util::Guid& guid) {
    return CreateEntityByKeyAttr(Attr::Attribute(Attr::Guid, guid));
}

Ptr<Game::Property> FactoryManager::CreateProperty(const Util::String& className) {
    return CreatePropertyOf(className, nullptr);
}

Ptr<Game::Property> FactoryManager::CreatePropertyOf(const Util::String& className, const char* origin) {
    // The static_cast below tests nothing at run time, so the check has to come first.
    FactoryManagerCheckKind(className, Game::Property::RTTI, "CreateProperty", "property", origin);
    return static_cast<Game::Property*>(Core::Factory::Instance()->Create(className));
}

void FactoryManager::SetupCategoryAttrs() {
    CategoryManager* categoryManager = CategoryManager::Instance();
    Core::Factory* factory = Core::Factory::Instance();
    for (const Blueprint& blueprint : _blueprints) {
        if (categoryManager == nullptr || !categoryManager->HasCategory(blueprint.type)) {
            Core::Printf("Obsolete Category '%s' in blueprints.xml\n", blueprint.type.AsCharPtr());
            continue;
        }
        categoryManager->BeginAddAttrs(blueprint.type);
        for (const BlueprintEntry& entry : blueprint.entries) {
            // An unregistered property class is passed over here, but it is fatal once an entity
            // that includes it is created.
            if (factory->ClassExists(entry.type)) {
                // A throwaway object, attached to no entity: it exists so that its class can
                // declare attributes for the category opened by BeginAddAttrs, and it is released
                // at the end of the iteration.
                Ptr<Game::Property> property = CreatePropertyOf(entry.type, kFactoryManagerBlueprintsUri);
                property->SetupDefaultAttributes();
            }
        }
        categoryManager->EndAddAttrs();
    }
}

Util::Array<Ptr<Game::Manager>> FactoryManager::CreateManagers(const Util::String& featureUnitType) {
    Core::Printf("Create manager: %s\n", featureUnitType.AsCharPtr());
    Util::Array<Ptr<Game::Manager>> managers;
    const int index = FindBlueprint(featureUnitType);
    if (index < 0) {
        return managers;
    }
    Core::Factory* factory = Core::Factory::Instance();
    for (const BlueprintEntry& entry : _blueprints[index].entries) {
        // Has to precede the kind check, which lets unknown names through.
        if (!factory->ClassExists(entry.type)) {
            Core::Error("Class: %s not exist!", entry.type.AsCharPtr());
        }
        FactoryManagerCheckKind(entry.type, Game::Manager::RTTI, "CreateManagers", "manager",
                                kFactoryManagerBlueprintsUri);
        // The managers come back without having been activated; FeatureUnit::AttachManager calls
        // OnActivate.
        managers.Append(static_cast<Game::Manager*>(factory->Create(entry.type)));
    }
    return managers;
}
