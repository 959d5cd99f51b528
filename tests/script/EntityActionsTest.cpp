/*
 * Runs script actions against entities of a small game world and checks what they send, what they
 * change and how long they take. An action is made from a statement and does nothing until Update
 * is called; Update answers true while the action is still running and false once it is done.
 * Messages to a target entity end up in its recording port and in one list shared by the targets,
 * where Last reads the newest. Time moves only when a test steps the clock, and for waiting
 * graphics actions each frame goes through the clock, the graphics property and then the action.
 */
#include "game/GameTimeSource.h"
#include "managers/GameMessages.h"
#include "gameplay/W2DInputMessages.h"
#include "script/ConditionWorld.h"
#include "script/Rotate.h"
#include "script/SetPosition.h"
#include "script/ShowMessage.h"
#include "ui/UITestScope.h"
#include "support/MessageWindows.h"
#include "support/RecordingPort.h"
#include "support/ReportRecorder.h"
#include "views/MessageManagerBase.h"
#include "w2d/PeepingManagerBase.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DGraphicsProperty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace GF = W2DGameFeature;
namespace GRF = W2DGraphicsFeature;

// Statements here separate a key from its value with a blank, as in "Wait time 2.5". Each call
// makes a new action with its own running state.
Ptr<Actions::Action> EntityAction(const std::string& statement) {
    return Actions::CreateAction(statement.c_str());
}

// A message manager that lists what it was asked to show.
class ShowRecorder : public MessageManagerBase {
public:
    int32_t ShowMessage(const Util::Guid& textId, float x, float y, const Util::String& tail,
                        const Util::String& category) override {
        // An entry reads "tail x,y category", with the coordinates cut to whole numbers. An empty
        // tail leaves a leading blank, as in " 10,20 category=hint"; the "category=" in it is part
        // of the argument the action passes and is not added here.
        shown.push_back(std::string(tail.AsCharPtr()) + " " + std::to_string(static_cast<int>(x)) + "," +
                        std::to_string(static_cast<int>(y)) + " " + category.AsCharPtr());
        // The base still does the work and its number goes back to the action, which needs it to
        // tell its own message from a later one.
        return MessageManagerBase::ShowMessage(textId, x, y, tail, category);
    }
    std::vector<std::string> shown;
};

// The condition world's entities, optionally with a Transform and a graphics
// property, each with a port that records the graphics and game messages it
// is handed; the game clock steps as the test says.
class EntityActionsTest : public ScriptWorld::ConditionWorld {
protected:
    // The guid is kept as text because statements are put together from strings; message fields
    // are compared with the entity's own Guid attribute instead.
    struct Target {
        Ptr<Game::Entity> entity;
        Ptr<TestSupport::RecordingPort> port;
        std::string guid;
    };
    // Makes the instance row first, then an entity that points to it, and links the row back to
    // the entity before attaching it to the manager. An action can then find the entity by the
    // Guid in its statement.
    Target MakeTarget(bool graphics = false, bool transform = false, const char* category = "Item") {
        Util::Guid guid;
        guid.Generate();
        Util::Array<Attr::Attribute> attrs{Attr::Attribute(Attr::Guid, guid), Attr::Attribute(Attr::W2DEnabled, true)};
        // The row gets a Transform value only on request. The translation (1, 2, 3) gives each
        // axis its own number, so a test can see which one an action changed.
        if (transform) {
            attrs.Append(Attr::Attribute(Attr::Transform, Math::matrix44::translation(1.0f, 2.0f, 3.0f)));
        }
        const CategoryManager::Entry entry = _categoryManager->CreateInstanceFromAttrs(category, attrs);
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetCategory(category);
        entity->SetValueTable(entry.valueTable);
        entity->SetRow(entry.row);
        _categoryManager->SetInstanceEntity(entry, entity.Get());
        if (graphics) {
            entity->AttachProperty(Ptr<Game::Property>(GRF::W2DGraphicsProperty::Create()));
        }
        _entityManager->AttachEntity(entity);
        // The port hears just the ids listed here. A test for another message type has to add its
        // id, or the message will show up neither in received nor in _messages.
        Target target{entity,
                      new TestSupport::RecordingPort({&GRF::SetVideo::MessageId, &GRF::PauseVideo::MessageId,
                                                      &GRF::SetRenderPriority::MessageId, &GRF::Rotate::MessageId, &GRF::Blend::MessageId,
                                                      &GRF::SetPosition::MessageId, &Actions::SetPosition::MessageId,
                                                      &W2DInputFeature::Clicked::MessageId,
                                                      &GF::SetMovableState::MessageId, &GF::MoveToAnchor::MessageId}),
                      guid.AsString().AsCharPtr()};
        // Messages of different targets go into one list in the order they arrive, while the
        // port's received list holds the names for this target alone. The handler keeps a pointer
        // to the fixture, so it must not be called after the fixture is gone.
        target.port->onMessage = [this](const Ptr<Messaging::Message>& message) { _messages.push_back(message); };
        entity->GetDispatcher()->AttachPort(target.port.Cast<Messaging::Port>());
        return target;
    }
    // Works only for a target made with graphics set, since the property found is dereferenced at
    // once.
    static GRF::W2DGraphicsProperty& Graphics(const Target& target) {
        return *target.entity->FindProperty(GRF::W2DGraphicsProperty::RTTI).Cast<GRF::W2DGraphicsProperty>();
    }
    // One frame of the given game time: the clock, then the graphics properties.
    void Step(double seconds, std::initializer_list<const Target*> targets = {}) {
        // The number goes up with each call, so every step counts as a new frame, starting at 1.
        _clock->UpdateTime(seconds, ++_frameId);
        for (const Target* target : targets) {
            Graphics(*target).OnBeginFrame();
        }
    }
    // Frames of the given length, each the clock, the property and then the
    // action, until the action is done; -1 when it is not done in 100.
    int FramesUntilDone(const Ptr<Actions::Action>& action, const Target& target, double seconds) {
        // Counting starts at 1, so an action that is done on the first update gives 1. With frames
        // of 0.05 s the limit of 100 amounts to 5 s of game time.
        for (int frame = 1; frame <= 100; frame++) {
            Step(seconds, {&target});
            if (!action->Update()) {
                return frame;
            }
        }
        return -1;
    }
    // MESSAGE has to be the type of the newest message, whichever target received it. An action
    // that sends two messages leaves the second one here.
    template <class MESSAGE>
    MESSAGE& Last() {
        EXPECT_FALSE(_messages.empty());
        return *_messages.back().Cast<MESSAGE>();
    }

    Ptr<GameTimeSource> _clock = GameTimeSource::Create();
    uint32_t _frameId = 0;
    // Holding the pointers keeps the messages alive after they were sent, so their fields can
    // still be read.
    std::vector<Ptr<Messaging::Message>> _messages;
};

TEST_F(EntityActionsTest, WaitCountsGameTimeFromItsFirstUpdateAndAPauseStretchesIt) {
    _clock->OnActivate();
    Step(1.0);  // time before the wait does not count
    const Ptr<Actions::Action> wait = EntityAction("Wait time 2.5");
    // The second pass uses the same action: after it has answered false, the next Update starts a
    // new wait of the full length.
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(wait->Update());
        Step(1.0);
        EXPECT_TRUE(wait->Update());
        _clock->Pause();
        // These 5 s pass while the clock is paused and add nothing. The wait sees 1.0 before the
        // pause, then 1.0 and 0.5 after it, which makes 2.5.
        Step(5.0);
        EXPECT_TRUE(wait->Update());
        _clock->Continue();
        Step(1.0);
        EXPECT_TRUE(wait->Update());
        Step(0.5);
        EXPECT_FALSE(wait->Update());  // 2.5 s of game time
    }
    // With no time, or a negative one, there is nothing to wait for and the first update is
    // already the last.
    EXPECT_FALSE(EntityAction("Wait")->Update());
    EXPECT_FALSE(EntityAction("Wait time -1")->Update());
}

TEST_F(EntityActionsTest, ShowMessagePassesItsArgumentsAndWaitsUntilTheMessageIsGone) {
    UITest::Scope ui;
    // The action is not given this recorder; having made it is enough for the action's message to
    // arrive here.
    Ptr<ShowRecorder> messages = new ShowRecorder();
    TestSupport::AddMessageWindow(*messages, "Message");
    Ptr<TestSupport::MemoryTexts> texts = new TestSupport::MemoryTexts();
    Util::Guid first, second;
    first.Generate();
    second.Generate();
    texts->Add(first, "first", "Message");
    texts->Add(second, "second", "Message");
    const std::string firstText = first.AsString().AsCharPtr();

    // A position counts only when both x and y are given. With x alone the 10 is dropped and both
    // coordinates are passed as -1.
    const Ptr<Actions::Action> onlyX = EntityAction("ShowMessage id " + firstText + " x 10 tail left");
    EXPECT_TRUE(onlyX->Update());
    EXPECT_EQ(messages->shown.back(), "left -1,-1 category=default");
    messages->CloseCurrentWindow();  // the player closes it at once
    EXPECT_FALSE(onlyX->Update());

    const Ptr<Actions::Action> placed = EntityAction("ShowMessage id " + firstText + " x 10 y 20 category hint");
    EXPECT_TRUE(placed->Update());
    EXPECT_EQ(messages->shown.back(), " 10,20 category=hint");
    EXPECT_TRUE(placed->Update());
    // A later message replaces it: done although a window is open.
    const Ptr<Actions::Action> later = EntityAction("ShowMessage id " + std::string(second.AsString().AsCharPtr()));
    EXPECT_TRUE(later->Update());
    EXPECT_FALSE(placed->Update());
    EXPECT_TRUE(later->Update());
    // The text shown already: nothing is shown, done on the second update.
    const Ptr<Actions::Action> again = EntityAction("ShowMessage id " + std::string(second.AsString().AsCharPtr()));
    EXPECT_TRUE(again->Update());
    EXPECT_EQ(again.Cast<Actions::ShowMessage>()->GetMessageNumber(), -1);
    EXPECT_FALSE(again->Update());
}

TEST_F(EntityActionsTest, EntityActionsSendToTheNamedEntity) {
    const Target item = MakeTarget();
    EXPECT_FALSE(EntityAction("ClickItem entity " + item.guid)->Update());
    EXPECT_EQ(Last<W2DInputFeature::Clicked>().guid, item.entity->GetGuid(Attr::Guid));

    EXPECT_FALSE(EntityAction("SetMovableState movableguid " + item.guid + " state on")->Update());
    EXPECT_TRUE(Last<GF::SetMovableState>().state);

    // One action sends two messages: one when it runs and another from Finish, which asks for the
    // same video without the fade.
    const Ptr<Actions::Action> video = EntityAction("StartCharacterVideo character " + item.guid + " video talk faded yes");
    EXPECT_FALSE(video->Update());
    EXPECT_EQ(Last<GRF::SetVideo>().videoName, "talk");
    EXPECT_TRUE(Last<GRF::SetVideo>().returnToIdle);
    EXPECT_TRUE(Last<GRF::SetVideo>().faded);  // cross-fades when run
    video->Finish();
    EXPECT_FALSE(Last<GRF::SetVideo>().faded);  // switches at once when cut short
    EXPECT_EQ(Last<GRF::SetVideo>().guid, item.entity->GetGuid(Attr::Guid));

    EXPECT_FALSE(EntityAction("PauseVideo video " + item.guid)->Update());
    EXPECT_EQ(Last<GRF::PauseVideo>().guid, item.entity->GetGuid(Attr::Guid));
    // Clicked, SetMovableState, SetVideo twice and PauseVideo make five. The same count at the end
    // of the test proves that the later statements sent nothing to this entity.
    EXPECT_EQ(item.port->received.size(), 5u);

    // A Guid that names no entity, or an entity that is no longer active: nothing.
    Util::Guid nobody;
    nobody.Generate();
    EXPECT_FALSE(EntityAction("PauseVideo video " + std::string(nobody.AsString().AsCharPtr()))->Update());
    EXPECT_FALSE(EntityAction("SetMovableState movableguid " + std::string(nobody.AsString().AsCharPtr()))->Update());
    // Made while the entity is still active and updated after its removal, so it is the update
    // that has to notice.
    const Ptr<Actions::Action> click = EntityAction("ClickItem entity " + item.guid);
    _entityManager->RemoveEntity(item.entity);
    EXPECT_FALSE(click->Update());
    EXPECT_EQ(item.port->received.size(), 5u);
}

TEST_F(EntityActionsTest, AMissingCharacterIsFatal) {
    Util::Guid nobody;
    nobody.Generate();
    // Making the action with an unknown Guid is harmless, as the character is looked up in Update.
    // So only the update belongs in the exit check. PauseVideo and SetMovableState, in contrast,
    // quietly do nothing for such a Guid.
    const Ptr<Actions::Action> video =
        EntityAction("StartCharacterVideo video talk character " + std::string(nobody.AsString().AsCharPtr()));
    EXPECT_EXIT(video->Update(), ::testing::ExitedWithCode(3), "GetEntityByAttr failed, no entity found");
}

TEST_F(EntityActionsTest, DeleteEntityLooksTheEntityUpWhenItRuns) {
    Util::Guid later;
    later.Generate();
    // The Guid names no entity when the action is made, and that is accepted: the update finds
    // nobody and is done.
    const Ptr<Actions::Action> remove = EntityAction("DeleteEntity entity " + std::string(later.AsString().AsCharPtr()));
    EXPECT_FALSE(remove->Update());  // nobody yet
    const Target item = MakeTarget();
    // Copied before the action runs, so that the search at the end does not depend on the removed
    // entity.
    const Util::Guid guid = item.entity->GetGuid(Attr::Guid);
    const Ptr<Actions::Action> made = EntityAction("DeleteEntity entity " + item.guid);
    EXPECT_FALSE(made->Update());
    EXPECT_FALSE(item.entity->IsActive());
    // With false as the second argument a failed search gives an invalid pointer, so the test can
    // ask whether the entity is gone.
    EXPECT_FALSE(_entityManager->GetEntityByAttr(Attr::Attribute(Attr::Guid, guid), false).IsValid());
}

TEST_F(EntityActionsTest, SetRenderPriorityWritesTheDepthWithOrWithoutAGraphicsProperty) {
    const Target plain = MakeTarget(false, true);
    const Target drawn = MakeTarget(true, true);
    const Target bare = MakeTarget(false, false, "HotSpot");  // no Transform: nothing happens
    EXPECT_FALSE(EntityAction("SetRenderPriority entity " + plain.guid + " transform 40")->Update());
    // Row 3 of the matrix holds the translation. Its z goes from 3 to 40, while x keeps its 1, so
    // the depth is changed and the place on the screen is not.
    EXPECT_EQ(plain.entity->GetMatrix44(Attr::Transform).row(3).z(), 40.0f);
    EXPECT_EQ(plain.entity->GetMatrix44(Attr::Transform).row(3).x(), 1.0f);
    EXPECT_TRUE(plain.port->received.empty());

    EXPECT_FALSE(EntityAction("SetRenderPriority entity " + drawn.guid)->Update());  // no "transform": depth 0
    EXPECT_EQ(drawn.port->received, std::vector<std::string>{"W2DGraphicsFeature::SetRenderPriority"});
    EXPECT_EQ(Last<GRF::SetRenderPriority>().priority, 0.0f);
    EXPECT_EQ(drawn.entity->GetMatrix44(Attr::Transform).row(3).z(), 0.0f);

    EXPECT_FALSE(EntityAction("SetRenderPriority entity " + bare.guid + " transform 5")->Update());
    // The action does not add the attribute to an entity that lacks it.
    EXPECT_FALSE(bare.entity->HasAttr(Attr::Transform));
    EXPECT_TRUE(bare.port->received.empty());
}

TEST_F(EntityActionsTest, RotateWaitsWithSequenceAndEachRunHasItsOwnKey) {
    const Target drawn = MakeTarget(true, true);
    const Ptr<Actions::Action> rotate = EntityAction("Rotate entity " + drawn.guid + " time 1 angle 90 sequence yes pivotX 4");
    // One key for each run, compared after the loop. The action waits for its key to be freed, so
    // a run with the key of an earlier one could not be told apart from it.
    std::vector<Util::Guid> keys;
    for (int run = 0; run < 2; run++) {
        EXPECT_TRUE(rotate->Update());
        keys.push_back(rotate.Cast<Actions::Rotate>()->GetSequenceKey());
        EXPECT_EQ(Last<GRF::Rotate>().animationKey, keys.back());
        EXPECT_EQ(Last<GRF::Rotate>().pivot.x(), 0.0f);  // "pivotX" alone is not read
        EXPECT_TRUE(Last<GRF::Rotate>().keepAngle);
        // One second of game time in 50 ms frames; the frame after frees the key.
        EXPECT_EQ(FramesUntilDone(rotate, drawn, 0.05), 21);
    }
    EXPECT_NE(keys[0], keys[1]);
    // One message for each of the two runs: the updates made while waiting send nothing more.
    EXPECT_EQ(drawn.port->received.size(), 2u);

    // Without "sequence", or without a graphics property, it does not wait.
    EXPECT_FALSE(EntityAction("Rotate entity " + drawn.guid + " time 5")->Update());
    const Target plain = MakeTarget();
    // Even with "sequence yes" there is no graphics property that could play the rotation and free
    // the key, so the action is done at once.
    EXPECT_FALSE(EntityAction("Rotate entity " + plain.guid + " time 5 sequence yes")->Update());
    // The 20 is ignored unless "usefromvalue" is on; the message then carries -1 as its start
    // value.
    EXPECT_FALSE(EntityAction("Blend entity " + drawn.guid + " time 5 fromvalue 20 tovalue 80")->Update());
    EXPECT_EQ(Last<GRF::Blend>().fromValue, -1.0f);
    EXPECT_FALSE(EntityAction("Blend entity " + drawn.guid + " fromvalue 20 usefromvalue on")->Update());
    EXPECT_EQ(Last<GRF::Blend>().fromValue, 20.0f);
}

TEST_F(EntityActionsTest, SetPositionSendsTheMoveOrHandsItselfToAnEntityWithoutGraphics) {
    const Target drawn = MakeTarget(true, true);
    const Ptr<Actions::Action> move =
        EntityAction("SetPosition entity " + drawn.guid + " time 1 startx 1 starty 2 endx 3 endy 4 curveP1X 9");
    EXPECT_TRUE(move->Update());
    EXPECT_EQ(Last<GRF::SetPosition>().end.y(), 4.0f);
    EXPECT_FALSE(Last<GRF::SetPosition>().isCurve);
    EXPECT_EQ(Last<GRF::SetPosition>().curve.x(), 0.0f);  // not read without "isCurve"
    EXPECT_EQ(FramesUntilDone(move, drawn, 0.05), 21);
    EXPECT_FALSE(EntityAction("SetPosition entity " + drawn.guid + " isCurve yes curveP2Y 7 sequence no")->Update());
    // The two curve points share one four-part value: curveP1X goes to x and curveP2Y to w.
    EXPECT_EQ(Last<GRF::SetPosition>().curve.w(), 7.0f);

    const Target particle = MakeTarget();
    EXPECT_FALSE(EntityAction("SetPosition entity " + particle.guid + " time 3")->Update());
    // The graphics message is sent first although nothing here plays it. The action then sends
    // itself, so the receiver can read the time and the other arguments from it.
    EXPECT_EQ(particle.port->received,
              (std::vector<std::string>{"W2DGraphicsFeature::SetPosition", "Actions::SetPosition"}));
    EXPECT_EQ(Last<Actions::SetPosition>().GetTime(), 3.0f);
}

TEST_F(EntityActionsTest, MoveToAnchorWaitsForTheParallaxViewOrGivesUpOnASilentAnchor) {
    Ptr<PeepingManagerBase> peeping = PeepingManagerBase::Create();
    const Ptr<Actions::Action> left = EntityAction("MoveToAnchor moveto leftborder");
    EXPECT_TRUE(left->Update());
    int frames = 0;
    // Update is asked before the view moves on, so the view gets one frame for each time the
    // action says it is still running. The limit ends the loop if the border is never reached, and
    // the check on frames then fails.
    while (left->Update() && frames < 100) {
        peeping->OnFrame();
        frames++;
    }
    EXPECT_GE(peeping->GetScrollOffset(), 500.0f);
    EXPECT_LT(frames, 100);

    const Target anchor = MakeTarget();
    // Made before the action runs, so that it catches the one report about an anchor that does not
    // take the message.
    TestSupport::ReportRecorder reports;
    EXPECT_FALSE(EntityAction("MoveToAnchor useanchor yes entity " + anchor.guid)->Update());
    EXPECT_EQ(anchor.port->received, std::vector<std::string>{"W2DGameFeature::MoveToAnchor"});
    EXPECT_EQ(reports.GetReports().size(), 1u);
    anchor.port->takes = true;  // an anchor that takes the move is waited for one frame
    const Ptr<Actions::Action> taken = EntityAction("MoveToAnchor useanchor yes moveto rightborder entity " + anchor.guid);
    EXPECT_TRUE(taken->Update());
    // For "rightborder" the message carries the target 0.
    EXPECT_EQ(Last<GF::MoveToAnchor>().target, 0);
    EXPECT_FALSE(taken->Update());

    EntityAction("SetParalaxMoveState state yes")->Update();
    EXPECT_TRUE(peeping->IsScrollLocked());
    // Without "state" the action counts as switched off and releases the lock set just before.
    EntityAction("SetParalaxMoveState")->Update();
    EXPECT_FALSE(peeping->IsScrollLocked());
}

} // namespace
