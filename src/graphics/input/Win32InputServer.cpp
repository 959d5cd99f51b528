#include "graphics/input/Win32InputServer.h"

namespace Win32 {

CORVANE_IMPLEMENT_CLASS(Win32::Win32InputServer, "W3IS", Base::InputServerBase);

Win32InputServer::Win32InputServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

Win32InputServer::~Win32InputServer() {
    if (IsOpen()) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

bool Win32InputServer::Open() {
    Base::InputServerBase::Open();
    Ptr<Input::Keyboard> keyboard = Input::Keyboard::Create();
    SetDefaultKeyboard(keyboard);
    AttachInputHandler(1, keyboard);
    Ptr<Input::Mouse> mouse = Input::Mouse::Create();
    SetDefaultMouse(mouse);
    AttachInputHandler(1, mouse);
    return true;
}

} // namespace Win32
