#include "gameplay/W2DInputManager.h"

#include "game/BaseGameMessages.h"
#include "game/GameWorld.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Keyboard.h"
#include "graphics/input/Mouse.h"
#include "managers/CursorManager.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "support/RecordingPort.h"
#include "UITestScope.h"
#include "ui/Item.h"
#include "views/InterfaceManagerBase.h"
#include "views/MessageManagerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace GameplayTest {

// Declares what picking reads, as the graphics, input and item properties
// of a real blueprint do together.
class PickableProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(GameplayTest::PickableProperty);

public:
    void SetupDefaultAttributes() override {
        for (const Attr::AttributeDefinition* attr :
             {&Attr::Transform, &Attr::W2DEnabled, &Attr::W2DVisible, &Attr::W2DInputSize, &Attr::W2DInputClickMask,
              &Attr::Draggable, &Attr::NormalSize, &Attr::Container}) {
            CategoryManager::Instance()->AddAttr(*attr);
        }
    }
};

CORVANE_IMPLEMENT_CLASS(GameplayTest::PickableProperty, "GPPP", Game::Property);

// Takes drops, as a hot spot does.
class DropTakingProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(GameplayTest::DropTakingProperty);

public:
    void SetupAcceptedMessages() override {
        RegisterMessage(W2DInputFeature::Drop::MessageId);
        Game::Property::SetupAcceptedMessages();
    }
};

CORVANE_IMPLEMENT_CLASS(GameplayTest::DropTakingProperty, "GPDP", Game::Property);

} // namespace GameplayTest

namespace {

namespace IF = W2DInputFeature;

// Message windows that lie under the mouse while `over` is set.
class FakeMessageWindows : public MessageManagerBase {
public:
    bool HandleMouse(const Math::float2& /*mouse*/, bool click) override {
        clicks += click ? 1 : 0;
        return over;
    }
    bool over = false;
    int clicks = 0;
};

// The interface manager as the input manager sees it: a receiver of the
// pause requests.
class RecordingInterface : public InterfaceManagerBase {
public:
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (onMessage) {
            onMessage(message);
        }
    }
    std::function<void(const Ptr<Messaging::Message>&)> onMessage;
};

// The hall's items ("key", "lamp", "book") and its hot spot "lamp" with what
// picking reads, an open input server whose mouse the test moves, and the
// input manager. Every message an entity receives is logged as
// "name:Class"; the interface manager's and the sound manager's as well.
class W2DInputManagerPicking : public GameTest::GameWorld {
protected:
    W2DInputManagerPicking() {
        UseBlueprints(
            "<BluePrints><Entity type=\"Item\" cppclass=\"Entity\">"
            "<Property type=\"GameplayTest::PickableProperty\"/></Entity>"
            "<Entity type=\"HotSpot\" cppclass=\"Entity\">"
            "<Property type=\"GameplayTest::PickableProperty\"/>"
            "<Property type=\"GameplayTest::DropTakingProperty\"/></Entity></BluePrints>");
        Build(nullptr);
        _input->Open();
        _interface->onMessage = [port = Recorder("interface")](const Ptr<Messaging::Message>& message) {
            if (port->AcceptsMessage(*message->GetId())) {
                port->HandleMessage(message);
            }
        };
        _manager->OnActivate();
        _manager->AttachPort(Recorder("input"));
    }
    ~W2DInputManagerPicking() override {
        _manager->OnDeactivate();
        _input->Close();
    }

    // Drops are listed only where the entity takes them anyway: a port's
    // ids become its entity's.
    Ptr<TestSupport::RecordingPort> Recorder(const std::string& name, bool takesDrops = false) {
        Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort(
            {&IF::Clicked::MessageId, &IF::MouseIn::MessageId, &IF::MouseOut::MessageId, &IF::StartDrag::MessageId,
             &IF::StopDrag::MessageId, &IF::EmptyClick::MessageId, &BaseGameFeature::UpdateTransform::MessageId,
             &W2DGameFeature::ShowPauseScreen::MessageId, &W2DGameFeature::HidePauseScreen::MessageId});
        if (takesDrops) {
            port->RegisterMessage(IF::Drop::MessageId);
        }
        port->onMessage = [this, name](const Ptr<Messaging::Message>& message) {
            std::string line = name + ":" + message->GetClassName().AsCharPtr();
            if (message->CheckId(IF::StopDrag::MessageId)) {
                line += message.Cast<IF::StopDrag>()->guid.IsValid() ? "(guid)" : "(nil)";
            } else if (message->CheckId(IF::Drop::MessageId)) {
                line += "(" + std::string(message.Cast<IF::Drop>()->itemName.AsCharPtr()) + ")";
            } else if (message->CheckId(BaseGameFeature::UpdateTransform::MessageId)) {
                const Math::float4& p = message.Cast<BaseGameFeature::UpdateTransform>()->transform.row(3);
                line += "(" + std::to_string(static_cast<int>(p.x())) + "," + std::to_string(static_cast<int>(p.y())) +
                        "," + std::to_string(static_cast<long>(p.z())) + ")";
            }
            if (name != "interface" || line != "interface:W2DGameFeature::HidePauseScreen") {
                _log.push_back(line);
            }
        };
        return port;
    }

    // An item or the hot spot, attached, placed and logged under its name.
    Ptr<Game::Entity> Place(const char* category, const char* name, float x, float y, float z, float w = 100.0f,
                            float h = 100.0f, bool enabled = true, bool visible = true) {
        Ptr<Game::Entity> entity = Make(category, name);
        entity->SetMatrix44(Attr::Transform, Math::matrix44::translation(x, y, z));
        entity->SetFloat4(Attr::W2DInputSize, Math::float4(w, h, 0.0f, 0.0f));
        entity->SetFloat4(Attr::NormalSize, Math::float4(w, h, 0.0f, 0.0f));
        entity->SetBool(Attr::W2DEnabled, enabled);
        entity->SetBool(Attr::W2DVisible, visible);
        entity->GetDispatcher()->AttachPort(Recorder(name, std::string(category) == "HotSpot"));
        _entityManager->AttachEntity(entity);
        return entity;
    }

    // One frame: the mouse at (x, y), the left button's changes, then the
    // input manager's begin-frame pass.
    void Frame(float x, float y, bool down = false, bool up = false) {
        Input::Mouse& mouse = *_input->GetDefaultMouse();
        mouse.OnBeginFrame();
        _input->GetDefaultKeyboard()->OnBeginFrame();
        Input::InputEvent move(Input::InputEvent::MouseMove);
        move.SetPixelPosition(Math::float2(x, y));
        move.SetCursorInsideClient(true);
        mouse.OnEvent(move);
        if (down) {
            Button(Input::InputEvent::MouseButtonDown, x, y);
        }
        if (up) {
            Button(Input::InputEvent::MouseButtonUp, x, y);
        }
        _manager->OnBeginFrame();
    }
    void Button(Input::InputEvent::Type type, float x, float y) {
        Input::InputEvent event(type);
        event.SetMouseButton(0);
        event.SetPixelPosition(Math::float2(x, y));
        _input->GetDefaultMouse()->OnEvent(event);
    }
    // Press on one frame, release on the next.
    void Click(float x, float y) {
        Frame(x, y, true, false);
        Frame(x, y, false, true);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(_log);
        return taken;
    }

    Ptr<Input::InputServer> _input = Input::InputServer::Create();
    Ptr<RecordingInterface> _interface = new RecordingInterface;
    Ptr<CursorManager> _cursors = CursorManager::Create();
    Ptr<W2DInputManager> _manager = W2DInputManager::Create();
    std::vector<std::string> _log;
};

using Log = std::vector<std::string>;

bool CursorManagerUIHasMouse() {
    return CursorManager::HasInstance() && CursorManager::Instance()->uiHasMouse;
}

TEST_F(W2DInputManagerPicking, TheDeepestRectangleUnderTheMouseWinsAndTheLaterOfEqualDepths) {
    Ptr<Game::Entity> key = Place("Item", "key", 100, 100, 200);
    Ptr<Game::Entity> lamp = Place("Item", "lamp", 150, 150, 300);
    Ptr<Game::Entity> book = Place("Item", "book", 150, 150, 300);
    struct Case {
        float x, y;
        const char* expected;  // null: nothing
    };
    const Case cases[] = {
        {120, 120, "key"},   // only the key
        {160, 160, "book"},  // lamp and book at 300 over the key: the later candidate
        {100, 100, "key"},   // the left and top edges are inside
        {200, 110, nullptr},  // the right edge is outside
        {99.9f, 150, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const Ptr<Game::Entity> picked = _manager->PickEntities(c.x, c.y);
        if (c.expected == nullptr) {
            EXPECT_FALSE(picked.IsValid());
        } else {
            ASSERT_TRUE(picked.IsValid());
            EXPECT_EQ(picked->GetString(Attr::Name), Util::String(c.expected));
        }
    }
    // Skipped: ignored entities, the categories that never take the mouse.
    _manager->ignoredEntities.Append(book);
    EXPECT_EQ(_manager->PickEntities(160, 160), lamp);
    lamp->SetCategory("Particle");
    EXPECT_EQ(_manager->PickEntities(160, 160), key);
    lamp->SetCategory("Item");
    _manager->ignoredEntities.Clear();

    // The disabled but visible come after every enabled candidate: at an
    // equal depth the disabled key wins over the later enabled book.
    key->SetMatrix44(Attr::Transform, Math::matrix44::translation(150, 150, 300));
    key->SetBool(Attr::W2DEnabled, false);
    EXPECT_EQ(_manager->PickEntities(160, 160), key);
    key->SetMatrix44(Attr::Transform, Math::matrix44::translation(150, 150, 299));
    EXPECT_EQ(_manager->PickEntities(160, 160), book);
}

TEST_F(W2DInputManagerPicking, EnabledEntitiesArePickedHiddenOrNotAndDisabledOnesOnlyWhileVisible) {
    struct Case {
        bool enabled, visible, picked;
    };
    const Case cases[] = {{true, true, true}, {true, false, true}, {false, true, true}, {false, false, false}};
    Ptr<Game::Entity> key = Place("Item", "key", 0, 0, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enabled) + std::to_string(c.visible));
        key->SetBool(Attr::W2DEnabled, c.enabled);
        key->SetBool(Attr::W2DVisible, c.visible);
        EXPECT_EQ(_manager->PickEntities(50, 50).IsValid(), c.picked);
    }
}

// Hostile rows never crash and never take the mouse.
TEST_F(W2DInputManagerPicking, NonFiniteOrNonPositiveRectanglesAreNeverPicked) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Math::float4 position;
        Math::float4 size;
    };
    const Case cases[] = {
        {"NaN size", {0, 0, 10, 1}, {nan, 100, 0, 0}},
        {"infinite size", {0, 0, 10, 1}, {inf, inf, 0, 0}},
        {"negative size", {200, 200, 10, 1}, {-100, -100, 0, 0}},
        {"zero height", {0, 0, 10, 1}, {100, 0, 0, 0}},
        {"NaN position", {nan, 0, 10, 1}, {100, 100, 0, 0}},
        {"NaN depth", {0, 0, nan, 1}, {100, 100, 0, 0}},
        {"infinite corner", {-inf, -inf, 10, 1}, {100, 100, 0, 0}},
    };
    Ptr<Game::Entity> key = Place("Item", "key", 0, 0, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Math::matrix44 transform;
        transform.row(3) = c.position;
        key->SetMatrix44(Attr::Transform, transform);
        key->SetFloat4(Attr::W2DInputSize, c.size);
        EXPECT_FALSE(_manager->PickEntities(150, 50).IsValid());
    }
    // A click mask that names no loaded mask clicks in the whole rectangle.
    key->SetMatrix44(Attr::Transform, Math::matrix44::translation(0, 0, 10));
    key->SetFloat4(Attr::W2DInputSize, Math::float4(100, 100, 0, 0));
    key->SetString(Attr::W2DInputClickMask, "no/such/model");
    EXPECT_EQ(_manager->PickEntities(99, 99), key);
}

TEST_F(W2DInputManagerPicking, HoverChangesSendOneMouseOutAndOneMouseIn) {
    Place("Item", "key", 0, 0, 10);
    Place("Item", "lamp", 200, 0, 10);
    Frame(50, 50);
    Frame(60, 60);  // still on the key: nothing
    Frame(250, 50);
    Frame(500, 500);
    EXPECT_EQ(Take(), (Log{"key:W2DInputFeature::MouseIn", "key:W2DInputFeature::MouseOut",
                           "lamp:W2DInputFeature::MouseIn", "lamp:W2DInputFeature::MouseOut"}));
}

TEST_F(W2DInputManagerPicking, ClicksActOnReleaseOverThePressedEntity) {
    Ptr<Game::Entity> key = Place("Item", "key", 0, 0, 10);
    Place("Item", "lamp", 200, 0, 10);
    Frame(50, 50);
    Take();
    Click(50, 50);
    EXPECT_EQ(Take(), (Log{"key:W2DInputFeature::Clicked"}));
    EXPECT_FALSE(_manager->lastPressEmpty);

    // Pressed on the key, released on the lamp: no click.
    Frame(50, 50, true);
    Frame(250, 50, false, true);
    EXPECT_EQ(Take(), (Log{"key:W2DInputFeature::MouseOut", "lamp:W2DInputFeature::MouseIn"}));

    // A press and a release in one frame count as a press only.
    Frame(250, 50, true, true);
    EXPECT_TRUE(Take().empty());
}

TEST_F(W2DInputManagerPicking, AClickBesideEverythingIsAnEmptyClickWithItsSound) {
    Ptr<SoundManager> sound = SoundManager::Create();
    Place("Item", "key", 0, 0, 10);
    Frame(500, 500, true);
    EXPECT_TRUE(_manager->lastPressEmpty);
    Frame(500, 500, false, true);
    EXPECT_EQ(Take(), (Log{"input:W2DInputFeature::EmptyClick"}));

    // A "Quad" is an empty click too.
    Ptr<Game::Entity> lamp = Place("Item", "lamp", 400, 400, 10);
    lamp->SetCategory("Quad");
    Frame(450, 450);
    Take();
    Click(450, 450);
    EXPECT_EQ(Take(), (Log{"input:W2DInputFeature::EmptyClick"}));
}

TEST_F(W2DInputManagerPicking, ADraggableEntityFollowsTheMouseAndIsDroppedOnAnEntityThatTakesIt) {
    Ptr<Game::Entity> key = Place("Item", "key", 0, 0, 10, 40, 20);
    key->SetBool(Attr::Draggable, true);
    Ptr<Game::Entity> door = Place("HotSpot", "lamp", 300, 300, 5);
    Frame(10, 10);
    Take();
    Click(10, 10);  // the release starts the drag
    EXPECT_EQ(_manager->GetDraggedEntity(), key);
    EXPECT_FLOAT_EQ(_manager->GetSavedDepth(), 10.0f);
    EXPECT_EQ(Take(), (Log{"key:W2DInputFeature::StartDrag", "key:BaseGameFeature::UpdateTransform(-10,0,1510000)"}));

    Frame(100, 200);
    // Not picked while dragged: the mouse is over nothing else.
    EXPECT_EQ(Take(), (Log{"key:W2DInputFeature::MouseOut", "key:BaseGameFeature::UpdateTransform(80,190,1510000)"}));
    Click(350, 350);
    // The depth goes back before the drop (no transformable property here
    // writes the dragged positions into "Transform").
    EXPECT_EQ(Take(), (Log{"lamp:W2DInputFeature::MouseIn", "key:BaseGameFeature::UpdateTransform(330,340,1510000)",
                           "key:BaseGameFeature::UpdateTransform(0,0,10)", "lamp:W2DInputFeature::Drop(key)"}));
    EXPECT_FALSE(_manager->GetDraggedEntity().IsValid());
}

TEST_F(W2DInputManagerPicking, ADragEndsWithStopDragOnEscapeOnAPressElsewhereAndOnSave) {
    Ptr<Game::Entity> key = Place("Item", "key", 0, 0, 10, 40, 20);
    key->SetBool(Attr::Draggable, true);
    struct Case {
        const char* how;
        const char* stop;
    };
    const Case cases[] = {{"escape", "key:W2DInputFeature::StopDrag(guid)"},
                          {"press", "key:W2DInputFeature::StopDrag(nil)"},
                          {"save", "key:W2DInputFeature::StopDrag(nil)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        key->SetMatrix44(Attr::Transform, Math::matrix44::translation(0, 0, 10));
        Frame(10, 10);
        Click(10, 10);
        ASSERT_TRUE(_manager->GetDraggedEntity().IsValid());
        Take();
        if (std::string(c.how) == "escape") {
            Input::InputEvent escape(Input::InputEvent::KeyDown);
            escape.SetKeyCode(9);
            _input->GetDefaultKeyboard()->OnEvent(escape);
            _manager->OnBeginFrame();
        } else if (std::string(c.how) == "press") {
            Frame(700, 700, true);
        } else {
            _manager->OnSave();
        }
        const Log log = Take();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], "key:BaseGameFeature::UpdateTransform(0,0,10)");  // the saved depth again
        EXPECT_EQ(log.back(), c.stop);
        EXPECT_FALSE(_manager->GetDraggedEntity().IsValid());
        Frame(700, 700, false, true);
    }
}

TEST_F(W2DInputManagerPicking, FocusLossShowsThePauseScreenAndBlockedInputSendsNothing) {
    Place("Item", "key", 0, 0, 10);
    Frame(50, 50);
    Take();
    _input->GetDefaultMouse()->OnEvent(Input::InputEvent(Input::InputEvent::FocusLost));
    _manager->OnBeginFrame();
    Frame(500, 500, true);  // no mouse processing while the focus is away
    EXPECT_EQ(Take(), (Log{"interface:W2DGameFeature::ShowPauseScreen", "interface:W2DGameFeature::ShowPauseScreen"}));
    _input->GetDefaultMouse()->OnEvent(Input::InputEvent(Input::InputEvent::FocusGained));

    _manager->SetInputEnabled(false);
    EXPECT_EQ(Take(), (Log{"key:W2DInputFeature::MouseOut"}));
    Click(50, 50);
    Frame(500, 500);
    EXPECT_TRUE(Take().empty());
    _manager->SetInputEnabled(true);
    Frame(50, 50);  // still the hovered entity: no new MouseIn
    EXPECT_TRUE(Take().empty());
}

// Over a message window the world has nothing under the mouse: the hovered
// entity leaves once (it used to leave and come back every frame), and a
// press there is the window's.
TEST_F(W2DInputManagerPicking, AMessageWindowTakesTheHoverOnceAndItsPresses) {
    Ptr<FakeMessageWindows> windows = new FakeMessageWindows;
    Place("Item", "key", 0, 0, 10);
    Frame(50, 50);
    Take();
    windows->over = true;
    for (int i = 0; i < 3; i++) {
        Frame(50, 50);
    }
    Click(50, 50);
    EXPECT_EQ(Take(), (Log{"key:W2DInputFeature::MouseOut"}));
    EXPECT_EQ(windows->clicks, 1);
    windows->over = false;
    Frame(50, 50);
    EXPECT_EQ(Take(), (Log{"key:W2DInputFeature::MouseIn"}));

    // A dialogue window that keeps the mouse from the world.
    _manager->SetMessageWindowHasMouse(true);
    Click(50, 50);
    EXPECT_EQ(Take(), (Log{"key:W2DInputFeature::MouseOut"}));
    _manager->SetMessageWindowHasMouse(false);
}

// With the UI: a window of the element at pixels (0..200, 0..200) over the
// key, whose clicks stay the UI's unless the window is "Secondary" or its
// root ignores input.
class W2DInputManagerWindows : public W2DInputManagerPicking {
protected:
    W2DInputManagerWindows() {
        _ui->Open();
        _window = UITest::OpenWindow();
        UITest::Attach(_window->GetRootCanvas(), Math::float2(100, 100), Math::float2(200, 200));
        _ui->AttachWindow(_window);
        _key = Place("Item", "key", 0, 0, 10);
    }
    ~W2DInputManagerWindows() override { _ui->Close(); }
    void UIFrame(float x, float y, bool down = false, bool up = false) {
        _scripted.Mouse(x, y, down ? 1 : 0, down ? 1 : 0, up ? 1 : 0);
        _ui->HandleInput();
        Frame(x, y, down, up);
    }

    UITest::GraphicsRecorder _graphics;
    UITest::ScriptedInput _scripted;
    Ptr<UIManager> _ui = UIManager::Create();
    Ptr<UIRenderer> _renderer = UIRenderer::Create();
    Ptr<Window> _window;
    Ptr<Game::Entity> _key;
};

TEST_F(W2DInputManagerWindows, AWindowTakesTheMouseUnlessSecondaryOrIgnoringInput) {
    UIFrame(50, 50);
    UIFrame(50, 50, true);
    UIFrame(50, 50, false, true);
    EXPECT_TRUE(Take().empty());  // the window has it
    EXPECT_TRUE(CursorManagerUIHasMouse());

    _window->SetTitle("Secondary");
    UIFrame(50, 50);
    UIFrame(50, 50, true);
    UIFrame(50, 50, false, true);
    EXPECT_EQ(Take(), (Log{"key:W2DInputFeature::MouseIn", "key:W2DInputFeature::Clicked"}));
    EXPECT_FALSE(CursorManagerUIHasMouse());

    // Ignoring input, the window lets hovers through but every click is empty.
    _window->SetTitle("Panel");
    _window->GetRootCanvas()->SetIgnoreInput(true);
    UIFrame(60, 60);
    UIFrame(60, 60, true);
    EXPECT_FALSE(_manager->lastPressEmpty);  // a window lies under the mouse
    UIFrame(60, 60, false, true);
    EXPECT_EQ(Take(), (Log{"input:W2DInputFeature::EmptyClick"}));
}

// In a game's frame the world reads the mouse before the UI does: a tap
// that jumps the pointer onto or off a window in one frame is judged where
// it lands, not where the UI saw the mouse the frame before.
TEST_F(W2DInputManagerWindows, AJumpingTapIsJudgedWhereItLands) {
    Place("Item", "lamp", 300, 300, 20);
    struct Case {
        float fromX, fromY, toX, toY;
        Log expected;
    };
    const Case cases[] = {
        {50, 50, 350, 350, {"lamp:W2DInputFeature::MouseIn", "lamp:W2DInputFeature::Clicked"}},
        {350, 350, 50, 50, {"lamp:W2DInputFeature::MouseOut"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toX);
        UIFrame(c.fromX, c.fromY);
        Take();
        Frame(c.toX, c.toY, true);
        Frame(c.toX, c.toY, false, true);
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(W2DInputManagerWindows, ACarriedItemIsDroppedOnATakerClicksASwitchSpotAndElseGoesBack) {
    _window->Close();
    _ui->DetachWindow(_window);
    Ptr<Game::Entity> door = Place("HotSpot", "lamp", 300, 300, 20);
    Ptr<Item> carried = Item::Create();
    Util::Guid itemGuid;
    itemGuid.Generate();
    carried->SetGuid(itemGuid);
    struct Case {
        float x, y;
        const char* category;
        const char* expected;
    };
    const Case cases[] = {
        {350, 350, "HotSpot", "lamp:W2DInputFeature::Drop()"},
        {50, 50, "SwitchSpot", "key:W2DInputFeature::Clicked"},
        {50, 50, "Item", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        _key->SetCategory(c.category);
        _ui->SetCursorElement(carried);
        UIFrame(c.x, c.y);
        Take();
        UIFrame(c.x, c.y, true);
        UIFrame(c.x, c.y, false, true);
        const Log log = Take();
        if (c.expected == nullptr) {
            EXPECT_TRUE(log.empty());
            EXPECT_FALSE(_ui->HasCursorElement());  // back to the inventory
        } else {
            EXPECT_EQ(log, (Log{c.expected}));
        }
        _ui->SetCursorElement(nullptr);
    }
}

} // namespace
