#pragma once

#include "attr/Attribute.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "game/Entity.h"
#include "game/Manager.h"

#include <cstdint>

// The registry of the current level's entities and the driver of their frame
// work. Attaching activates an entity; removing deactivates it. Game code
// inside frame callbacks and message handlers removes entities through the
// delayed jobs, which run only between the frame passes, so no list changes
// under a pass: a removal leaves a null slot that the end of the frame
// compacts. Lookups by attribute go through the category manager's rows,
// whose user values point back at their entities. A thread-local singleton
// of the main thread.
class EntityManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(EntityManager);
    CORVANE_DECLARE_SINGLETON(EntityManager)

public:
    enum JobType { InvalidJob = 0, RemoveJob = 1, DeleteJob = 2 };

    EntityManager();

    // Activates the entity, and loads and starts it when the game server has
    // started. It gets frame callbacks from the next begin-frame pass on.
    void AttachEntity(const Ptr<Game::Entity>& entity);
    // Deactivates the entity; its row stays in its table. An entity that is
    // not attached (removed already, say) is ignored.
    void RemoveEntity(const Ptr<Game::Entity>& entity);
    // As RemoveEntity, and the entity's row is deleted from the game data.
    void DeleteEntity(const Ptr<Game::Entity>& entity);
    void RemoveEntityDelayed(const Ptr<Game::Entity>& entity);
    void DeleteEntityDelayed(const Ptr<Game::Entity>& entity);
    // Runs the queue, jobs queued meanwhile included.
    void HandleDelayedJobs();
    void RemoveAllEntities();

    // With failOnError, finding no entity is fatal; without, null.
    Ptr<Game::Entity> GetEntityByAttr(const Attr::Attribute& attr, bool failOnError);
    // The live entities of the matching rows of the current level.
    Util::Array<Ptr<Game::Entity>> FindEntitiesByAttr(const Attr::Attribute& attr, bool firstOnly);
    // One entry per matching row, null where the row has no live entity.
    Util::Array<Ptr<Game::Entity>> FindEntitiesByAttrs(const Util::Array<Attr::Attribute>& attrs, bool firstOnly);
    Ptr<Game::Entity> GetEntityByAttrs(const Util::Array<Attr::Attribute>& attrs, bool failOnError);
    bool HasEntityWithAttr(const Attr::Attribute& attr);
    // In the row order of the category's instance table; empty for a name
    // that is no category or a category without instance table.
    Util::Array<Ptr<Game::Entity>> GetEntitiesByCategory(const Util::String& category);

    bool ExistsEntityByUniqueId(uint32_t uniqueId) const;
    // Null when no live entity has the id.
    Ptr<Game::Entity> GetEntityByUniqueId(uint32_t uniqueId) const;
    bool HasEntities() const;
    bool IsEntityInDelayedJobs(const Ptr<Game::Entity>& entity) const;
    // In attach order; slots of entities removed in this frame are null.
    const Util::Array<Ptr<Game::Entity>>& GetEntities() const { return _entities; }

    void OnDeactivate() override;
    // Skipped whole while the main window has no focus.
    void OnBeginFrame() override;
    void OnEndFrame() override;
    void OnLoad() override;
    void OnSave() override;
    void OnStart() override;
    void OnRenderDebug() override;

protected:
    ~EntityManager() override;

private:
    struct DelayedJob {
        int32_t type = InvalidJob;
        Ptr<Game::Entity> entity;
    };

    // True when the entity is attached and not removed.
    bool IsRegistered(const Game::Entity* entity) const;
    // Drops the null slots that removals left.
    void Compact();
    // Per pass, the properties of the frame entities registered for its
    // callback type, in frame order and then each entity's list order: what
    // the entities' own callbacks would call, without visiting entities that
    // have nothing registered. Built as newcomers join, since properties
    // register only while their entity activates. A property whose entity is
    // gone or inactive is skipped, and dropped at the end of the frame.
    enum Pass { BeginFramePass, MoveBeforePass, MoveAfterPass, RenderPass, NumPasses };
    template <void (Game::Property::*CALLBACK)()>
    void RunPass(Pass pass) {
        const Util::Array<Ptr<Game::Property>>& list = _passProperties[pass];
        const int count = list.Size();
        for (int i = 0; i < count; i++) {
            Game::Property* property = list[i].Get();
            const Game::Entity* entity = property->GetEntity().Get();
            if (entity != nullptr && entity->IsActive()) {
                (property->*CALLBACK)();
            }
        }
    }
    void JoinFrame(const Ptr<Game::Entity>& entity);

    Util::Dictionary<uint32_t, Ptr<Game::Entity>> _entitiesById;
    Util::Array<Ptr<Game::Entity>> _entities;
    Util::Array<DelayedJob> _delayedJobs;
    Util::Array<Ptr<Game::Entity>> _frameEntities;
    Util::Array<Ptr<Game::Entity>> _newEntities;
    Util::Array<Ptr<Game::Property>> _passProperties[NumPasses];
    bool _hasNullSlots = false;
};

CORVANE_REGISTER_CLASS(EntityManager);
