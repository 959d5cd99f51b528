#pragma once

#include "game/GameTimeSource.h"
#include "game/GameWorld.h"
#include "support/RecordingPort.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DStage.h"

#include <string>
#include <vector>

namespace W2DTest {

// Declares every column the visual properties read.
class VisualColumns : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DTest::VisualColumns);

public:
    void SetupDefaultAttributes() override;
};

// The game test world (rows "key", "lamp", "book" of "Item" and "lamp" of
// "HotSpot" on "hall") on the world stage of an active 2D graphics unit, with
// the game clock: "Item" rows carry the properties under test, "HotSpot"
// rows those the test names for the other side (a link's or a container's).
class VisualWorld : public GameTest::GameWorld {
protected:
    VisualWorld(std::vector<const char*> itemProperties, std::vector<const char*> hotSpotProperties = {});
    ~VisualWorld() override;

    // The row's entity with the cells `setup` writes over visible defaults
    // at (100, 200, 10), attached and so activated.
    template <class SETUP>
    Ptr<Game::Entity> Attach(const char* category, const char* name, SETUP setup) {
        Ptr<Game::Entity> entity = Make(category, name);
        Defaults(*entity);
        setup(*entity);
        entity->GetDispatcher()->AttachPort(_hidden);
        _entityManager->AttachEntity(entity);
        return entity;
    }
    // One frame of the given length: the clock, then every live entity's
    // begin frame, then the stage's frame.
    void Step(double frameTimeSec = 1.0 / 60.0);
    static void Send(const Ptr<Game::Entity>& entity, const Ptr<Messaging::Message>& message) {
        entity->GetDispatcher()->HandleMessage(message);
    }
    static Ptr<W2DGraphicsFeature::SetVisibilityMsg> Visibility(bool visible);
    template <class PROPERTY>
    static PROPERTY& Find(const Ptr<Game::Entity>& entity) {
        return *entity->FindProperty(PROPERTY::RTTI).template Cast<PROPERTY>();
    }
    const Ptr<W2D::W2DStage>& Stage() const { return _w2d->GetWorldStage(); }
    int StageSize() const { return Stage()->GetEntities().Size(); }

    Ptr<W2DGraphicsFeatureUnit> _w2d = W2DGraphicsFeatureUnit::Create();
    Ptr<GameTimeSource> _clock = GameTimeSource::Create();
    uint32_t _frameId = 0;
    // Every visibility request an entity's dispatcher hands on.
    Ptr<TestSupport::RecordingPort> _hidden =
        new TestSupport::RecordingPort({&W2DGraphicsFeature::SetVisibilityMsg::MessageId});

private:
    static void Defaults(Game::Entity& entity);
};

} // namespace W2DTest

CORVANE_REGISTER_CLASS(W2DTest::VisualColumns);
