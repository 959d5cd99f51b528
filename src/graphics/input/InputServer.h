#pragma once

#include "graphics/input/Win32InputServer.h"

namespace Input {

// The one input server of the process, reached through Instance. The
// instance pointer is plain: main thread only.
class InputServer : public Win32::Win32InputServer {
    CORVANE_DECLARE_CLASS(Input::InputServer);

public:
    InputServer();

    // Null when none exists.
    static InputServer* Instance() { return _instance; }

protected:
    ~InputServer() override;

private:
    static InputServer* _instance;
};

} // namespace Input

CORVANE_REGISTER_CLASS(Input::InputServer);
