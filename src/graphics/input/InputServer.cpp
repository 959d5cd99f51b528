#include "graphics/input/InputServer.h"

namespace Input {

CORVANE_IMPLEMENT_CLASS(Input::InputServer, "INPS", Win32::Win32InputServer);

InputServer* InputServer::_instance = nullptr;

InputServer::InputServer() {
    _instance = this;
}

InputServer::~InputServer() {
    // Close while the object is still whole; the base's destructor then finds it closed.
    if (IsOpen()) {
        Close();
    }
    _instance = nullptr;
}

} // namespace Input
