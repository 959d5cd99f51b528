/*
 * Owns the entities and drives their properties through each frame. AttachEntity activates an
 * entity at once and queues it; a later OnBeginFrame reports that it gained activity and has
 * JoinFrame copy its registered properties into one list per pass, which OnBeginFrame and
 * OnEndFrame then run. Removal deactivates immediately but leaves gaps in the lists, and Compact
 * closes them at the end of the frame. Delayed jobs wait for the start or end of a frame, or for
 * OnStart. Searches by attribute or category go through table rows to the entity pointer stored
 * with each row.
 */
#include "game/EntityManager.h"

#include "foundation/core/Debug.h"
#include "game/CategoryManager.h"
#include "game/GameServer.h"
#include "graphics/input/InputServer.h"

CORVANE_IMPLEMENT_CLASS(EntityManager, "MENT", Game::Manager);

namespace {

// Without an input server (tests, tools) the window counts as focused.
bool EntityManagerWindowHasFocus() {
    Input::InputServer* inputServer = Input::InputServer::Instance();
    // A server without a default mouse also counts as focused; the test keeps the return below
    // from calling through a null pointer.
    if (inputServer == nullptr || !inputServer->GetDefaultMouse().IsValid()) {
        return true;
    }
    return !inputServer->GetDefaultMouse()->IsFocusLost();
}

// Removes the entity's slot from a list without shifting the others.
void EntityManagerNullSlot(Util::Array<Ptr<Game::Entity>>& list, const Game::Entity* entity) {
    // Loops over the entity list run callbacks that may remove entities. If B goes from A, B, C
    // while the loop stands on it, the list becomes A, null, C and C comes next; had C moved into
    // B's place, the loop would have stepped over it.
    for (int i = 0; i < list.Size(); i++) {
        if (list[i].Get() == entity) {
            list[i] = nullptr;
            return;
        }
    }
}

// Keeps the order of the slots of live entities: set and, where asked,
// active. One pass, no shifting per slot.
template <class SLOT>
void EntityManagerDropNullSlots(Util::Array<SLOT>& list, bool dropInactive = false) {
    // For A, null, C, D the count of kept slots ends at 3: C moves to slot 1, D to slot 2, and the
    // leftover slot 3 is cut off.
    int kept = 0;
    for (int i = 0; i < list.Size(); i++) {
        if (list[i] != nullptr && (!dropInactive || list[i]->IsActive())) {
            if (kept != i) {
                list[kept] = std::move(list[i]);
            }
            kept++;
        }
    }
    // Erasing from the end shifts nothing.
    while (list.Size() > kept) {
        list.EraseIndex(list.Size() - 1);
    }
}

// Keeps, in order, the properties whose entity is still there and active.
void EntityManagerDropDetachedProperties(Util::Array<Ptr<Game::Property>>& list) {
    int kept = 0;
    for (int i = 0; i < list.Size(); i++) {
        // The entity pointer is null once Entity::RemoveProperty has cleared it, as deactivation
        // does for each property.
        const Game::Entity* entity = list[i]->GetEntity().Get();
        if (entity != nullptr && entity->IsActive()) {
            if (kept != i) {
                list[kept] = std::move(list[i]);
            }
            kept++;
        }
    }
    while (list.Size() > kept) {
        list.EraseIndex(list.Size() - 1);
    }
}

} // namespace

EntityManager::EntityManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

EntityManager::~EntityManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

// Matches the pointer as well as the id. A removed entity answers false both while its id still
// maps to null and after Compact has dropped the id.
bool EntityManager::IsRegistered(const Game::Entity* entity) const {
    if (entity == nullptr) {
        return false;
    }
    const int index = _entitiesById.FindIndex(entity->GetUniqueId());
    return index >= 0 && _entitiesById.ValueAtIndex(index).Get() == entity;
}

void EntityManager::AttachEntity(const Ptr<Game::Entity>& entity) {
    _entities.Append(entity);
    _newEntities.Append(entity);
    _entitiesById.Add(entity->GetUniqueId(), entity);
    // The entity is in all three containers before it activates, so code run by its properties can
    // already find it by id.
    entity->OnActivate();
    // Once the game server has started, a newcomer gets its load and start right here. Before
    // that, it is left to this manager's OnLoad and OnStart, which walk the whole list.
    if (Game::GameServer::HasInstance() && Game::GameServer::Instance()->IsStarted()) {
        entity->OnLoad();
        entity->OnStart();
    }
}

void EntityManager::RemoveEntity(const Ptr<Game::Entity>& entity) {
    // A second job for one entity in a frame must not deactivate it twice.
    if (!IsRegistered(entity.Get())) {
        return;
    }
    // The argument may refer to a slot that is nulled below, so a reference of its own keeps the
    // object alive to the end of the method.
    Ptr<Game::Entity> keep = entity;
    keep->OnDeactivate();
    EntityManagerNullSlot(_entities, keep.Get());
    _entitiesById[keep->GetUniqueId()] = nullptr;
    // The frame and pass lists keep it, inactive, until the end of the frame:
    // passes skip inactive entities, and a search per list would cost more.
    const int newIndex = _newEntities.FindIndex(keep);
    // An entity removed before its first frame leaves the queue here and so never reaches
    // JoinFrame.
    if (newIndex >= 0) {
        _newEntities.EraseIndex(newIndex);
    }
    _hasNullSlots = true;
}

void EntityManager::DeleteEntity(const Ptr<Game::Entity>& entity) {
    // An entity that was already removed has given up its table and row, so there is nothing left
    // to tell which row to delete.
    if (!IsRegistered(entity.Get())) {
        return;
    }
    Ptr<Game::Entity> keep = entity;
    // The entry must be taken first, since deactivation resets the entity's table and row. The row
    // is then deleted only after the entity has let go of it.
    const CategoryManager::Entry entry = keep->GetEntry();
    RemoveEntity(keep);
    if (entry.valueTable.IsValid() && CategoryManager::HasInstance()) {
        CategoryManager::Instance()->DeleteInstance(entry);
    }
}

void EntityManager::RemoveEntityDelayed(const Ptr<Game::Entity>& entity) {
    _delayedJobs.Append(DelayedJob{RemoveJob, entity});
}

void EntityManager::DeleteEntityDelayed(const Ptr<Game::Entity>& entity) {
    _delayedJobs.Append(DelayedJob{DeleteJob, entity});
}

void EntityManager::HandleDelayedJobs() {
    while (!_delayedJobs.IsEmpty()) {
        // The job is copied because running it may append more jobs and move the array. Jobs run
        // in the order they were queued, and those added meanwhile are handled in this same call.
        const DelayedJob job = _delayedJobs.Front();
        switch (job.type) {
            case RemoveJob: RemoveEntity(job.entity); break;
            case DeleteJob: DeleteEntity(job.entity); break;
            default: Core::Error("EntityManager::HandleDelayedJobs():InvalidJobType");
        }
        // The job leaves the queue only when done, so IsEntityInDelayedJobs still answers true for
        // its entity while it runs.
        _delayedJobs.EraseIndex(0);
    }
}

void EntityManager::RemoveAllEntities() {
    // The count is read each time: a property's OnDeactivate may attach or remove.
    for (int i = 0; i < _entities.Size(); i++) {
        if (_entities[i].IsValid()) {
            RemoveEntity(Ptr<Game::Entity>(_entities[i]));
        }
    }
    _entities.Clear();
    _entitiesById.Clear();
    for (Util::Array<Ptr<Game::Property>>& list : _passProperties) {
        list.Clear();
    }
    _frameEntities.Clear();
    // The lists were cleared whole, so Compact has no gaps to close.
    _hasNullSlots = false;
}

Util::Array<Ptr<Game::Entity>> EntityManager::FindEntitiesByAttr(const Attr::Attribute& attr, bool firstOnly) {
    Util::Array<Ptr<Game::Entity>> result;
    if (!CategoryManager::HasInstance()) {
        return result;
    }
    const Util::Array<CategoryManager::Entry> entries =
        CategoryManager::Instance()->FindInstancesByAttr(attr, true, firstOnly);
    for (const CategoryManager::Entry& entry : entries) {
        // The row's user data is an untyped pointer. It is read as the ref-counted base first, and
        // only after the class check as an entity; rows without an owner are skipped.
        auto* owner = static_cast<Core::RefCounted*>(entry.valueTable->GetRowUserData(entry.row));
        if (owner != nullptr && owner->IsA(Game::Entity::RTTI)) {
            result.Append(static_cast<Game::Entity*>(owner));
        }
    }
    return result;
}

Util::Array<Ptr<Game::Entity>> EntityManager::FindEntitiesByAttrs(const Util::Array<Attr::Attribute>& attrs,
                                                                 bool firstOnly) {
    Util::Array<Ptr<Game::Entity>> result;
    if (!CategoryManager::HasInstance()) {
        return result;
    }
    const Util::Array<CategoryManager::Entry> entries =
        CategoryManager::Instance()->FindInstancesByAttrs(attrs, true, firstOnly);
    for (const CategoryManager::Entry& entry : entries) {
        result.Append(static_cast<Game::Entity*>(entry.valueTable->GetRowUserData(entry.row)));
    }
    return result;
}

Ptr<Game::Entity> EntityManager::GetEntityByAttr(const Attr::Attribute& attr, bool failOnError) {
    // Only one match is asked for, so when several entities carry the value, the category
    // manager's search order decides which one is returned.
    Util::Array<Ptr<Game::Entity>> found = FindEntitiesByAttr(attr, true);
    if (found.IsEmpty()) {
        if (failOnError) {
            Core::Error("GetEntityByAttr failed, no entity found (attr: %s=%s)!", attr.GetAttrId().GetName().AsCharPtr(),
                        attr.ValueAsString().AsCharPtr());
        }
        return nullptr;
    }
    return found.Front();
}

Ptr<Game::Entity> EntityManager::GetEntityByAttrs(const Util::Array<Attr::Attribute>& attrs, bool failOnError) {
    Util::Array<Ptr<Game::Entity>> found = FindEntitiesByAttrs(attrs, true);
    if (found.IsEmpty() && failOnError) {
        Util::String text("GetEntityByAttrs failed! \n");
        for (const Attr::Attribute& attr : attrs) {
            text.Append("attr: ");
            text.Append(attr.GetAttrId().GetName());
            text.Append("=");
            text.Append(attr.ValueAsString());
            text.Append("\n");
        }
        // The text goes through "%s" because attribute values may contain percent signs, which
        // would otherwise be read as format directives.
        Core::Error("%s", text.AsCharPtr());
    }
    return found.IsEmpty() ? Ptr<Game::Entity>() : found.Front();
}

bool EntityManager::HasEntityWithAttr(const Attr::Attribute& attr) {
    if (!CategoryManager::HasInstance()) {
        return false;
    }
    // All matches are fetched, not just the first, because a matching row may have no entity. If
    // rows 2 and 5 match and only row 5 has one, the answer is still true.
    const Util::Array<CategoryManager::Entry> entries =
        CategoryManager::Instance()->FindInstancesByAttr(attr, true, false);
    for (const CategoryManager::Entry& entry : entries) {
        if (entry.valueTable->GetRowUserData(entry.row) != nullptr) {
            return true;
        }
    }
    return false;
}

Util::Array<Ptr<Game::Entity>> EntityManager::GetEntitiesByCategory(const Util::String& category) {
    Util::Array<Ptr<Game::Entity>> result;
    CategoryManager* categoryManager = CategoryManager::Instance();
    if (categoryManager == nullptr || !categoryManager->HasCategory(category)) {
        return result;
    }
    const Ptr<Db::Dataset>& dataset = categoryManager->GetCategory(category).instanceDataset;
    if (!dataset.IsValid()) {
        return result;
    }
    const Ptr<Db::ValueTable>& values = dataset->GetValueTable();
    // The result follows row order. Rows that were never given an entity, such as those the loader
    // left out for their layers, have no owner and are passed over.
    for (int row = 0; row < values->GetNumRows(); row++) {
        void* owner = values->GetRowUserData(row);
        if (owner != nullptr) {
            result.Append(static_cast<Game::Entity*>(owner));
        }
    }
    return result;
}

bool EntityManager::ExistsEntityByUniqueId(uint32_t uniqueId) const {
    const int index = _entitiesById.FindIndex(uniqueId);
    // Finding the id is not enough, since a removed entity's id stays mapped to null until Compact
    // runs.
    return index >= 0 && _entitiesById.ValueAtIndex(index).IsValid();
}

Ptr<Game::Entity> EntityManager::GetEntityByUniqueId(uint32_t uniqueId) const {
    const int index = _entitiesById.FindIndex(uniqueId);
    return index >= 0 ? _entitiesById.ValueAtIndex(index) : Ptr<Game::Entity>();
}

bool EntityManager::HasEntities() const {
    // The list's size cannot answer this, because removed entities leave null slots behind until
    // the end of the frame.
    for (const Ptr<Game::Entity>& entity : _entities) {
        if (entity.IsValid()) {
            return true;
        }
    }
    return false;
}

bool EntityManager::IsEntityInDelayedJobs(const Ptr<Game::Entity>& entity) const {
    for (const DelayedJob& job : _delayedJobs) {
        if (job.entity == entity) {
            return true;
        }
    }
    return false;
}

void EntityManager::OnDeactivate() {
    // Removal goes first because a property's OnDeactivate may still queue jobs; whatever is
    // queued by then is dropped unrun, so a pending delete leaves its row in the table.
    RemoveAllEntities();
    _delayedJobs.Clear();
    _newEntities.Clear();
    _frameEntities.Clear();
    for (Util::Array<Ptr<Game::Property>>& list : _passProperties) {
        list.Clear();
    }
    Game::Manager::OnDeactivate();
}

void EntityManager::OnBeginFrame() {
    // Without focus, newcomers keep waiting and the begin-frame and move-before passes stand
    // still. OnEndFrame has no such test, so its passes and the delayed jobs go on.
    if (!EntityManagerWindowHasFocus()) {
        return;
    }
    HandleDelayedJobs();
    // In attach order; a newcomer removed meanwhile has left the new list.
    for (int i = 0; i < _newEntities.Size(); i++) {
        const Ptr<Game::Entity>& entity = _newEntities[i];
        if (entity->IsActive()) {
            entity->OnGainActivity();
        }
        JoinFrame(entity);
    }
    _newEntities.Clear();
    // One pass covers the properties of all joined entities before the next begins, so move-before
    // code can count on the begin-frame pass being finished.
    RunPass<&Game::Property::OnBeginFrame>(BeginFramePass);
    RunPass<&Game::Property::OnMoveBefore>(MoveBeforePass);
}

void EntityManager::JoinFrame(const Ptr<Game::Entity>& entity) {
    _frameEntities.Append(entity);
    // The position in this array is the pass number, so its order must match the order of the pass
    // constants.
    const Game::Entity::CallbackType types[NumPasses] = {Game::Entity::BeginFrame, Game::Entity::MoveBefore,
                                                         Game::Entity::MoveAfter, Game::Entity::Render};
    for (int pass = 0; pass < NumPasses; pass++) {
        // This is a copy taken once: a property that registers for a callback after its entity has
        // joined is not added to the pass. Within a pass, properties run in the order their
        // entities joined, then in the order they registered.
        _passProperties[pass].AppendArray(entity->GetCallbackProperties(types[pass]));
    }
}

void EntityManager::OnEndFrame() {
    RunPass<&Game::Property::OnMoveAfter>(MoveAfterPass);
    RunPass<&Game::Property::OnRender>(RenderPass);
    // Jobs run before Compact so that the gaps they leave are closed in the same frame.
    HandleDelayedJobs();
    Compact();
}

void EntityManager::Compact() {
    if (!_hasNullSlots) {
        return;
    }
    EntityManagerDropNullSlots(_entities);
    for (Util::Array<Ptr<Game::Property>>& list : _passProperties) {
        EntityManagerDropDetachedProperties(list);
    }
    // Removed entities are still set in this list, because RemoveEntity nulls only the main list
    // and the id map; they have to be recognised by being inactive.
    EntityManagerDropNullSlots(_frameEntities, true);
    // Ids only grow and entities are added in id order mostly: rebuilding in
    // one sorted pass beats erasing slot by slot.
    Util::Dictionary<uint32_t, Ptr<Game::Entity>> live;
    live.BeginBulkAdd();
    for (int i = 0; i < _entitiesById.Size(); i++) {
        if (_entitiesById.ValueAtIndex(i).IsValid()) {
            live.Add(_entitiesById.KeyAtIndex(i), _entitiesById.ValueAtIndex(i));
        }
    }
    live.EndBulkAdd();
    _entitiesById = std::move(live);
    _hasNullSlots = false;
}

void EntityManager::OnLoad() {
    // The loop goes by index because an entity's OnLoad may attach others, and the growing array
    // may move its slots.
    for (int i = 0; i < _entities.Size(); i++) {
        if (_entities[i].IsValid()) {
            _entities[i]->OnLoad();
        }
    }
    Game::Manager::OnLoad();
}

void EntityManager::OnSave() {
    for (int i = 0; i < _entities.Size(); i++) {
        if (_entities[i].IsValid()) {
            _entities[i]->OnSave();
        }
    }
    Game::Manager::OnSave();
}

void EntityManager::OnStart() {
    // Entities whose removal was queued during loading go first and get no OnStart. The second
    // call below clears what the OnStart calls queued themselves.
    HandleDelayedJobs();
    for (int i = 0; i < _entities.Size(); i++) {
        if (_entities[i].IsValid()) {
            _entities[i]->OnStart();
        }
    }
    HandleDelayedJobs();
}

void EntityManager::OnRenderDebug() {
    // Debug rendering has no pass list; each entity runs its own callback list instead.
    for (int i = 0; i < _entities.Size(); i++) {
        if (_entities[i].IsValid()) {
            _entities[i]->OnRenderDebug();
        }
    }
}
