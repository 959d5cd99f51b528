/*
 * Runs the input server through registration, opening and closing, event dispatch and the
 * DirectInput mouse. The server is a process-wide single instance, so each test holds it in a Ptr
 * that lets go at the end of its scope, before the next test creates another. Opening the server
 * brings up a default keyboard and mouse, and events then travel from the server to the attached
 * handlers by priority. The last two tests install a fake backend that logs platform calls and can
 * be told which result to return, so the order and arguments of the device calls can be compared
 * as text.
 */
#include "graphics/input/InputServer.h"

#include <gtest/gtest.h>

#include "graphics/display/Win32DisplayDevice.h"
#include "platform/gfx/WindowSystem.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "support/ClassRegistration.h"

#include <string>
#include <vector>

namespace {

// Writes "<name>:<event type>" for every event it sees.
class RecordingHandler : public Input::InputHandler {
public:
    // The log is borrowed, not owned, so it must outlive every handler that writes to it. The test
    // below declares the vector before the server, and so it is destroyed after it.
    RecordingHandler(std::vector<std::string>* log, const char* name) : _log(log), _name(name) {}
    bool OnEvent(const Input::InputEvent& event) override {
        _log->push_back(_name + ":" + std::to_string(event.GetType()));
        // The base class's answer is handed back unchanged, so recording adds no decision of its
        // own about the event. The priority test needs this, since three recorders must all see
        // one event.
        return Input::InputHandler::OnEvent(event);
    }

private:
    std::vector<std::string>* _log;
    std::string _name;
};

TEST(InputServerTest, ClassesAreRegistered) {
    // The third string of each row is the first string of another row, or Core::RefCounted at the
    // root. Input::Mouse, for example, leads through Win32::Win32Mouse and Base::MouseBase to
    // Input::InputHandler.
    const TestSupport::RegisteredClass classes[] = {
        {"Input::InputHandler", "INPH", "Core::RefCounted"},
        {"Base::KeyboardBase", "KBBS", "Input::InputHandler"},
        {"Input::Keyboard", "KBRD", "Base::KeyboardBase"},
        {"Base::MouseBase", "MSBS", "Input::InputHandler"},
        {"Win32::Win32Mouse", "W3MS", "Base::MouseBase"},
        {"Input::Mouse", "MOUS", "Win32::Win32Mouse"},
        {"Base::InputServerBase", "IPSB", "Core::RefCounted"},
        {"Win32::Win32InputServer", "W3IS", "Base::InputServerBase"},
        {"Input::InputServer", "INPS", "Win32::Win32InputServer"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST(InputServerTest, OneInstanceWithItsDefaultDevicesWhileOpen) {
    // Holds only if no earlier test in the process still keeps a server alive.
    EXPECT_EQ(Input::InputServer::Instance(), nullptr);
    {
        // The inner block drops the last reference, so the null checks after it see the destroyed
        // server and not merely the closed one.
        Ptr<Input::InputServer> server = Input::InputServer::Create();
        EXPECT_EQ(Input::InputServer::Instance(), server.Get());
        // One object answers for both classes, so the two instance pointers must be set and
        // cleared together.
        EXPECT_EQ(Win32::Win32InputServer::Instance(), server.Get());
        // Creating the server is not enough to get devices; they exist from Open until Close.
        EXPECT_EQ(server->GetDefaultMouse(), nullptr);
        server->Open();
        ASSERT_NE(server->GetDefaultKeyboard(), nullptr);
        ASSERT_NE(server->GetDefaultMouse(), nullptr);
        server->Close();
        EXPECT_FALSE(server->IsOpen());
        EXPECT_EQ(server->GetDefaultKeyboard(), nullptr);
    }
    EXPECT_EQ(Input::InputServer::Instance(), nullptr);
    EXPECT_EQ(Win32::Win32InputServer::Instance(), nullptr);
}

TEST(InputServerTest, HandlersSeeEventsByPriorityThenAttachOrder) {
    std::vector<std::string> log;
    Ptr<Input::InputServer> server = Input::InputServer::Create();
    server->Open();  // keyboard, then mouse, both at priority 1
    // Attached in the reverse of the expected order, so attach order alone cannot pass. "third"
    // shares priority 1 with the two default devices and comes behind them because it was attached
    // later.
    server->AttachInputHandler(2, new RecordingHandler(&log, "late"));
    server->AttachInputHandler(1, new RecordingHandler(&log, "third"));
    server->AttachInputHandler(0, new RecordingHandler(&log, "first"));
    server->Reset();
    // The 3 is the numeric type of the event that Reset sends. The default devices write nothing
    // to this log, so three entries are all there is.
    EXPECT_EQ(log, (std::vector<std::string>{"first:3", "third:3", "late:3"}));
    server->Close();
}

TEST(InputServerTest, FramePassesDriveTheDefaultDevices) {
    Ptr<Input::InputServer> server = Input::InputServer::Create();
    server->Open();
    Input::InputEvent down(Input::InputEvent::KeyDown);
    down.SetKeyCode(14);
    server->BeginFrame();
    server->PutEvent(down);
    // No key-up is ever sent: losing the focus makes the keyboard report held key 14 as gone up,
    // and the same event sets the mouse's flag.
    server->PutEvent(Input::InputEvent(Input::InputEvent::FocusLost));
    server->EndFrame();
    EXPECT_TRUE(server->GetDefaultKeyboard()->KeyWentUp(14));
    EXPECT_TRUE(server->GetDefaultMouse()->IsFocusLost());
    // Starts the next frame, which must not bring the key back as held.
    server->BeginFrame();
    EXPECT_FALSE(server->GetDefaultKeyboard()->KeyHeld(14));
    EXPECT_FALSE(server->IsQuitRequested());
    server->SetQuitRequested();
    EXPECT_TRUE(server->IsQuitRequested());
    server->Close();
}

// Answers 0 to every message. The window class needs a procedure, but the test looks at nothing it
// receives.
intptr_t InputServerTestWindowProc(Platform::Gfx::WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

TEST(InputServerTest, OpenAndCloseDriveTheDirectInputMouseInOrder) {
    namespace Gfx = Platform::Gfx;
    Gfx::FakeBackend backend;
    // Installed before the window and the server exist, so both use the fake. Being declared after
    // the backend, it is also destroyed before it.
    Gfx::ScopedBackend installed(backend);
    Gfx::WindowSystem& windows = backend.GetWindowSystem();
    Gfx::WindowClass windowClass;
    windowClass.procedure = InputServerTestWindowProc;
    // The display device's class name makes this window pass for the main window. Without one the
    // cooperative level is not set, as the next test shows.
    windowClass.className = Win32::Win32DisplayDevice::kWindowClassName;
    windows.RegisterClass(windowClass);
    const Gfx::WindowHandle window =
        windows.CreateWindow(0, windowClass.className, "main", 0, 0, 0, 1024, 768, nullptr);
    ASSERT_NE(window, nullptr);

    Gfx::CallLog& log = backend.GetLog();
    // Drops the calls made while setting up the window, so that what follows belongs to the
    // server.
    log.Clear();
    Ptr<Input::InputServer> server = Input::InputServer::Create();
    server->Open();
    const std::vector<std::string> opened = {
        "DirectInput::CreateDevice", "InputDevice::SetDataFormat", "InputDevice::SetCooperativeLevel",
        "InputDevice::SetProperty", "InputDevice::SetProperty", "InputDevice::Acquire"};
    std::vector<std::string> methods;
    for (const std::string& m : log.Methods()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It keeps the calls on DirectInput and its device, in order, and skips other
        // backend calls.
        if (m.rfind("DirectInput::", 0) == 0 || m.rfind("InputDevice::", 0) == 0) {
            methods.push_back(m);
        }
    }
    EXPECT_EQ(methods, opened);
    EXPECT_EQ(log.Calls("Backend::CreateDirectInput"), (std::vector<std::string>{"Backend::CreateDirectInput(0x800)"}));
    EXPECT_EQ(log.Calls("InputDevice::SetDataFormat"), (std::vector<std::string>{"InputDevice::SetDataFormat(24, 16, 2, 20, 11)"}));
    // Asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(log.Calls("InputDevice::SetCooperativeLevel").size(), 1u);
    EXPECT_NE(log.Calls("InputDevice::SetCooperativeLevel")[0].find("0x16"), std::string::npos);
    EXPECT_EQ(log.Calls("InputDevice::SetProperty"),
              (std::vector<std::string>{"InputDevice::SetProperty(1, 20, 16, 0, 0, 16)",
                                        "InputDevice::SetProperty(2, 20, 16, 0, 0, 1)"}));

    // A clean read leaves the device alone; an overflow or a failure re-acquires.
    struct Case { Gfx::Result read; size_t acquires; };
    const Case cases[] = {{Gfx::Results::Ok, 0}, {Gfx::Results::InputBufferOverflow, 1}, {Gfx::Results::Fail, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        // Each count must cover one OnFrame only. The Acquire logged by Open would otherwise turn
        // the expected 0 of the first case into 1.
        log.Clear();
        log.Script("InputDevice::GetDeviceData", {c.read});
        server->OnFrame();
        // One read per frame whatever its result: after re-acquiring, the device is not read again
        // until a later frame.
        EXPECT_EQ(log.Calls("InputDevice::GetDeviceData"), (std::vector<std::string>{"InputDevice::GetDeviceData(20, 16, 0x0)"}));
        EXPECT_EQ(log.Count("InputDevice::Acquire"), c.acquires);
    }

    log.Clear();
    server->Close();
    EXPECT_EQ(log.Count("InputDevice::Unacquire"), 1u);
    windows.DestroyWindow(window);
}

TEST(InputServerTest, WorksWithoutDirectInputOrWindow) {
    namespace Gfx = Platform::Gfx;
    Gfx::FakeBackend backend;
    Gfx::ScopedBackend installed(backend);
    // DirectInput fails to come up, yet Open must still provide a default mouse, and OnFrame must
    // not read a device that was never created.
    backend.GetLog().Script("Backend::CreateDirectInput", {Gfx::Results::Fail});
    Ptr<Input::InputServer> server = Input::InputServer::Create();
    server->Open();
    server->OnFrame();
    EXPECT_EQ(backend.GetLog().Count("InputDevice::GetDeviceData"), 0u);
    EXPECT_NE(server->GetDefaultMouse(), nullptr);
    server->Close();

    // Without the main window the cooperative level stays unset.
    backend.GetLog().Clear();
    // Opens the same server object a second time, which must work after Close. This time a device
    // is created, so it is acquired even though there is no window.
    server->Open();
    EXPECT_EQ(backend.GetLog().Count("InputDevice::SetCooperativeLevel"), 0u);
    EXPECT_EQ(backend.GetLog().Count("InputDevice::Acquire"), 1u);
    server->Close();
}

} // namespace
