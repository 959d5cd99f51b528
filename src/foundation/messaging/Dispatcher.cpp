#include "foundation/messaging/Dispatcher.h"

#include "foundation/core/Debug.h"
#include "foundation/messaging/Message.h"

namespace Messaging {

CORVANE_IMPLEMENT_CLASS(Messaging::Dispatcher, "MDIS", Messaging::Port);

Dispatcher::Dispatcher() : _portArray(0, 8), _portArrays(64, 64) {}

Dispatcher::~Dispatcher() {
    _idPortMap.Clear();
    _portArrays.Delete();
    _portArray.Delete();
}

void Dispatcher::AttachPort(const Ptr<Port>& port) {
    Attach(port, false);
}

void Dispatcher::AttachPortFirst(const Ptr<Port>& port) {
    Attach(port, true);
}

void Dispatcher::Attach(const Ptr<Port>& port, bool first) {
    _portArray.Append(port);
    const Util::Array<const Id*>& ids = port->GetAcceptedMessages();
    for (int i = 0; i < ids.Size(); i++) {
        RegisterMessage(*ids[i]);
        PortList& list = _portArrays[ListIndexFor(ids[i])];
        if (first) {
            list.Insert(0, port);
        } else {
            list.Append(port);
        }
    }
}

int Dispatcher::ListIndexFor(const Id* id) {
    const int mapIndex = _idPortMap.FindIndex(id);
    if (mapIndex != -1) {
        return _idPortMap.ValueAtIndex(mapIndex);
    }
    _portArrays.Append(PortList(0, 8));
    const int listIndex = _portArrays.Size() - 1;
    _idPortMap.Add(id, listIndex);
    return listIndex;
}

void Dispatcher::RemovePort(const Ptr<Port>& port) {
    const int portIndex = _portArray.FindIndex(port);
    CORVANE_ASSERT_MSG(portIndex != -1, "Dispatcher::RemovePort(): port is not attached");
    // Keep it alive until it is out of every list.
    Ptr<Port> keep = port;
    const Util::Array<const Id*>& ids = keep->GetAcceptedMessages();
    for (int i = 0; i < ids.Size(); i++) {
        const int mapIndex = _idPortMap.FindIndex(ids[i]);
        if (mapIndex == -1) {
            continue;
        }
        PortList& list = _portArrays[_idPortMap.ValueAtIndex(mapIndex)];
        // An id the port registered after it was attached has no entry for it.
        const int index = list.FindIndex(keep);
        if (index != -1) {
            list.EraseIndex(index);
        }
    }
    _portArray.EraseIndex(portIndex);
}

bool Dispatcher::HasPort(const Ptr<Port>& port) const {
    return _portArray.FindIndex(port) != -1;
}

void Dispatcher::HandleMessage(const Ptr<Message>& message) {
    const int mapIndex = _idPortMap.FindIndex(message->GetId());
    if (mapIndex == -1) {
        return;
    }
    const int listIndex = _idPortMap.ValueAtIndex(mapIndex);
    // The list is indexed afresh at every step: a port may attach or remove
    // ports while it handles the message, which can move or shorten the list.
    for (int i = 0; i < _portArrays[listIndex].Size(); i++) {
        // Held for the call: a port that removes itself must outlive its handler.
        Ptr<Port> port = _portArrays[listIndex][i];
        port->HandleMessage(message);
    }
}

} // namespace Messaging
