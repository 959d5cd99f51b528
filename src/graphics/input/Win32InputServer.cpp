#include "graphics/input/Win32InputServer.h"

#include "graphics/display/DisplayDevice.h"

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
    _displayEventHandler = Win32InputDisplayEventHandler::Create();
    if (CoreGraphics::DisplayDevice::HasInstance()) {
        CoreGraphics::DisplayDevice::Instance()->AttachEventHandler(_displayEventHandler);
    }
    Ptr<Input::Keyboard> keyboard = Input::Keyboard::Create();
    SetDefaultKeyboard(keyboard);
    AttachInputHandler(1, keyboard);
    Ptr<Input::Mouse> mouse = Input::Mouse::Create();
    SetDefaultMouse(mouse);
    AttachInputHandler(1, mouse);
    return true;
}

void Win32InputServer::Close() {
    if (_displayEventHandler.IsValid() && CoreGraphics::DisplayDevice::HasInstance()) {
        CoreGraphics::DisplayDevice::Instance()->RemoveEventHandler(_displayEventHandler);
    }
    _displayEventHandler = nullptr;
    Base::InputServerBase::Close();
}

void Win32InputServer::OnFrame() {
    if (_displayEventHandler.IsValid()) {
        _displayEventHandler->HandlePendingEvents();
    }
    Base::InputServerBase::OnFrame();
}

} // namespace Win32
