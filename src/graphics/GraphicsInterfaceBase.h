#pragma once

#include "foundation/core/RefCounted.h"

namespace Messaging {
class Message;
}

namespace Graphics {

class GraphicsHandler;

// The door to the graphics side: every call runs the handler on the caller's
// thread before it returns; there is no graphics thread and no queue.
class GraphicsInterfaceBase : public Core::RefCounted {
public:
    GraphicsInterfaceBase();

    virtual void Open();
    virtual void Close();
    // The handler's frame; nothing while the interface is closed.
    void DoWork();
    // The handler's answer; the handled mark is left alone.
    bool Send(const Ptr<Messaging::Message>& message);
    // Also marks the message handled: its answer is complete on return.
    void SendWait(const Ptr<Messaging::Message>& message);
    const Ptr<GraphicsHandler>& GetHandler() const { return _handler; }

protected:
    ~GraphicsInterfaceBase() override;

    Ptr<GraphicsHandler> _handler;
};

} // namespace Graphics
