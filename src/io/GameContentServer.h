#pragma once

#include "io/GameContentServerBase.h"

namespace IO {

// The platform's game content server: the base as it is.
class GameContentServer : public Base::GameContentServerBase {
    CORVANE_DECLARE_CLASS(IO::GameContentServer);

public:
    GameContentServer();

    // The process's server, or null.
    static GameContentServer* Instance() { return _instance; }
    static bool HasInstance() { return _instance != nullptr; }

protected:
    ~GameContentServer() override;

private:
    static GameContentServer* _instance;
};

} // namespace IO
