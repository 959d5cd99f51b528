/*
 * Takes an item through being picked up, carried, put back and flown home, with the game around it
 * replaced by a recorder. The item reaches the game in two ways, by messages on the UI manager's
 * dispatcher and by the functions in UI::Seams(), and both write into one log, so their order can
 * be compared. The fixture fills the seams and attaches the item with its home at its own
 * position; the destructor empties the seams again. Tests either play whole frames through the
 * manager with Frame or step the item alone with Update.
 */
#include "ui/Item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestScope.h"
#include "foundation/messaging/Dispatcher.h"
#include "foundation/messaging/Port.h"
#include "support/ClassRegistration.h"
#include "ui/UIAnimator.h"

// Stand-ins of the hidden-object input's two messages, outside the anonymous
// namespace so that their registration functions have a use.
namespace ItemTestMessages {

class ClickedStandIn : public Messaging::Message {
    CORVANE_DECLARE_CLASS(ClickedStandIn);
    CORVANE_DECLARE_MSGID;

public:
    Util::Guid guid;
    // Shows up in the log as the suffix " inventory", so a click reported with the wrong origin
    // fails the comparison.
    bool fromInventory = false;
};
CORVANE_IMPLEMENT_CLASS(ClickedStandIn, "tCLK", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(ClickedStandIn);

class StopDragStandIn : public Messaging::Message {
    CORVANE_DECLARE_CLASS(StopDragStandIn);
    CORVANE_DECLARE_MSGID;

public:
    Util::Guid guid;
};
CORVANE_IMPLEMENT_CLASS(StopDragStandIn, "tSTD", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(StopDragStandIn);

} // namespace ItemTestMessages

namespace {

using ItemTestMessages::ClickedStandIn;
using ItemTestMessages::StopDragStandIn;
using Math::float2;
using Log = std::vector<std::string>;

// The game above the UI as the item meets it: the input messages arrive on
// the UI manager's dispatcher, the play-screen calls are listed.
class GameRecorder : public Messaging::Port {
public:
    explicit GameRecorder(Log* log) : _log(log) {}
    void SetupAcceptedMessages() override {
        RegisterMessage(ClickedStandIn::MessageId);
        RegisterMessage(StopDragStandIn::MessageId);
    }
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(ClickedStandIn::MessageId)) {
            const auto* clicked = static_cast<const ClickedStandIn*>(message.Get());
            _log->push_back(std::string("clicked ") + clicked->guid.AsString().AsCharPtr() +
                            (clicked->fromInventory ? " inventory" : ""));
        } else {
            // Only two message ids are registered, so a message that is not a click must be a
            // stop-drag; the cast relies on that. Registering a third id would need its own branch
            // here.
            const auto* stop = static_cast<const StopDragStandIn*>(message.Get());
            _log->push_back(std::string("stopdrag ") + stop->guid.AsString().AsCharPtr());
        }
    }

private:
    // Not owned. It points at the fixture's log, into which the seams write as well.
    Log* _log;
};

class ItemTest : public UITest::WindowTest {
protected:
    // The member initialisers below run before this body, so the item and its guid already exist
    // here. The WindowTest base, which supplies the scope and the root canvas, is built earlier
    // still.
    ItemTest() {
        Ptr<GameRecorder> port(new GameRecorder(&_log));
        // Called by hand before AttachPort, so the accepted ids are in place when the dispatcher
        // gets the port.
        port->SetupAcceptedMessages();
        _scope.manager->GetEventDispatcher()->AttachPort(port);
        UI::GameSeams& seams = UI::Seams();
        seams.createClicked = [](const Util::Guid& guid, bool fromInventory) {
            Ptr<ClickedStandIn> message = ClickedStandIn::Create();
            message->guid = guid;
            message->fromInventory = fromInventory;
            return Ptr<Messaging::Message>(message);
        };
        seams.createStopDrag = [](const Util::Guid& guid) {
            Ptr<StopDragStandIn> message = StopDragStandIn::Create();
            message->guid = guid;
            return Ptr<Messaging::Message>(message);
        };
        // These three functions capture the fixture. They must not outlive it, which is why the
        // destructor clears them.
        seams.setPanelSwitching = [this](bool on) { _log.push_back(on ? "switching on" : "switching off"); };
        seams.hideQuestPanel = [this](bool instant) { _log.push_back(instant ? "hide instant" : "hide"); };
        seams.showQuestPanel = [this]() { _log.push_back("show"); };
        _item->SetGuid(_guid);
        _item->SetPosition(float2(500, 700));
        _item->SetSize(float2(64, 64));
        // Home equals the start position, so by default a flight home covers no distance. Tests
        // that need a real flight move one of the two.
        _item->SetHomePosition(float2(500, 700));
        _root->AttachChild(_item);
    }
    ~ItemTest() override { EmptySeams(); }
    // Static and apart from the destructor, so that a test can also run the item with no game
    // attached.
    static void EmptySeams() {
        UI::GameSeams& seams = UI::Seams();
        seams.createClicked = nullptr;
        seams.createStopDrag = nullptr;
        seams.setPanelSwitching = nullptr;
        seams.hideQuestPanel = nullptr;
        seams.showQuestPanel = nullptr;
    }
    // Plays one frame with the mouse at a pixel position and returns a copy of what was logged in
    // that frame alone. Frames in a row with down set to 1 each act as a new press; the tests send
    // no release in between.
    Log Frame(float x, float y, uint8_t down = 0) {
        _log.clear();
        _scope.input.Mouse(x, y, down);
        _scope.manager->Update();
        return _log;
    }
    std::string GuidText() const { return _guid.AsString().AsCharPtr(); }

    Log _log;
    Util::Guid _guid = Util::Guid::FromStringStatic("6f1c0a52-4f0e-4d3b-9d55-5b8a0a3f7c21");
    Ptr<Item> _item = Item::Create();
};

TEST_F(ItemTest, IsRegisteredAndPickable) {
    TestSupport::ExpectRegistered({"Item", "UILI", "Element"});
    EXPECT_TRUE(UIElementFactory::Instance()->ClassExists("Item"));
    const Ptr<Item> fresh = Item::Create();
    // A new item has neither position nor home set, yet it counts as resting at home and can be
    // picked up.
    EXPECT_TRUE(fresh->IsPickable());
    EXPECT_TRUE(fresh->IsAtHome());
}

TEST_F(ItemTest, AClickAnnouncesThePickUpOnceAndNothingWhileCarried) {
    EXPECT_EQ(Frame(500, 700, 1), (Log{"clicked " + GuidText() + " inventory", "switching on", "hide"}));
    ASSERT_EQ(_scope.manager->GetCursorElement(), _item);
    // While it is carried the item shrinks from 64 to 50 pixels a side; putting it back restores
    // the 64.
    UITEST_EXPECT_PIXELS(_item->GetSize(), float2(50, 50));

    // Carried: the press on it puts it back and announces no click.
    EXPECT_EQ(Frame(500, 700, 1), (Log{"stopdrag " + GuidText(), "show"}));
    // Home and position are the same, but the way home has still to be run through, so the item is
    // not at home yet.
    EXPECT_FALSE(_item->IsAtHome());
    UITEST_EXPECT_PIXELS(_item->GetSize(), float2(64, 64));
    // On its way home it is taken again.
    EXPECT_EQ(Frame(500, 700, 1), (Log{"clicked " + GuidText() + " inventory", "switching on", "hide"}));
    EXPECT_EQ(_scope.manager->GetCursorElement(), _item);
}

TEST_F(ItemTest, AnItemOnItsWayHomeIsTakenAgainWhereItIs) {
    // The way home starts where the element stayed while its picture was
    // carried: in its slot, which the player sees it in.
    _item->SetHomePosition(float2(300, 700));
    Frame(500, 700, 1);
    Frame(500, 700, 1);
    // A quarter of the 0.4 second flight per frame: from x = 500 towards 300 the first step covers
    // 200 * 0.1 / 0.4 = 50 pixels and ends at 450.
    _scope.input.frameTime = 0.1;
    Frame(900, 100);
    ASSERT_TRUE(_item->IsFlying());
    const float2 where = _item->GetPosition();
    UITEST_EXPECT_PIXELS(where, float2(450, 700));

    // Pressed at the spot the flight has reached, not in the slot. The press must break the flight
    // off and announce a normal pick-up.
    EXPECT_EQ(Frame(where.x(), where.y(), 1), (Log{"clicked " + GuidText() + " inventory", "switching on", "hide"}));
    EXPECT_EQ(_scope.manager->GetCursorElement(), _item);
    EXPECT_FALSE(_item->IsReturning());
    EXPECT_FALSE(_item->IsFlying());
    EXPECT_FALSE(_item->GetAnimator().IsValid());
    Frame(900, 100);
    UITEST_EXPECT_PIXELS(_item->GetPosition(), where);  // the flight does not go on

    // Put back once more, it flies home from there and rests.
    EXPECT_EQ(Frame(where.x(), where.y(), 1), (Log{"stopdrag " + GuidText(), "show"}));
    // A flight at this frame time needs six updates until the animator is dropped and a seventh to
    // count as home, so eight are enough.
    for (int frame = 0; frame < 8; ++frame) {
        Frame(900, 100);
    }
    UITEST_EXPECT_PIXELS(_item->GetPosition(), float2(300, 700));
    EXPECT_TRUE(_item->IsAtHome());
    EXPECT_TRUE(_item->IsPickable());
}

TEST_F(ItemTest, TheFlightHomeTakesFourTenthsAndEndsTheFrameAfter) {
    _item->SetPosition(float2(100, 300));
    // ReturnHome only prepares the flight; it is the next Update that starts it.
    _item->ReturnHome();
    _scope.input.frameTime = 0.1;
    _item->Update();  // the flight starts and takes its first step
    EXPECT_TRUE(_item->IsFlying());
    EXPECT_FALSE(_item->IsPickable());
    // A quarter of the way from (100, 300) to (500, 700) is 100 pixels on both axes.
    UITEST_EXPECT_PIXELS(_item->GetPosition(), float2(200, 400));
    int frames = 1;
    // The limit of 20 keeps the test from running forever if the animator is never dropped.
    while (_item->GetAnimator() && frames < 20) {
        EXPECT_FALSE(_item->IsAtHome());
        _item->Update();
        ++frames;
    }
    // Four steps, the resize clock's late one, and the one that finds the animator done.
    EXPECT_EQ(frames, 6);
    UITEST_EXPECT_PIXELS(_item->GetPosition(), float2(500, 700));
    EXPECT_FALSE(_item->IsAtHome());  // still false in the frame the animator was dropped
    _item->Update();
    EXPECT_TRUE(_item->IsAtHome());
    EXPECT_TRUE(_item->IsPickable());
    EXPECT_FALSE(_item->IsReturning());
}

TEST_F(ItemTest, UnsetHomeAndZeroLengthFlights) {
    struct Case { float2 home; bool setHome; float2 expected; };
    const Case cases[] = {
        {float2(), false, float2(0, 0)},          // never set: the top-left corner
        {float2(500, 700), true, float2(500, 700)},  // already home: still a flight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setHome);
        Ptr<Item> item = Item::Create();
        item->SetPosition(float2(500, 700));
        if (c.setHome) {
            item->SetHomePosition(c.home);
        }
        _root->AttachChild(item);
        _log.clear();
        item->ReturnHome();
        // The message goes out inside ReturnHome, without a pick-up before it. This item was given
        // no guid, so it carries the default one.
        EXPECT_EQ(_log.front(), "stopdrag " + std::string(Util::Guid().AsString().AsCharPtr()));
        // Two steps of 0.2 cover the 0.4 second flight. The remaining updates let the animator be
        // dropped and the item settle.
        _scope.input.frameTime = 0.2;
        for (int frame = 0; frame < 6; ++frame) {
            item->Update();
        }
        UITEST_EXPECT_PIXELS(item->GetPosition(), c.expected);
        EXPECT_TRUE(item->IsAtHome());
    }
}

TEST_F(ItemTest, WithEmptySeamsNothingIsSentOrCalled) {
    EmptySeams();
    // The recorder is still attached to the dispatcher, so an empty log shows that no message was
    // sent. The pick-up and the put-back work all the same.
    EXPECT_EQ(Frame(500, 700, 1), Log{});
    EXPECT_EQ(_scope.manager->GetCursorElement(), _item);
    EXPECT_EQ(Frame(500, 700, 1), Log{});
    EXPECT_TRUE(_item->IsReturning());
}

} // namespace
