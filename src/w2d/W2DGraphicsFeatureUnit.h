#pragma once

#include "foundation/core/Singleton.h"
#include "game/FeatureUnit.h"

namespace W2D {
class W2DEntity;
class W2DServer;
class W2DStage;
} // namespace W2D

// The second unit: it owns the 2D server and its one stage, "worldstage",
// and ticks the server at the start of its end-of-frame call. The thread's
// singleton.
class W2DGraphicsFeatureUnit : public FeatureUnit {
    CORVANE_DECLARE_CLASS(W2DGraphicsFeatureUnit);
    CORVANE_DECLARE_SINGLETON(W2DGraphicsFeatureUnit)

public:
    W2DGraphicsFeatureUnit();

    void OnActivate() override;
    void OnDeactivate() override;
    void OnStart() override;
    void OnBeginFrame() override;
    void OnFrame() override;
    void OnEndFrame() override;

    const Ptr<W2D::W2DServer>& GetW2DServer() const { return _server; }
    // Null while the unit is not active.
    const Ptr<W2D::W2DStage>& GetWorldStage() const { return _worldStage; }
    // The active unit's world stage, else the 2D server's current stage (scenes
    // set up without the unit); null when neither exists.
    static Ptr<W2D::W2DStage> FindWorldStage();
    // Puts the entity on that stage unless it stands on one already; nothing
    // when there is none.
    static void AttachToWorldStage(const Ptr<W2D::W2DEntity>& entity);
    // Takes the entity off the stage it stands on, if any.
    static void RemoveFromStage(const Ptr<W2D::W2DEntity>& entity);

protected:
    ~W2DGraphicsFeatureUnit() override;

private:
    Ptr<W2D::W2DServer> _server;
    Ptr<W2D::W2DStage> _worldStage;
};

CORVANE_REGISTER_CLASS(W2DGraphicsFeatureUnit);
