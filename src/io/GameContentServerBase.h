#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/util/String.h"

namespace Base {

// Carries the application's name, title and version text from start to exit.
// The application fills it before Open; the engine reads it nowhere else.
// One per process.
class GameContentServerBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Base::GameContentServerBase);

public:
    GameContentServerBase();

    // The process's server, or null.
    static GameContentServerBase* Instance() { return _instance; }
    static bool HasInstance() { return _instance != nullptr; }

    void Open() { _isOpen = true; }
    void Close() { _isOpen = false; }
    bool IsOpen() const { return _isOpen; }

    void SetAppName(const Util::String& appName) { _appName = appName; }
    const Util::String& GetAppName() const { return _appName; }
    void SetAppTitle(const Util::String& appTitle) { _appTitle = appTitle; }
    const Util::String& GetAppTitle() const { return _appTitle; }
    void SetAppVersion(const Util::String& appVersion) { _appVersion = appVersion; }
    const Util::String& GetAppVersion() const { return _appVersion; }

protected:
    ~GameContentServerBase() override;

private:
    // Set and cleared on the main thread only.
    static GameContentServerBase* _instance;

    Util::String _appName;
    Util::String _appTitle;
    Util::String _appVersion;
    bool _isOpen = false;
};

} // namespace Base
