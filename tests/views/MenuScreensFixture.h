/*
 * Sets up a small world in which tests drive the menu screens and read back what the screens asked
 * for. Recorders in place of the sound and interface managers, and the application's requestState
 * hook, append lines to one shared log, so a test can check the requests and their order together.
 * A test prepares state with WritePlayer, Profile and SetGlobal, then sends input through Post,
 * which goes straight to a handler, or through KeyboardFrame, which runs one whole input frame
 * around a callback.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/util/Guid.h"
#include "game/ApplicationSeams.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "game/LoaderServer.h"
#include "game/UserProfile.h"
#include "graphics/input/InputEvent.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Key.h"
#include "io/AssignRegistry.h"
#include "io/IoSandbox.h"
#include "managers/ChangePlayerManager.h"
#include "managers/FontManager.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "managers/TextsManagerBase.h"
#include "platform/FileSystem.h"
#include "support/FileContents.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/UIEvent.h"
#include "ui/UITestScope.h"
#include "ui/Window.h"
#include "views/InterfaceManagerBase.h"

namespace MenuScreensTest {

using Log = std::vector<std::string>;

// The sound manager, the interface manager and the application as the menu
// screens reach them: one log of what they were asked.
class RecordingSound : public SoundManager {
public:
    // The log is borrowed, not owned, so it must outlive the recorder. The fixture ensures this by
    // declaring _log above both recorders.
    explicit RecordingSound(Log* log) : _log(log) {}
    // Messages with another id leave no log line and are not passed on to the base class. A start
    // of the effect "click" is logged as "effect click".
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(W2DGameFeature::StartEffect::MessageId)) {
            _log->push_back("effect " + std::string(message.Cast<W2DGameFeature::StartEffect>()->sound.AsCharPtr()));
        }
    }

private:
    Log* _log;
};

class RecordingInterfaces : public InterfaceManagerBase {
public:
    explicit RecordingInterfaces(Log* log) : _log(log) {}
    // A request for "menu" with visible set is logged as "interface menu shown", and without it as
    // plain "interface menu", so the missing suffix is what tells a hide from a show.
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(W2DGameFeature::SetInterface::MessageId)) {
            const auto& set = *message.Cast<W2DGameFeature::SetInterface>();
            _log->push_back("interface " + std::string(set.interface.AsCharPtr()) + (set.visible ? " shown" : ""));
        } else if (message->CheckId(W2DGameFeature::SetEscapeWindow::MessageId)) {
            _log->push_back(message.Cast<W2DGameFeature::SetEscapeWindow>()->show ? "escape window shown"
                                                                                   : "escape window hidden");
        }
    }

private:
    Log* _log;
};

class MenuTexts : public TextsManagerBase {
public:
    // Fills the base class's table directly, keyed by Guid, so a test needs no text file.
    void Set(const char* id, const char* text) { _texts.Add(Util::Guid::FromStringStatic(id), text); }
};

// The demo's layouts, a font manager on the test fonts (the chooser's
// "MinionProMedium18": "a" 10 pixels wide, "A" 12, " " 4), the menus' texts,
// the globals, a loader server over a sandboxed profiles folder with the
// player-change manager, a keyboard, a stepped game clock, and recorders.
class Fixture : public ::testing::Test {
protected:
    // The "fnt" assign has to be in place before the font manager is activated, and the loader
    // server gets its profile before the player manager is.
    Fixture() {
        IO::AssignRegistry::Instance()->SetAssign(
            IO::Assign("fnt", ("file:///" + std::string(CORVANE_TEST_DATA) + "/views/fnt").c_str()));
        _fonts->OnActivate();
        _texts->Set("7CBE3DF3-BDB9-4def-B181-8B1F2356E765", "Welcome");
        _texts->Set("A15E405C-7C39-426b-9A1E-45586E7512DF", "Player");
        _loader->SetUserProfile(Profile("player_1"));
        _players->OnActivate();
        _input->Open();
        Game::Application().requestState = [this](const Util::String& state) {
            _log.push_back("state " + std::string(state.AsCharPtr()));
        };
    }
    ~Fixture() override {
        // The requestState hook captured this fixture, so it is replaced before the log it writes
        // to is destroyed. The rest is undone in the reverse order of the constructor.
        Game::Application() = Game::ApplicationSeams();
        _input->Close();
        _players->OnDeactivate();
        _fonts->OnDeactivate();
    }

    std::string Folder(const std::string& name) const { return _sandbox / ("appdata/Quellant/Corvane/" + name); }
    // A saved named player n.
    void WritePlayer(int n, const std::string& nickname) {
        // For n = 2 this writes player_2/player_2.xml with nickname_index 2, and an empty
        // world.db4 beside it. The nickname goes into the XML unescaped, so it must not contain
        // quotes or markup. A failed ASSERT leaves only this helper, and the calling test runs on.
        const std::string name = "player_" + std::to_string(n);
        Platform::FileSystem::CreateDirectories(Folder(name).c_str());
        ASSERT_TRUE(TestSupport::WriteFile(
            Folder(name) + "/" + name + ".xml",
            "<?xml version=\"1.0\"?>\n<Profile>\n<attrName title=\"nickname\" type=\"string\" value=\"" + nickname +
                "\"/>\n<attrName title=\"nickname_index\" type=\"int\" value=\"" + std::to_string(n) + "\"/>\n</Profile>\n"));
        ASSERT_TRUE(TestSupport::WriteFile(Folder(name) + "/world.db4", ""));
    }
    // The profile as the loader server keeps it: loaded when its file reads.
    static Ptr<UserProfile> Profile(const char* name) {
        // The result of Load is not looked at, so a name without a saved file still gives a
        // profile. The constructor calls this for player_1 before a test body can write any
        // player.
        Ptr<UserProfile> profile = UserProfile::Create();
        profile->SetName(name);
        profile->Load(Util::String());
        return profile;
    }
    void SetGlobal(const Attr::AttrId& id, const Util::String& value) { _globals->SetString(id, value); }

    // A UI event of the element, as its window posts it.
    static void Post(const Ptr<Messaging::Dispatcher>& handler, const Ptr<Element>& element, uint32_t type,
                     uint32_t button = 0) {
        Ptr<UIEvent> event = UIEvent::Create();
        event->SetElement(element);
        event->SetType(type);
        event->SetButton(button);
        handler->HandleMessage(event.Cast<Messaging::Message>());
    }

    // One frame of the keyboard: the characters typed and the keys that go
    // down (or, with up, come up) in it, then the callback.
    template <class FRAME>
    void KeyboardFrame(const std::string& typed, const char* key, bool up, FRAME frame) {
        _input->BeginFrame();
        for (char c : typed) {
            Input::InputEvent event(Input::InputEvent::Character);
            // The cast keeps bytes above 127 positive: 0xE9 arrives as 233 and not as a huge
            // sign-extended value.
            event.SetCharacter(static_cast<unsigned char>(c));
            _input->PutEvent(event);
        }
        if (key != nullptr) {
            Input::InputEvent event(up ? Input::InputEvent::KeyUp : Input::InputEvent::KeyDown);
            event.SetKeyCode(static_cast<uint32_t>(Input::Key::FromString(key)));
            _input->PutEvent(event);
        }
        // The events are queued and the clock is moved before the callback, so the code under test
        // sees both within the same frame. A key pressed here gets no release of its own; that
        // takes a second call with up set.
        _time->UpdateTime(1.0 / 60.0, ++_frame);
        frame();
        _input->EndFrame();
    }

    IoTest::Sandbox _sandbox;
    UITest::Scope _scope{CORVANE_DEMO_DATA};
    Log _log;
    Ptr<GameTimeSource> _time = GameTimeSource::Create();
    uint32_t _frame = 0;
    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<BaseGameFeatureUnit> _base = BaseGameFeatureUnit::Create();
    Ptr<LoaderServer> _loader = LoaderServer::Create();
    Ptr<ChangePlayerManager> _players = ChangePlayerManager::Create();
    Ptr<FontManager> _fonts = FontManager::Create();
    Ptr<MenuTexts> _texts{new MenuTexts()};
    Ptr<RecordingSound> _sound{new RecordingSound(&_log)};
    Ptr<RecordingInterfaces> _interfaces{new RecordingInterfaces(&_log)};
    Ptr<Input::InputServer> _input = Input::InputServer::Create();
};

} // namespace MenuScreensTest
