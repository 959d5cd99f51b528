#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "game/Entity.h"
#include "minigames/MiniGame.h"

// A game decided by the level's scripts in which one item of the level, the
// one named "drag_item" among the row's `Items`, follows the mouse above
// everything while picking looks through it. Skip or a script ends it.
class Drag : public MiniGame {
    CORVANE_DECLARE_CLASS(Drag);

public:
    static constexpr const char* kDragItemName = "drag_item";
    // The drawing depth of the carried item: above every scene entity.
    static constexpr float kDragDepth = 3000000.0f;

    Drag();

    void Start() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // Moves the carried item to the mouse while it is shown.
    void OnFrame() override;
    void OnEnter() override;
    void OnLeave() override;
    void SetupFromRow(const Ptr<Db::Reader>& reader) override;
    // Hides the carried item and forgets it, then the base finish.
    void Finish() override;

    const Util::Array<Util::Guid>& GetItems() const { return _items; }
    const Ptr<Game::Entity>& GetDragEntity() const { return _dragEntity; }

protected:
    ~Drag() override;

private:
    // The last live entity of the items named "drag_item"; null when none.
    Ptr<Game::Entity> FindDragItem() const;
    // Picking skips the carried item; added once.
    void IgnoreDragItem();

    Util::Array<Util::Guid> _items;
    Ptr<Game::Entity> _dragEntity;
};

CORVANE_REGISTER_CLASS(Drag);
