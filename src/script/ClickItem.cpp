/*
 * Simulates a click on the target by sending its dispatcher a Clicked message, and completes in
 * the same frame.
 */
#include "script/ClickItem.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputMessages.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::ClickItem, "CLIC", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::ClickItem);

ClickItem::ClickItem() = default;

ClickItem::~ClickItem() = default;

bool ClickItem::Update() {
    // An inactive entity is not clicked; the action still completes, so it cannot hold up its
    // sequence.
    if (!_entity.IsValid() || !_entity->IsActive()) {
        return false;
    }
    Ptr<W2DInputFeature::Clicked> message = W2DInputFeature::Clicked::Create();
    message->guid = _entity->HasAttr(Attr::Guid) ? _entity->GetGuid(Attr::Guid) : Util::Guid();
    _entity->GetDispatcher()->HandleMessage(message.Cast<Messaging::Message>());
    return false;
}

} // namespace Actions
