#include "io/IoInterface.h"

#include "foundation/messaging/BlockingHandlerThread.h"
#include "io/IoInterfaceHandler.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::IoInterface, "IIOF", Interface::InterfaceBase);

std::atomic<IoInterface*> IoInterface::_instance{nullptr};

IoInterface::IoInterface() {
    _instance.store(this, std::memory_order_release);
}

// The port's own destructor stops the thread when it is still running.
IoInterface::~IoInterface() {
    IoInterface* self = this;
    _instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void IoInterface::Open() {
    Ptr<Messaging::BlockingHandlerThread> thread = Messaging::BlockingHandlerThread::Create();
    thread->SetName("IoInterface Thread");
    thread->SetCoreId(kCoreId);
    // No time-out: the thread sleeps until a message arrives.
    thread->SetWaitTimeout(0);
    // Attached to the thread itself, the handler keeps empty company and
    // application names: it needs neither.
    thread->AttachHandler(IoInterfaceHandler::Create());
    SetHandlerThread(thread.Cast<Messaging::HandlerThreadBase>());
    Interface::InterfaceBase::Open();
}

} // namespace IO
