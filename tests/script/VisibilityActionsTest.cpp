/*
 * Runs script statements through Actions::CreateAction and checks what reaches the target entity's
 * dispatcher. MakeTarget attaches a recording port to each entity, and its callback copies the
 * fields of visibility messages into the fixture's vectors. The tests then compare the port's
 * class names and those vectors with the order in which the actions ran, so moving an action call
 * also changes the expected lists.
 */
#include "script/ActionEntFromArg.h"
#include "script/ConditionWorld.h"
#include "script/SetEnable.h"
#include "script/SetHidden.h"
#include "script/SetVisible.h"
#include "support/RecordingPort.h"
#include "w2d/W2DGraphicsMessages.h"

#include <gtest/gtest.h>

namespace {

namespace GRF = W2DGraphicsFeature;

// Entities with a port that records the visibility messages and the actions
// handed to them (what their properties would take).
class VisibilityActionsTest : public ScriptWorld::ConditionWorld {
protected:
    struct Target {
        Ptr<Game::Entity> entity;
        Ptr<TestSupport::RecordingPort> port;
    };
    Target MakeTarget(const char* category) {
        // An action is itself a message here: the port accepts SetVisible and SetEnable by their
        // own ids, next to the graphics message.
        Target target{Make(category), new TestSupport::RecordingPort({&GRF::SetVisibilityMsg::MessageId,
                                                                       &Actions::SetVisible::MessageId,
                                                                       &Actions::SetEnable::MessageId})};
        // The callback holds the fixture by raw pointer, so messages may reach the port only while
        // the fixture lives.
        target.port->onMessage = [this](const Ptr<Messaging::Message>& message) {
            if (message->CheckId(GRF::SetVisibilityMsg::MessageId)) {
                const Ptr<GRF::SetVisibilityMsg> visibility = message.Cast<GRF::SetVisibilityMsg>();
                _visible.push_back(visibility->visible);
                _faded.push_back(visibility->faded);
                _guids.push_back(visibility->guid);
            }
        };
        target.entity->GetDispatcher()->AttachPort(target.port.Cast<Messaging::Port>());
        return target;
    }
    static Ptr<Actions::Action> Action(const std::string& statement) {
        return Actions::CreateAction(statement.c_str());
    }
    // The three vectors grow together, one entry per SetVisibilityMsg, and are shared by all
    // targets of a test: index i is the same message in each, in delivery order.
    std::vector<bool> _visible;
    std::vector<bool> _faded;
    std::vector<Util::Guid> _guids;
};

TEST_F(VisibilityActionsTest, SendTheMessageOrOnAHotSpotTheAction) {
    const Target item = MakeTarget("Item");
    const Target spot = MakeTarget("HotSpot");
    EXPECT_FALSE(Action("SetHidden entity=" + GuidOf(item.entity) + " faded=yes")->Update());
    EXPECT_FALSE(Action("SetVisible entity=" + GuidOf(item.entity))->Update());
    EXPECT_FALSE(Action("SetHidden entity=" + GuidOf(spot.entity))->Update());
    EXPECT_FALSE(Action("SetVisible entity=" + GuidOf(spot.entity))->Update());
    // Kept in a variable, unlike the others, because its state is read back after the update.
    const Ptr<Actions::Action> enable = Action("SetEnable entity=" + GuidOf(spot.entity) + " state=true");
    EXPECT_FALSE(enable->Update());

    EXPECT_EQ(item.port->received,
              (std::vector<std::string>{"W2DGraphicsFeature::SetVisibilityMsg", "W2DGraphicsFeature::SetVisibilityMsg"}));
    EXPECT_EQ(spot.port->received, (std::vector<std::string>{"W2DGraphicsFeature::SetVisibilityMsg",
                                                             "Actions::SetVisible", "Actions::SetEnable"}));
    // Five actions leave three entries: item hidden, item shown, spot hidden. SetVisible and
    // SetEnable reach the hot spot as actions, which the callback does not copy.
    EXPECT_EQ(_visible, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(_faded, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(_guids[0], item.entity->GetGuid(Attr::Guid));
    EXPECT_TRUE(enable.Cast<Actions::SetEnable>()->GetState());
}

TEST_F(VisibilityActionsTest, WithoutATargetOrAnInactiveOneNothingIsSent) {
    const Target item = MakeTarget("Item");
    for (const char* statement : {"SetHidden", "SetVisible", "SetEnable state=no"}) {
        SCOPED_TRACE(statement);
        const Ptr<Actions::Action> action = Action(statement);
        EXPECT_FALSE(action.Cast<Actions::ActionEntFromArg>()->IsEntityGiven());
        action->Activate();
        EXPECT_FALSE(action->Update());
        action->Finish();
        action->Deactivate();
    }
    // A fresh guid counts as a given entity although none carries it, so Finish has to cope with a
    // target that cannot be found.
    Util::Guid unloaded;
    unloaded.Generate();
    const Ptr<Actions::Action> missing = Action("SetVisible entity=" + std::string(unloaded.AsString().AsCharPtr()));
    EXPECT_TRUE(missing.Cast<Actions::ActionEntFromArg>()->IsEntityGiven());
    missing->Finish();
    const Ptr<Actions::Action> hide = Action("SetHidden entity=" + GuidOf(item.entity));
    _entityManager->RemoveEntity(item.entity);
    EXPECT_FALSE(hide->Update());  // not active: left alone
    // Has to come before Finish, which delivers the one message counted below. The target's own
    // pointer keeps the entity usable after its removal from the manager.
    EXPECT_TRUE(item.port->received.empty());
    hide->Finish();  // cut short: applied without the tests
    EXPECT_EQ(item.port->received.size(), 1u);
}

TEST_F(VisibilityActionsTest, TheForwarderIsOnTheEntityOnlyWhileActive) {
    const Target item = MakeTarget("Item");
    // Counted after MakeTarget, so the recording port is already in the baseline.
    const int ports = item.entity->GetDispatcher()->GetPorts().Size();
    const Ptr<Actions::Action> action = Action("SetHidden entity=" + GuidOf(item.entity));
    action->Activate();
    EXPECT_EQ(item.entity->GetDispatcher()->GetPorts().Size(), ports + 1);
    action->Deactivate();
    EXPECT_EQ(item.entity->GetDispatcher()->GetPorts().Size(), ports);
    EXPECT_FALSE(action.Cast<Actions::ActionEntFromArg>()->GetForwarder().IsValid());
}

} // namespace
