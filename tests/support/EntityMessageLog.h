#pragma once

#include "game/Entity.h"
#include "script/SetEnable.h"
#include "support/RecordingPort.h"
#include "w2d/W2DGraphicsMessages.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace TestSupport {

// Lists the messages of the given ids that reach the entity's dispatcher into
// `log`, as "<name> <class>", with " on" or " off" after an enable or a
// visibility switch. The log must outlive the entity's dispatcher use.
inline void LogEntityMessages(const Ptr<Game::Entity>& entity, const std::string& name,
                              std::initializer_list<const Messaging::Id*> ids, std::vector<std::string>& log) {
    Ptr<RecordingPort> port = new RecordingPort(ids);
    port->onMessage = [&log, name](const Ptr<Messaging::Message>& message) {
        std::string text = name + " " + message->GetClassName().AsCharPtr();
        if (message->CheckId(Actions::SetEnable::MessageId)) {
            text += message.Cast<Actions::SetEnable>()->GetState() ? " on" : " off";
        } else if (message->CheckId(W2DGraphicsFeature::SetVisibilityMsg::MessageId)) {
            text += message.Cast<W2DGraphicsFeature::SetVisibilityMsg>()->visible ? " on" : " off";
        }
        log.push_back(text);
    };
    entity->GetDispatcher()->AttachPort(port);
}

} // namespace TestSupport
