/*
 * Ties the lifetime of the 2D server and its world stage to the unit's activation, and gives other
 * code static helpers to put entities on a stage or take them off. The server ticks in OnEndFrame,
 * ahead of the base class's own end-of-frame work.
 */
#include "w2d/W2DGraphicsFeatureUnit.h"

#include "w2d/W2DEntity.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"

CORVANE_IMPLEMENT_CLASS(W2DGraphicsFeatureUnit, "FWFX", FeatureUnit);

W2DGraphicsFeatureUnit::W2DGraphicsFeatureUnit() {
    CORVANE_CONSTRUCT_SINGLETON;
}

W2DGraphicsFeatureUnit::~W2DGraphicsFeatureUnit() {
    CORVANE_DESTRUCT_SINGLETON;
}

void W2DGraphicsFeatureUnit::OnActivate() {
    FeatureUnit::OnActivate();
    _server = W2D::W2DServer::Create();
    _server->Open();
    _worldStage = _server->CreateStage("worldstage");
}

void W2DGraphicsFeatureUnit::OnDeactivate() {
    // Teardown runs in the reverse order of OnActivate: the stage goes while the server is still
    // open, and the base class comes last.
    _server->DiscardStage(_worldStage);
    _worldStage = nullptr;
    // The server itself goes with the unit.
    _server->Close();
    FeatureUnit::OnDeactivate();
}

void W2DGraphicsFeatureUnit::OnStart() {
    FeatureUnit::OnStart();
}

void W2DGraphicsFeatureUnit::OnBeginFrame() {
    FeatureUnit::OnBeginFrame();
}

void W2DGraphicsFeatureUnit::OnFrame() {
    FeatureUnit::OnFrame();
}

void W2DGraphicsFeatureUnit::OnEndFrame() {
    _server->OnFrame();
    FeatureUnit::OnEndFrame();
}

Ptr<W2D::W2DStage> W2DGraphicsFeatureUnit::FindWorldStage() {
    // A unit that exists but is not active has no world stage, so it too falls through to the
    // server's current stage.
    if (HasInstance() && Instance()->GetWorldStage().IsValid()) {
        return Instance()->GetWorldStage();
    }
    return W2D::W2DServer::HasInstance() ? W2D::W2DServer::Instance()->GetCurrentStage() : Ptr<W2D::W2DStage>();
}

void W2DGraphicsFeatureUnit::AttachToWorldStage(const Ptr<W2D::W2DEntity>& entity) {
    if (!entity.IsValid() || entity->IsAttached()) {
        return;
    }
    if (const Ptr<W2D::W2DStage> stage = FindWorldStage(); stage.IsValid()) {
        stage->AttachEntity(entity);
    }
}

void W2DGraphicsFeatureUnit::RemoveFromStage(const Ptr<W2D::W2DEntity>& entity) {
    if (entity.IsValid() && entity->IsAttached()) {
        // Goes through the entity's own stage, which need not be the world stage.
        entity->GetStage()->RemoveEntity(entity);
    }
}
