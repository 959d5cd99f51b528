#pragma once

#include "foundation/messaging/Handler.h"
#include "foundation/util/String.h"

namespace Interface {

// A handler on an interface's thread. It gets the company and application
// names of the thread that opened the interface, since that thread's core
// server is out of its reach.
class InterfaceHandlerBase : public Messaging::Handler {
    CORVANE_DECLARE_CLASS(Interface::InterfaceHandlerBase);

public:
    InterfaceHandlerBase();

    void SetCompanyName(const Util::String& companyName) { _companyName = companyName; }
    const Util::String& GetCompanyName() const { return _companyName; }
    void SetAppName(const Util::String& appName) { _appName = appName; }
    const Util::String& GetAppName() const { return _appName; }

protected:
    ~InterfaceHandlerBase() override;

private:
    Util::String _companyName;
    Util::String _appName;
};

} // namespace Interface

CORVANE_REGISTER_CLASS(Interface::InterfaceHandlerBase);
