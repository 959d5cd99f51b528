#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/messaging/Port.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace TestSupport {

// A port that accepts the given message ids and lists, by class name, every
// message a dispatcher hands it. It keeps no reference to a message. When
// `takes` is set it marks each message handled, as a receiver that answers a
// query does; `onMessage` runs during the delivery for a test that acts there.
class RecordingPort : public Messaging::Port {
public:
    explicit RecordingPort(std::initializer_list<const Messaging::Id*> ids) {
        for (const Messaging::Id* id : ids) {
            RegisterMessage(*id);
        }
    }

    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        received.push_back(message->GetClassName().AsCharPtr());
        if (onMessage) {
            onMessage(message);
        }
        if (takes) {
            message->SetHandled();
        }
    }

    std::vector<std::string> received;
    bool takes = false;
    std::function<void(const Ptr<Messaging::Message>&)> onMessage;
};

} // namespace TestSupport
