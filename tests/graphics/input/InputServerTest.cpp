#include "graphics/input/InputServer.h"

#include <gtest/gtest.h>

#include "support/ClassRegistration.h"

#include <string>
#include <vector>

namespace {

// Writes "<name>:<event type>" for every event it sees.
class RecordingHandler : public Input::InputHandler {
public:
    RecordingHandler(std::vector<std::string>* log, const char* name) : _log(log), _name(name) {}
    bool OnEvent(const Input::InputEvent& event) override {
        _log->push_back(_name + ":" + std::to_string(event.GetType()));
        return Input::InputHandler::OnEvent(event);
    }

private:
    std::vector<std::string>* _log;
    std::string _name;
};

TEST(InputServerTest, ClassesAreRegistered) {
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
    EXPECT_EQ(Input::InputServer::Instance(), nullptr);
    {
        Ptr<Input::InputServer> server = Input::InputServer::Create();
        EXPECT_EQ(Input::InputServer::Instance(), server.Get());
        EXPECT_EQ(Win32::Win32InputServer::Instance(), server.Get());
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
    server->AttachInputHandler(2, new RecordingHandler(&log, "late"));
    server->AttachInputHandler(1, new RecordingHandler(&log, "third"));
    server->AttachInputHandler(0, new RecordingHandler(&log, "first"));
    server->Reset();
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
    server->PutEvent(Input::InputEvent(Input::InputEvent::FocusLost));
    server->EndFrame();
    EXPECT_TRUE(server->GetDefaultKeyboard()->KeyWentUp(14));
    EXPECT_TRUE(server->GetDefaultMouse()->IsFocusLost());
    server->BeginFrame();
    EXPECT_FALSE(server->GetDefaultKeyboard()->KeyHeld(14));
    EXPECT_FALSE(server->IsQuitRequested());
    server->SetQuitRequested();
    EXPECT_TRUE(server->IsQuitRequested());
    server->Close();
}

} // namespace
