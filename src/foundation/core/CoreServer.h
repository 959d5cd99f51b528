#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/String.h"

namespace IO {
class Console;
}

namespace Core {

// The first server a thread creates. It holds the company name (the user-data
// and log folders are named after it), the application name and the root
// directory the "root" assign points to, and it owns the console. A
// thread-local singleton, used only by its own thread and without locks;
// interfaces copy its values to their handler threads when they open, so the
// names are set before Open and before any interface opens.
class CoreServer : public RefCounted {
    CORVANE_DECLARE_CLASS(Core::CoreServer);
    CORVANE_DECLARE_SINGLETON(CoreServer)

public:
    CoreServer();

    void SetCompanyName(const Util::String& companyName) { _companyName = companyName; }
    const Util::String& GetCompanyName() const { return _companyName; }
    void SetAppName(const Util::String& appName) { _appName = appName; }
    const Util::String& GetAppName() const { return _appName; }
    void SetRootDirectory(const Util::String& rootDirectory) { _rootDirectory = rootDirectory; }
    const Util::String& GetRootDirectory() const { return _rootDirectory; }

    // Creates and opens the console; from then on reports go through it.
    void Open();
    // Drops the console, which closes when its last reference goes.
    void Close();
    bool IsOpen() const { return _isOpen; }
    // The per-frame work: the console's Update. The application's main loop
    // calls it first in a frame.
    void Trigger();
    // Null while closed.
    const Ptr<IO::Console>& GetConsole() const { return _console; }

protected:
    // Closes first when still open.
    ~CoreServer() override;

private:
    Ptr<IO::Console> _console;
    Util::String _companyName;
    Util::String _appName;
    Util::String _rootDirectory;
    bool _isOpen = false;
};

} // namespace Core

CORVANE_REGISTER_CLASS(Core::CoreServer);
