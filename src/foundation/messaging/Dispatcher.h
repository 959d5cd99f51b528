#pragma once

#include "foundation/messaging/Port.h"
#include "foundation/util/Dictionary.h"

namespace Messaging {

// A port that routes each message, by its id, to the attached ports that
// accepted that id when they were attached. For one id, ports attached with
// AttachPortFirst come first (the latest at the head), then those attached
// with AttachPort in attach order. A message no port accepted is dropped
// silently. Routing allocates nothing; the dispatcher holds a reference to
// every attached port until it is removed.
class Dispatcher : public Port {
    CORVANE_DECLARE_CLASS(Messaging::Dispatcher);

public:
    Dispatcher();

    // The port's accepted ids are read now; ids it registers later are not
    // routed to it until it is removed and attached again. No duplicate test:
    // a port attached twice receives its messages twice (ask HasPort first).
    void AttachPort(const Ptr<Port>& port);
    // As AttachPort, but the port goes to the head of each of its ids' lists.
    void AttachPortFirst(const Ptr<Port>& port);
    // The port must be attached. The dispatcher keeps accepting the port's
    // ids, and their (maybe empty) lists stay.
    void RemovePort(const Ptr<Port>& port);
    bool HasPort(const Ptr<Port>& port) const;
    const Util::Array<Ptr<Port>>& GetPorts() const { return _portArray; }

    // Routes the message to the ports of its id, in list order; their results
    // are ignored and the dispatcher does not mark the message handled.
    void HandleMessage(const Ptr<Message>& message) override;

protected:
    ~Dispatcher() override;

private:
    using PortList = Util::Array<Ptr<Port>>;

    void Attach(const Ptr<Port>& port, bool first);
    // The index of the id's list, made on first use.
    int ListIndexFor(const Id* id);

    Util::Array<Ptr<Port>> _portArray;
    Util::Array<PortList> _portArrays;
    Util::Dictionary<const Id*, int> _idPortMap;
};

} // namespace Messaging

CORVANE_REGISTER_CLASS(Messaging::Dispatcher);
