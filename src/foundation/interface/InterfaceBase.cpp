/*
 * Carries names from the opening thread's core server to handlers. Open copies them into the port,
 * and AttachHandler passes the port's copies on.
 */
#include "foundation/interface/InterfaceBase.h"

#include "foundation/core/CoreServer.h"
#include "foundation/core/Debug.h"
#include "foundation/interface/InterfaceHandlerBase.h"

namespace Interface {

CORVANE_IMPLEMENT_CLASS(Interface::InterfaceBase, "INBS", Messaging::AsyncPort);

InterfaceBase::InterfaceBase() : _rootDirectory("home:") {}

InterfaceBase::~InterfaceBase() = default;

void InterfaceBase::AttachHandler(const Ptr<Messaging::Handler>& handler) {
    // The handler gets the names as they stand now; Open does not update handlers already
    // attached. Other handler classes skip this step.
    if (handler->IsA(InterfaceHandlerBase::RTTI)) {
        InterfaceHandlerBase* interfaceHandler = static_cast<InterfaceHandlerBase*>(handler.Get());
        interfaceHandler->SetCompanyName(_companyName);
        interfaceHandler->SetAppName(_appName);
    }
    Messaging::AsyncPort::AttachHandler(handler);
}

void InterfaceBase::Open() {
    Core::CoreServer* coreServer = Core::CoreServer::Instance();
    CORVANE_ASSERT_MSG(coreServer != nullptr, "InterfaceBase::Open(): no core server on this thread");
    _companyName = coreServer->GetCompanyName();
    _appName = coreServer->GetAppName();
    _rootDirectory = coreServer->GetRootDirectory();
    // Comes last, so the fields are filled before the thread starts.
    Messaging::AsyncPort::Open();
}

} // namespace Interface
