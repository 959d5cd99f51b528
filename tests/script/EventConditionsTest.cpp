/*
 * Checks conditions that wait for an event, such as a click, a fed hot spot or a started level,
 * and remember it until they are asked. Activating a condition makes it listen through a forwarder
 * on the dispatcher of its entity or manager; a fitting message sets its latch, and Evaluate
 * answers the latch and clears it. The tests therefore activate first, send messages next and
 * evaluate last, then deactivate so that no forwarder stays behind. Further tests cover names that
 * match nothing and statements that end the process.
 */
#include "gameplay/W2DInputMessages.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManager.h"
#include "managers/LevelsManager.h"
#include "minigames/MiniGamesManager.h"
#include "script/ActionEntFromArg.h"
#include "script/ConditionEntFromArg.h"
#include "script/ConditionWorld.h"
#include "script/MessageForwarder.h"
#include "script/MiniGameFinished.h"
#include "script/ScriptTestClasses.h"
#include "support/ClassRegistration.h"
#include "support/RecordingPort.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace {

using ScriptWorld::ConditionWorld;
namespace IF = W2DInputFeature;
namespace GF = W2DGameFeature;

// Uses no fixture, since the registration can be checked without a game world.
TEST(EventConditionsTest, ClassesAreRegistered) {
    // Each row gives the class name, its four-character code and its parent class. A change to one
    // of these in a class has to be repeated here.
    const TestSupport::RegisteredClass classes[] = {
        {"W2DGame::MessageForwarder", "MFRR", "Messaging::Port"},
        {"Actions::ActionEntFromArg", "AEFA", "Actions::Action"},
        {"Actions::SetHidden", "ASHN", "Actions::ActionEntFromArg"},
        {"Actions::SetVisible", "ASVL", "Actions::ActionEntFromArg"},
        {"Actions::SetEnable", "ASEE", "Actions::ActionEntFromArg"},
        {"GameTask", "WTSK", "Core::RefCounted"},
        {"Counter", "COUN", "Core::RefCounted"},
        {"Conditions::ConditionEntFromArg", "CEFS", "Conditions::Condition"},
        {"Conditions::IsClicked", "CDIC", "Conditions::ConditionEntFromArg"},
        {"Conditions::IsHotSpotFeeded", "CIHF", "Conditions::ConditionEntFromArg"},
        {"Conditions::HotSpotWrongPlaced", "CHSW", "Conditions::ConditionEntFromArg"},
        {"Conditions::ItemFound", "CIFD", "Conditions::Condition"},
        {"Conditions::LevelStarted", "CLST", "Conditions::ConditionEntFromArg"},
        {"Conditions::LevelStartedAtOnce", "CLSO", "Conditions::ConditionEntFromArg"},
        {"Conditions::TriggerCompleted", "CTCD", "Conditions::ConditionEntFromArg"},
        {"Conditions::MiniGameStarted", "CMST", "Conditions::ConditionEntFromArg"},
        {"Conditions::MiniGameFinished", "CMGF", "Conditions::Condition"},
        {"Conditions::MouseIn", "MOIN", "Conditions::ConditionEntFromArg"},
        {"Conditions::MouseOut", "MOOT", "Conditions::ConditionEntFromArg"},
        {"Conditions::StopDrag", "STDR", "Conditions::ConditionEntFromArg"},
        {"Conditions::ConditionItemInInventory", "CIII", "Conditions::ConditionEntFromArg"},
        {"Conditions::ConditionHotSpotFeeded", "CHFD", "Conditions::ConditionEntFromArg"},
        {"Conditions::ConditionEntityVisible", "CEVS", "Conditions::ConditionEntFromArg"},
        {"Conditions::ConditionMiniGameStarted", "CMIS", "Conditions::Condition"},
        {"Conditions::ConditionMiniGameFinished", "CMIF", "Conditions::Condition"},
        {"Conditions::ConditionEqual", "CEQA", "Conditions::Condition"},
        {"Conditions::Counted", "COCO", "Conditions::Condition"},
        {"Conditions::Equal", "EQUA", "Conditions::Condition"},
        {"Conditions::KeyPressed", "CDKP", "Conditions::Condition"},
        {"Conditions::Idle", "IDLE", "Conditions::Condition"},
        {"Conditions::EmptyClick", "EMPT", "Conditions::Condition"},
        {"Conditions::DontClick", "DONC", "Conditions::Condition"},
        {"Conditions::SkipClicked", "SKCL", "Conditions::Condition"},
        {"Conditions::HintClicked", "HICL", "Conditions::Condition"},
        {"Conditions::TaskClicked", "TSCL", "Conditions::Condition"},
        {"Conditions::UseTutorial", "USET", "Conditions::Condition"},
        {"Conditions::EasyMode", "EAMO", "Conditions::Condition"},
        {"Conditions::ExpertMode", "EXMO", "Conditions::Condition"},
        {"Conditions::IsLocalisation", "CISL", "Conditions::Condition"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST(MessageForwarderTest, HandsAcceptedMessagesToTheConditionFirst) {
    Ptr<Messaging::Dispatcher> dispatcher = Messaging::Dispatcher::Create();
    // This forwarder has a condition but accepts no message id. It is attached to the same
    // dispatcher as the other one, so the message sent below passes it too and must leave its
    // condition alone.
    Ptr<W2DGame::MessageForwarder> silent = W2DGame::MessageForwarder::Create();
    Ptr<Conditions::TestFixed> unheard = Conditions::TestFixed::Create();
    silent->SetCondition(unheard.Cast<Conditions::Condition>());
    dispatcher->AttachPort(silent.Cast<Messaging::Port>());

    ScriptTest::Log().clear();
    Ptr<W2DGame::MessageForwarder> forwarder = W2DGame::MessageForwarder::Create();
    Ptr<Conditions::TestFixed> condition = Conditions::TestFixed::Create();
    condition->name = "c";
    Ptr<Actions::TestInstant> action = Actions::TestInstant::Create();
    forwarder->SetAction(action.Cast<Actions::Action>());
    forwarder->SetCondition(condition.Cast<Conditions::Condition>());
    // Accepting an id twice must do no harm: the condition still latches on the single message
    // sent below.
    forwarder->AcceptMessage(GF::SkipClicked::MessageId);
    forwarder->AcceptMessage(GF::SkipClicked::MessageId);
    dispatcher->AttachPort(forwarder.Cast<Messaging::Port>());

    dispatcher->HandleMessage(Ptr<Messaging::Message>(GF::SkipClicked::Create()));
    EXPECT_TRUE(condition->latched);  // once, though accepted twice
    EXPECT_FALSE(unheard->latched);   // no accepted ids: nothing
}

// A click condition on an entity, and what one click does to it.
class IsClickedTest : public ConditionWorld {};

TEST_F(IsClickedTest, LatchesByEntityStateAndSlot) {
    // Here latched is the expected answer of Evaluate, and handled tells whether the click must be
    // marked as handled afterwards. The two are independent: a click may be used up without
    // latching, and may latch without being used up.
    struct Case {
        const char* name;
        bool entityEnabled;
        const char* args;      // after "entity=<guid>"
        bool nilGuidClick;     // the click carries no Guid
        bool fromInventory;
        bool latched;
        bool handled;
    };
    // A scene click on a condition that wants scene clicks is marked as handled even if the entity
    // is in the wrong state: "disabled entity" gives false for latched but true for handled. As
    // soon as a slot click is sent or wanted, the click stays unhandled, also in "slot click
    // wanted", where the condition latches.
    const Case cases[] = {
        {"enabled entity", true, "", false, false, true, true},
        {"disabled entity", false, "", false, false, false, true},
        {"disabled wanted, entity disabled", false, " disabled=yes", false, false, true, true},
        {"disabled wanted, entity enabled", true, " disabled=yes", false, false, false, true},
        {"slot click wanted", true, " ininventory=true", false, true, true, false},
        {"slot click wanted, scene click", true, " ininventory=true", false, false, false, false},
        {"scene click wanted, slot click", true, "", false, true, false, false},
        {"click without Guid", true, "", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ptr<Game::Entity> entity = Make("Item", c.entityEnabled);
        const Ptr<Conditions::Condition> condition = Active("IsClicked entity=" + GuidOf(entity) + c.args);
        Ptr<IF::Clicked> click = IF::Clicked::Create();
        // A nil Guid does not rule the entity out: the last row expects such a click to latch like
        // one that carries the entity's Guid.
        click->guid = c.nilGuidClick ? Util::Guid() : entity->GetGuid(Attr::Guid);
        click->fromInventory = c.fromInventory;
        // Goes straight to the forwarder and not through the entity's dispatcher, so that the
        // handled mark can come from this condition alone.
        condition.Cast<Conditions::ConditionEntFromArg>()->GetForwarder()->HandleMessage(click.Cast<Messaging::Message>());
        EXPECT_EQ(condition->Evaluate(), c.latched);
        EXPECT_EQ(click->Handled(), c.handled);
        condition->Deactivate();
    }
}

TEST_F(IsClickedTest, TwoClicksBetweenChecksGiveOneTrueAndOtherEntitiesDoNotCount) {
    const Ptr<Game::Entity> entity = Make();
    const Ptr<Game::Entity> other = Make();
    const Ptr<Conditions::Condition> condition = Active("IsClicked entity=" + GuidOf(entity));
    Ptr<IF::Clicked> click = IF::Clicked::Create();
    click->guid = entity->GetGuid(Attr::Guid);
    entity->GetDispatcher()->HandleMessage(click.Cast<Messaging::Message>());
    // The latch is a yes or no and not a count, so the second click changes nothing. The first
    // Evaluate reads and clears it, and the next one is false.
    entity->GetDispatcher()->HandleMessage(click.Cast<Messaging::Message>());
    EXPECT_TRUE(condition->Evaluate());
    EXPECT_FALSE(condition->Evaluate());
    Ptr<IF::Clicked> otherClick = IF::Clicked::Create();
    otherClick->guid = other->GetGuid(Attr::Guid);
    // Handed to this condition's own forwarder on purpose: it is the Guid in the message that
    // keeps the condition from latching, not the dispatcher the click went to.
    condition.Cast<Conditions::ConditionEntFromArg>()->GetForwarder()->HandleMessage(otherClick.Cast<Messaging::Message>());
    EXPECT_FALSE(condition->Evaluate());
    condition->Deactivate();
    // The forwarder is off the dispatcher by now, so this click no longer reaches the condition
    // although it carries the right Guid.
    entity->GetDispatcher()->HandleMessage(click.Cast<Messaging::Message>());
    EXPECT_FALSE(condition->Evaluate());
}

TEST_F(IsClickedTest, ForwardersComeFirstAndAreGoneAfterDeactivation) {
    const Ptr<Game::Entity> entity = Make();
    Ptr<TestSupport::RecordingPort> property = new TestSupport::RecordingPort({&IF::Clicked::MessageId});
    // Attached before any condition is activated. If forwarders were added at the end, this port
    // would be called first and would find the condition not yet latched.
    entity->GetDispatcher()->AttachPort(property.Cast<Messaging::Port>());
    // Taken with the recording port already attached, so the comparison at the end counts
    // forwarders alone.
    const int portsBefore = entity->GetDispatcher()->GetPorts().Size();
    for (int build = 0; build < 3; build++) {
        const Ptr<Conditions::Condition> condition = Active("IsClicked entity=" + GuidOf(entity));
        bool conditionSawItFirst = false;
        // The handler refers to variables of this pass of the loop, so it is set anew in each one,
        // and no message may be sent between two passes.
        property->onMessage = [&](const Ptr<Messaging::Message>&) {
            conditionSawItFirst = condition.Cast<Conditions::ConditionEntFromArg>()->IsLatched();
        };
        Ptr<IF::Clicked> click = IF::Clicked::Create();
        click->guid = entity->GetGuid(Attr::Guid);
        entity->GetDispatcher()->HandleMessage(click.Cast<Messaging::Message>());
        EXPECT_TRUE(conditionSawItFirst);
        condition->Deactivate();
    }
    // Three conditions came and went. One forwarder left behind by each would make this three
    // ports more than before.
    EXPECT_EQ(entity->GetDispatcher()->GetPorts().Size(), portsBefore);
}

TEST_F(IsClickedTest, MouseAndDragConditions) {
    const Ptr<Game::Entity> enabled = Make("Item", true);
    const Ptr<Game::Entity> disabled = Make("Item", false);
    const Ptr<Conditions::Condition> in = Active("MouseIn entity=" + GuidOf(enabled));
    const Ptr<Conditions::Condition> inDisabled = Active("MouseIn entity=" + GuidOf(disabled));
    const Ptr<Conditions::Condition> out = Active("MouseOut entity=" + GuidOf(enabled));
    const Ptr<Conditions::Condition> drag = Active("StopDrag entity=" + GuidOf(enabled));
    // Carries no Guid, so the same message can be sent to both entities. Each condition hears it
    // through the dispatcher of its own entity, and the one on the disabled entity does not latch.
    Ptr<IF::MouseIn> mouseIn = IF::MouseIn::Create();
    enabled->GetDispatcher()->HandleMessage(mouseIn.Cast<Messaging::Message>());
    disabled->GetDispatcher()->HandleMessage(mouseIn.Cast<Messaging::Message>());
    enabled->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(IF::MouseOut::Create()));
    Ptr<IF::StopDrag> cancelled = IF::StopDrag::Create();
    enabled->GetDispatcher()->HandleMessage(cancelled.Cast<Messaging::Message>());
    EXPECT_TRUE(in->Evaluate());
    EXPECT_FALSE(inDisabled->Evaluate());
    EXPECT_TRUE(out->Evaluate());
    EXPECT_FALSE(drag->Evaluate());  // a cancelled drag carries no Guid
    // A drop with the entity's Guid, after the cancelled drag that had none. The same condition
    // latches now, so it was the missing Guid that kept it quiet before.
    Ptr<IF::StopDrag> dropped = IF::StopDrag::Create();
    dropped->guid = enabled->GetGuid(Attr::Guid);
    enabled->GetDispatcher()->HandleMessage(dropped.Cast<Messaging::Message>());
    EXPECT_TRUE(drag->Evaluate());
    for (const Ptr<Conditions::Condition>& c : {in, inDisabled, out, drag}) {
        c->Deactivate();
    }
}

// Hot-spot conditions hear the hot spot's dispatcher; placement effects go to
// the sound manager, observed here through the configuration it reads.
class HotSpotConditionsTest : public ConditionWorld {
protected:
    // These Guids belong to no entity. They serve as item names in statements and messages, where
    // they just have to be equal or different.
    HotSpotConditionsTest() {
        _a.Generate();
        _b.Generate();
    }
    // Makes the message a hot spot sends with the given items in it. The flag goes into placedNow;
    // the conditions tested with it switch their default effects off in the statement.
    Ptr<GF::HotSpotFeeded> Fed(std::initializer_list<Util::Guid> items, bool playEffects = true) {
        Ptr<GF::HotSpotFeeded> message = GF::HotSpotFeeded::Create();
        for (const Util::Guid& item : items) {
            message->items.Append(item);
        }
        message->placedNow = playEffects;
        return message;
    }
    std::string Text(const Util::Guid& guid) const { return guid.AsString().AsCharPtr(); }

    Util::Guid _a;
    Util::Guid _b;
};

TEST_F(HotSpotConditionsTest, FedListsMatchOnlyWhenEveryListedItemWasFed) {
    struct Case {
        const char* name;
        std::string items;
        std::vector<int> fed;  // 0: _a, 1: _b
        bool latched;
    };
    // Each entry of the list needs a fed item of its own. "Listed twice, fed once" asks for two
    // and gets one, so it fails; in the last row three entries stand against two fed items, which
    // fails although both Guids are among them. Empty pieces do not count, so "|a||" is a list of
    // one.
    const Case cases[] = {
        {"empty list matches", "", {}, true},
        {"one of two fed", Text(_a) + "|" + Text(_b), {0}, false},
        {"both fed", Text(_a) + "|" + Text(_b), {0, 1}, true},
        {"empty pieces skipped", "|" + Text(_a) + "||", {0}, true},
        {"listed twice, fed once", Text(_a) + "|" + Text(_a), {0}, false},
        {"list longer than the fed items", Text(_a) + "|" + Text(_b) + "|" + Text(_a), {0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ptr<Game::Entity> spot = Make("HotSpot");
        // The items come last in the statement, so the empty list of the first row simply ends it
        // with "items=".
        const Ptr<Conditions::Condition> condition =
            Active("IsHotSpotFeeded entity=" + GuidOf(spot) + " usedefaulteffects=no items=" + c.items);
        Ptr<GF::HotSpotFeeded> message = GF::HotSpotFeeded::Create();
        for (int which : c.fed) {
            message->items.Append(which == 0 ? _a : _b);
        }
        spot->GetDispatcher()->HandleMessage(message.Cast<Messaging::Message>());
        // A feed that does not match stays unhandled, unlike a click on an entity in the wrong
        // state, which is marked as handled without latching.
        EXPECT_EQ(message->Handled(), c.latched);
        EXPECT_EQ(condition->Evaluate(), c.latched);
        condition->Deactivate();
    }
}

TEST_F(HotSpotConditionsTest, ANonMatchingMessageClearsAnUnreadLatch) {
    const Ptr<Game::Entity> spot = Make("HotSpot");
    const Ptr<Conditions::Condition> condition =
        Active("IsHotSpotFeeded entity=" + GuidOf(spot) + " usedefaulteffects=no items=" + Text(_a));
    spot->GetDispatcher()->HandleMessage(Fed({_a}).Cast<Messaging::Message>());
    // Each feed message writes the latch anew with its own result. The first one matched and set
    // it, but nobody asked in between, so the second one, with the other item, leaves it false.
    spot->GetDispatcher()->HandleMessage(Fed({_b}).Cast<Messaging::Message>());
    EXPECT_FALSE(condition->Evaluate());
    condition->Deactivate();
}

TEST_F(HotSpotConditionsTest, WrongPlacementLatchesForListedItemsOnly) {
    const Ptr<Game::Entity> spot = Make("HotSpot");
    const Ptr<Conditions::Condition> listed =
        Active("HotSpotWrongPlaced entity=" + GuidOf(spot) + " usedefaulteffects=no item=" + Text(_a));
    // Without an item this condition does not latch for any of the two messages below. That is the
    // opposite of IsHotSpotFeeded, where an empty list matches.
    const Ptr<Conditions::Condition> empty = Active("HotSpotWrongPlaced entity=" + GuidOf(spot) + " usedefaulteffects=no");
    Ptr<GF::WrongItemPlaced> wrongB = GF::WrongItemPlaced::Create();
    wrongB->item = _b;
    spot->GetDispatcher()->HandleMessage(wrongB.Cast<Messaging::Message>());
    // Asked between the two messages, so that the true answer further down can come only from the
    // second one.
    EXPECT_FALSE(listed->Evaluate());
    Ptr<GF::WrongItemPlaced> wrongA = GF::WrongItemPlaced::Create();
    wrongA->item = _a;
    spot->GetDispatcher()->HandleMessage(wrongA.Cast<Messaging::Message>());
    EXPECT_TRUE(wrongA->Handled());
    EXPECT_TRUE(listed->Evaluate());
    EXPECT_FALSE(empty->Evaluate());
    listed->Deactivate();
    empty->Deactivate();
}

TEST_F(HotSpotConditionsTest, AHotSpotThatIsNotLoadedIsFatal) {
    // The entity is looked up while the condition is being made, so the statement alone is fatal
    // and no activation is needed. The Guid is one that no entity has.
    EXPECT_EXIT(Conditions::CreateCondition(("IsHotSpotFeeded entity=" + Text(_a)).c_str()),
                ::testing::ExitedWithCode(3), "GetEntityByAttr failed, no entity found \\(attr: Guid=");
}

TEST_F(HotSpotConditionsTest, ABadBoolWordIsFatal) {
    // The hot spot has to exist here. Otherwise the lookup of the entity could end the process
    // with the same exit code 3, and only the message would tell the two cases apart.
    const Ptr<Game::Entity> spot = Make("HotSpot");
    EXPECT_EXIT(Conditions::CreateCondition(("IsHotSpotFeeded entity=" + GuidOf(spot) + " usedefaulteffects=maybe").c_str()),
                ::testing::ExitedWithCode(3), "Invalid string value for bool!");
}

// Conditions that listen on the managers' dispatchers.
class ManagerEventConditionsTest : public ConditionWorld {
protected:
    // The mini-games manager attaches itself to the inventory, so it is activated after it and
    // deactivated before it; the destructor goes through the three in reverse order.
    ManagerEventConditionsTest() {
        _levels->OnActivate();
        _inventory->OnActivate();
        _miniGames->OnActivate();
    }
    ~ManagerEventConditionsTest() override {
        _miniGames->OnDeactivate();
        _inventory->OnDeactivate();
        _levels->OnDeactivate();
    }
    // Members are made before the constructor's body runs and released after the destructor's
    // body, so the managers exist for both the activation and the deactivation.
    Ptr<LevelsManager> _levels = LevelsManager::Create();
    Ptr<InventoryManager> _inventory = InventoryManager::Create();
    Ptr<MiniGamesManager> _miniGames = MiniGamesManager::Create();
};

TEST_F(ManagerEventConditionsTest, LevelItemAndMiniGameEventsLatchByName) {
    // Everything is activated before the first event is sent, because an event is latched when it
    // arrives. The second LevelStarted condition hears the same message as the first, and only the
    // level name keeps it from latching.
    const Ptr<Conditions::Condition> started = Active("LevelStarted levelname=hall");
    const Ptr<Conditions::Condition> startedElsewhere = Active("LevelStarted levelname=study");
    const Ptr<Conditions::Condition> gameStarted = Active("MiniGameStarted gamename=lock");
    const Ptr<Conditions::Condition> gameFinished = Active("MiniGameFinished gamename=lock");
    const Util::Guid key = Make("Item")->GetGuid(Attr::Guid);
    const Ptr<Conditions::Condition> found = Active("ItemFound itemguid=" + std::string(key.AsString().AsCharPtr()));

    Ptr<GF::LevelStarted> level = GF::LevelStarted::Create();
    level->level = "hall";
    _levels->HandleMessage(level.Cast<Messaging::Message>());
    Ptr<MiniGame> lock = MiniGame::Create();
    // The manager starts and finishes a mini-game by this name, and the two conditions compare
    // their gamename with it.
    lock->SetName("lock");
    _miniGames->AddMiniGame(lock);
    _miniGames->StartMiniGame("lock");
    _miniGames->FinishMiniGame("lock");
    Ptr<GF::GiveItem> give = GF::GiveItem::Create();
    give->guid = key;
    // This puts the item into the inventory, as HasItem confirms below. The found event is a
    // separate step, sent by the call after it.
    _inventory->HandleMessage(give.Cast<Messaging::Message>());
    // A panel reports the arrival.
    _inventory->SendItemFound(key);

    EXPECT_TRUE(started->Evaluate());
    EXPECT_FALSE(startedElsewhere->Evaluate());
    EXPECT_TRUE(gameStarted->Evaluate());
    EXPECT_TRUE(gameFinished->Evaluate());
    EXPECT_TRUE(found->Evaluate());
    EXPECT_TRUE(_inventory->HasItem(key));

    // Has to come before the port counts below, as each active condition still has its forwarder
    // on a manager.
    for (const Ptr<Conditions::Condition>& c : {started, startedElsewhere, gameStarted, gameFinished, found}) {
        c->Deactivate();
    }
    EXPECT_TRUE(_levels->GetPorts().IsEmpty());
    // The mini-games manager itself stays attached to the inventory.
    EXPECT_EQ(_inventory->GetPorts().Size(), 1);
    EXPECT_TRUE(_miniGames->GetPorts().IsEmpty());
    // The same message once more: the latch was cleared by the Evaluate above, and with the
    // forwarder gone nothing sets it again.
    _levels->HandleMessage(level.Cast<Messaging::Message>());
    EXPECT_FALSE(started->Evaluate());
}

TEST_F(ManagerEventConditionsTest, UnknownNamesAndTriggersAreFalse) {
    TestSupport::ReportRecorder reports;
    // An unknown name is reported and the game goes on, so the call can be made directly and not
    // in an exit check.
    _miniGames->StartMiniGame("nothing");
    EXPECT_NE(reports.Printed().find("Can't find minigame.\n"), std::string::npos);
    EXPECT_FALSE(Active("ConditionMiniGameStarted minigame=nothing")->Evaluate());
    EXPECT_FALSE(Active("ConditionMiniGameFinished minigame=nothing")->Evaluate());
    // A trigger that names no entity is accepted when the condition is made and simply counts as
    // not completed, whereas IsHotSpotFeeded ends the process for an unknown entity.
    Util::Guid none;
    none.Generate();
    // Both statements must have the same type for the loop to take them from a braced list, hence
    // the explicit std::string around the second. That one leaves out the trigger altogether and
    // expects the same false.
    for (const std::string& statement : {"TriggerCompleted triggerguid=" + std::string(none.AsString().AsCharPtr()),
                                        std::string("TriggerCompleted")}) {
        const Ptr<Conditions::Condition> completed = Active(statement);
        EXPECT_FALSE(completed->Evaluate());
        completed->Deactivate();
    }
}

} // namespace
