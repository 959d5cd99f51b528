#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace W2D {

class W2DEntity;

// A named, ordered list of scene entities: attach order is the order in
// which they update and render (depth, not this order, decides what is in
// front).
class W2DStage : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(W2D::W2DStage);

public:
    W2DStage();

    // Appends without a duplicate test, then the entity's attach hook.
    void AttachEntity(const Ptr<W2DEntity>& entity);
    // The entity's remove hook first; the others keep their order. Safe from
    // an entity's hook during a pass, as is attaching (the new one takes part
    // from the next pass on).
    void RemoveEntity(const Ptr<W2DEntity>& entity);
    // Drops first the entities that took themselves out (a finished one-shot
    // particle or effect), keeping the order of the rest.
    void OnFrame();
    void Render();
    // Lets go of every entity without their remove hooks.
    void Discard();

    void SetName(const Util::String& name) { _name = name; }
    const Util::String& GetName() const { return _name; }
    const Util::Array<Ptr<W2DEntity>>& GetEntities() const { return _entities; }

protected:
    ~W2DStage() override;

private:
    friend class W2DEntity;

    // A pass may be entered again from a hook; only the outermost one closes
    // the gaps removals left.
    bool BeginPass();
    void EndPass(bool outer);
    void DropDetachedEntities();
    // Told by an entity as it leaves, so that the steady frame need not look
    // for entities that took themselves out.
    void NoteEntityLeft() { _entityLeft = true; }

    Util::String _name;
    Util::Array<Ptr<W2DEntity>> _entities;
    // In attach order, the entities of the other kinds, which update and
    // render on their own terms: a plain entity's OnFrame does nothing and its
    // Render only hands over changes, and most of the scene is plain.
    Util::Array<Ptr<W2DEntity>> _kinds;
    bool _entityLeft = false;
    bool _passing = false;
    // Removed by a hook during the current pass, kept alive until it ends.
    Util::Array<Ptr<W2DEntity>> _leftDuringPass;
    // The scene change count at the start of the last full render pass.
    bool _renderedAll = false;
    uint64_t _renderedChanges = 0;
};

} // namespace W2D

CORVANE_REGISTER_CLASS(W2D::W2DStage);
