#pragma once

#include "foundation/messaging/AsyncPort.h"
#include "foundation/util/String.h"

namespace Interface {

// An asynchronous port that carries the opening thread's company name,
// application name and root directory over to its handler thread, whose own
// core server does not have them.
class InterfaceBase : public Messaging::AsyncPort {
    CORVANE_DECLARE_CLASS(Interface::InterfaceBase);

public:
    InterfaceBase();

    // An Interface::InterfaceHandlerBase gets the interface's company and
    // application names first.
    void AttachHandler(const Ptr<Messaging::Handler>& handler) override;
    // Copies the names and root directory from the calling thread's core
    // server, which must exist, then starts the thread.
    void Open() override;

    const Util::String& GetRootDirectory() const { return _rootDirectory; }
    const Util::String& GetCompanyName() const { return _companyName; }
    const Util::String& GetAppName() const { return _appName; }

protected:
    ~InterfaceBase() override;

private:
    Util::String _rootDirectory;
    Util::String _companyName;
    Util::String _appName;
};

} // namespace Interface

CORVANE_REGISTER_CLASS(Interface::InterfaceBase);
