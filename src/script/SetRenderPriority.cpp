/*
 * Picks one of two routes for the new depth and finishes at once. With a graphics property the
 * change goes by message and the Transform is not written here; without one the attribute is
 * rewritten directly. Inactive entities and those lacking a Transform are left alone.
 */
#include "script/SetRenderPriority.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DGraphicsProperty.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetRenderPriority, "ASRP", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::SetRenderPriority);

SetRenderPriority::SetRenderPriority() = default;

SetRenderPriority::~SetRenderPriority() = default;

void SetRenderPriority::ParseArgs(const Util::CommandLineArgs& args) {
    ActionEntFromArg::ParseArgs(args);
    if (args.HasArg("transform")) {
        _priority = args.GetFloat("transform", 0.0f);
    }
}

bool SetRenderPriority::Update() {
    if (!_entity.IsValid() || !_entity->IsActive() || !_entity->HasAttr(Attr::Transform)) {
        return false;
    }
    if (_entity->FindProperty(W2DGraphicsFeature::W2DGraphicsProperty::RTTI).IsValid()) {
        Ptr<W2DGraphicsFeature::SetRenderPriority> message = W2DGraphicsFeature::SetRenderPriority::Create();
        // An entity without a Guid attribute sends a default-constructed GUID instead.
        message->guid = _entity->HasAttr(Attr::Guid) ? _entity->GetGuid(Attr::Guid) : Util::Guid();
        message->priority = _priority;
        _entity->GetDispatcher()->HandleMessage(message.Cast<Messaging::Message>());
        return false;
    }
    Math::matrix44 transform = _entity->GetMatrix44(Attr::Transform);
    // Writes only on a real change: z 3 with priority 3 leaves the attribute untouched. The rest
    // of the matrix is kept either way.
    if (transform.row(3).z() != _priority) {
        transform.row(3).z() = _priority;
        _entity->SetMatrix44(Attr::Transform, transform);
    }
    return false;
}

} // namespace Actions
