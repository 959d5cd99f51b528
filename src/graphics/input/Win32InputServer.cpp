/*
 * Runs the Windows side of input: opening makes the display event handler, a DirectInput mouse
 * device and the default keyboard and mouse. Each OnFrame first lets the display event handler
 * work off its pending events, then reads the device's buffer. DirectInput is optional here: when
 * it or its device cannot be made, Open still succeeds and the read does nothing. Close takes
 * these sources down before the base class removes the handlers.
 */
#include "graphics/input/Win32InputServer.h"

#include "graphics/display/DisplayDevice.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/WindowSystem.h"

namespace Win32 {

CORVANE_IMPLEMENT_CLASS(Win32::Win32InputServer, "W3IS", Base::InputServerBase);

namespace Gfx = Platform::Gfx;

namespace {
constexpr uint32_t kWin32InputServerDirectInputVersion = 0x0800;
// Sizes both the device's buffer and the array of one read, so a single read has room for a full
// buffer.
constexpr uint32_t kWin32InputServerBufferItems = 16;
constexpr uint32_t kWin32InputServerItemSize = 20;
} // namespace

Win32InputServer::Win32InputServer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

Win32InputServer::~Win32InputServer() {
    // Close resolves to this class's version here, and is skipped when a derived destructor has
    // closed the server already.
    if (IsOpen()) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

bool Win32InputServer::Open() {
    Base::InputServerBase::Open();
    OpenDirectInput();
    _displayEventHandler = Win32InputDisplayEventHandler::Create();
    if (CoreGraphics::DisplayDevice::HasInstance()) {
        CoreGraphics::DisplayDevice::Instance()->AttachEventHandler(_displayEventHandler);
    }
    Ptr<Input::Keyboard> keyboard = Input::Keyboard::Create();
    SetDefaultKeyboard(keyboard);
    // Both devices attach at priority 1, so attach order decides: the keyboard gets an event
    // before the mouse.
    AttachInputHandler(1, keyboard);
    Ptr<Input::Mouse> mouse = Input::Mouse::Create();
    SetDefaultMouse(mouse);
    AttachInputHandler(1, mouse);
    return true;
}

void Win32InputServer::Close() {
    // The display device is checked for again, as it may have gone since Open; the handler is then
    // simply dropped.
    if (_displayEventHandler.IsValid() && CoreGraphics::DisplayDevice::HasInstance()) {
        CoreGraphics::DisplayDevice::Instance()->RemoveEventHandler(_displayEventHandler);
    }
    _displayEventHandler = nullptr;
    CloseDirectInput();
    Base::InputServerBase::Close();
}

void Win32InputServer::OnFrame() {
    if (_displayEventHandler.IsValid()) {
        _displayEventHandler->HandlePendingEvents();
    }
    ReadDirectInput();
    Base::InputServerBase::OnFrame();
}

void Win32InputServer::OpenDirectInput() {
    Gfx::Backend& backend = Gfx::Backend::Current();
    backend.CreateDirectInput(kWin32InputServerDirectInputVersion, _directInput.Out());
    if (_directInput.Get() == nullptr) {
        return;
    }
    _directInput->CreateDevice(Gfx::InputDeviceKind::SystemMouse, _mouseDevice.Out());
    if (_mouseDevice.Get() == nullptr) {
        return;
    }
    _mouseDevice->SetDataFormat(Gfx::MouseDataFormat());
    const Gfx::WindowHandle window = backend.GetWindowSystem().FindWindow(Win32DisplayDevice::kWindowClassName);
    if (window != nullptr) {
        _mouseDevice->SetCooperativeLevel(window, Gfx::InputCooperation::NonExclusive |
                                                      Gfx::InputCooperation::Foreground |
                                                      Gfx::InputCooperation::NoWinKey);
    }
    Gfx::InputPropertyValue bufferSize;
    bufferSize.data = kWin32InputServerBufferItems;
    _mouseDevice->SetProperty(Gfx::InputProperty::BufferSize, bufferSize);
    Gfx::InputPropertyValue axisMode;
    axisMode.data = 1;  // relative
    _mouseDevice->SetProperty(Gfx::InputProperty::AxisMode, axisMode);
    // Comes last: DirectInput refuses to change the data format, buffer size or axis mode of an
    // acquired device.
    _mouseDevice->Acquire();
}

void Win32InputServer::CloseDirectInput() {
    if (_mouseDevice.Get() != nullptr) {
        _mouseDevice->Unacquire();
        _mouseDevice.Reset();
    }
    _directInput.Reset();
}

void Win32InputServer::ReadDirectInput() {
    if (_mouseDevice.Get() == nullptr) {
        return;
    }
    Gfx::InputDeviceItem items[kWin32InputServerBufferItems];
    uint32_t count = kWin32InputServerBufferItems;
    // Any answer but plain success, the overflow's success code included, means
    // the device lost items or its acquisition: take it again.
    if (_mouseDevice->GetDeviceData(kWin32InputServerItemSize, items, count, 0) != Gfx::Results::Ok) {
        // The result is not looked at: if the device cannot be taken yet, a later frame's read
        // fails again and retries.
        _mouseDevice->Acquire();
    }
}

} // namespace Win32
