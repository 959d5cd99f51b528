#include "game/Property.h"

#include "foundation/core/Debug.h"
#include "game/Entity.h"

namespace Game {

CORVANE_IMPLEMENT_CLASS(Game::Property, "GAPR", Messaging::Port);

Property::Property() = default;

Property::~Property() = default;

void Property::OnActivate() {
    _isActive = true;
}

void Property::OnDeactivate() {
    _isActive = false;
}

// A property reaches these only when it registered for a callback it does not
// implement: a setup error that must show at once.
void Property::OnBeginFrame() {
    Core::Error("Property::OnBeginFrame() called (callback setup error?)");
}

void Property::OnMoveBefore() {
    Core::Error("Property::OnMoveBefore() called (callback setup error?)");
}

void Property::OnMoveAfter() {
    Core::Error("Property::OnMoveAfter() called (callback setup error?)");
}

void Property::OnRender() {
    Core::Error("Property::OnRender() called (callback setup error?)");
}

void Property::OnRenderDebug() {
    Core::Error("Property::OnRenderDebug() called (callback setup error?)");
}

void Property::OnLoseActivity() {
    Core::Error("Property::OnLoseActivity() called (callback setup error?)");
}

void Property::OnGainActivity() {
    Core::Error("Property::OnGainActivity() called (callback setup error?)");
}

void Property::SetEntity(const Ptr<Entity>& entity) {
    _entity = entity;
}

void Property::ClearEntity() {
    _entity = nullptr;
}

} // namespace Game
