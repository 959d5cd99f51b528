/*
 * Checks the actions that hold other actions: the sequence, the list and the if-then-else. Update
 * returns true while an action needs more frames, and the composites pass that answer on from the
 * child they run. The test actions write each update, execute and finish to a shared log, which
 * the tests empty between steps to see which children ran and in what order. Targets are covered
 * too: a sequence hands one target to its children, a list leaves theirs alone and an if-then-else
 * passes on its own.
 */
#include "script/SequenceAction.h"

#include <gtest/gtest.h>

#include "game/Entity.h"
#include "script/ActionList.h"
#include "script/IfThenElseAction.h"
#include "script/ScriptTestClasses.h"

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class CompositeActionTest : public ::testing::Test {
protected:
    // The log is shared by all tests of the process, so entries of an earlier test must be cleared
    // first.
    CompositeActionTest() { ScriptTest::Log().clear(); }

    static Ptr<Actions::Action> Make(const std::string& statement) { return Actions::CreateAction(statement.c_str()); }
    static Ptr<Actions::SequenceAction> Sequence(const std::vector<std::string>& statements) {
        Ptr<Actions::SequenceAction> sequence = Actions::SequenceAction::Create();
        for (const std::string& statement : statements) {
            sequence->AddAction(Make(statement));
        }
        return sequence;
    }
    // The log since the last call.
    static Log Taken() {
        // Copies before clearing, so that each check sees only what happened since the check
        // before.
        Log log = ScriptTest::Log();
        ScriptTest::Log().clear();
        return log;
    }
};

TEST_F(CompositeActionTest, OneStepRunsInstantChildrenUpToOneThatNeedsMoreFrames) {
    Ptr<Actions::SequenceAction> instant =
        Sequence({"TestInstant name=a", "TestInstant name=b", "TestInstant name=c"});
    // None of the children needs another frame, so one step runs all three and the sequence
    // returns to index -1.
    EXPECT_FALSE(instant->Update());
    EXPECT_EQ(Taken(), (Log{"update:a", "update:b", "update:c"}));
    EXPECT_EQ(instant->GetCurrentIndex(), -1);
    EXPECT_FALSE(instant->IsRunning());

    Ptr<Actions::SequenceAction> waiting =
        Sequence({"TestInstant name=a", "TestTwoFrame name=w", "TestInstant name=c"});
    // TestTwoFrame returns true twice and false on its third update. The first step therefore
    // stops at w, the second runs w alone, and the third finishes w and goes on to c in the same
    // step.
    EXPECT_TRUE(waiting->Update());
    EXPECT_EQ(Taken(), (Log{"update:a", "update:w"}));
    EXPECT_TRUE(waiting->Update());
    EXPECT_EQ(Taken(), (Log{"update:w"}));
    EXPECT_EQ(waiting->GetCurrentIndex(), 1);
    EXPECT_FALSE(waiting->Update());
    EXPECT_EQ(Taken(), (Log{"update:w", "update:c"}));
    // Back at the start: it runs again from the first child.
    EXPECT_TRUE(waiting->Update());
    EXPECT_EQ(Taken(), (Log{"update:a", "update:w"}));

    // Without children there is nothing to wait for: the step ends at once and the index stays -1.
    Ptr<Actions::SequenceAction> empty = Actions::SequenceAction::Create();
    EXPECT_FALSE(empty->Update());
    EXPECT_EQ(empty->GetCurrentIndex(), -1);
}

TEST_F(CompositeActionTest, ResumesAtTheIndexATriggerStored) {
    Ptr<Actions::SequenceAction> sequence =
        Sequence({"TestInstant name=a", "TestInstant name=b", "TestInstant name=c", "TestInstant name=d"});
    sequence->Activate();
    // Index and running flag together put the sequence in the state of one stopped midway, so a
    // and b are not run again.
    sequence->SetCurrentIndex(2);
    sequence->SetRunning(true);
    EXPECT_FALSE(sequence->Update());
    EXPECT_EQ(Taken(), (Log{"update:c", "update:d"}));
}

TEST_F(CompositeActionTest, FinishCurrentAndFinishApplyTheEndEffects) {
    Ptr<Actions::SequenceAction> sequence = Sequence({"TestTwoFrame name=a", "TestTwoFrame name=b"});
    EXPECT_TRUE(sequence->Update());
    // Ends the current child by its finish effect and moves on without updating the next one. That
    // is why the log below holds no update of b.
    sequence->FinishCurrent();
    EXPECT_EQ(sequence->GetCurrentIndex(), 1);
    EXPECT_TRUE(sequence->IsRunning());
    sequence->FinishCurrent();  // the last child ends the sequence
    EXPECT_EQ(sequence->GetCurrentIndex(), -1);
    EXPECT_FALSE(sequence->IsRunning());
    EXPECT_EQ(Taken(), (Log{"update:a", "finish:a", "finish:b"}));
    sequence->FinishCurrent();  // nothing to finish
    // Finish on a sequence that is not running adds nothing to the log either.
    sequence->Finish();
    EXPECT_EQ(Taken(), Log{});

    Ptr<Actions::SequenceAction> cut = Sequence({"TestInstant name=a", "TestTwoFrame name=b", "TestInstant name=c"});
    EXPECT_TRUE(cut->Update());
    Taken();
    // Finishes the current child and those after it. The first child already ran to its end and is
    // left out, while c gets its end effect although it was never updated.
    cut->Finish();
    EXPECT_EQ(Taken(), (Log{"finish:b", "finish:c"}));
    EXPECT_EQ(cut->GetCurrentIndex(), -1);
}

TEST_F(CompositeActionTest, NestedSequencesFlattenAndTheFirstTargetIsAdopted) {
    Ptr<Actions::SequenceAction> inner = Sequence({"TestInstant name=b", "TestInstant name=c"});
    Ptr<Actions::SequenceAction> outer = Sequence({"TestInstant name=a"});
    // The children of the inner sequence are taken over one by one: 1 + 2 = 3, with no nested
    // sequence left.
    outer->AddAction(inner);
    EXPECT_EQ(outer->GetNumActions(), 3);

    const Ptr<Game::Entity> a = Game::Entity::Create();
    const Ptr<Game::Entity> b = Game::Entity::Create();
    Ptr<Actions::Action> first = Make("TestInstant name=first");
    Ptr<Actions::Action> second = Make("TestInstant name=second");
    first->SetEntity(a);
    second->SetEntity(b);
    Ptr<Actions::SequenceAction> sequence = Sequence({"TestInstant name=earlier"});
    // The sequence has no target yet, so it adopts the one of the first child that brings one. A
    // later child with another target does not change it.
    sequence->AddAction(first);
    EXPECT_EQ(sequence->GetEntity(), a);
    EXPECT_EQ(sequence->GetActions()[0]->GetEntity(), a);  // held before: given the target too
    sequence->AddAction(second);
    EXPECT_EQ(sequence->GetEntity(), a);
    EXPECT_FALSE(sequence->Update());
    // Each child acts on the sequence's target before its step: the second acts on A as well.
    EXPECT_EQ(second.Cast<Actions::TestInstant>()->seenTargets, std::vector<const Game::Entity*>{a.Get()});
}

TEST_F(CompositeActionTest, ActionsInsideAListKeepTheirOwnTargets) {
    const Ptr<Game::Entity> a = Game::Entity::Create();
    const Ptr<Game::Entity> b = Game::Entity::Create();
    Ptr<Actions::SequenceAction> sequence = Actions::SequenceAction::Create();
    Ptr<Actions::Action> targets[2];
    for (int i = 0; i < 2; i++) {
        targets[i] = Make("TestInstant");
        targets[i]->SetEntity(i == 0 ? a : b);
        // Each list holds a single action, because a list with more of them runs none on Update.
        Ptr<Actions::ActionList> list = Actions::ActionList::Create();
        list->SetActions({targets[i]});
        sequence->AddAction(list);
    }
    // The sequence does not look inside a list for a target, so it has none to hand down and each
    // action keeps its own.
    EXPECT_FALSE(sequence->HasEntity());
    EXPECT_FALSE(sequence->Update());
    EXPECT_EQ(targets[1].Cast<Actions::TestInstant>()->seenTargets, std::vector<const Game::Entity*>{b.Get()});
}

TEST_F(CompositeActionTest, AListUpdatesOnlyASingleChildButExecutesAll) {
    Ptr<Actions::ActionList> one = Actions::ActionList::Create();
    one->SetActions({Make("TestTwoFrame name=w")});
    // With one child the list passes on the child's answer and so lasts as long as the child does.
    EXPECT_TRUE(one->Update());
    EXPECT_TRUE(one->Update());
    EXPECT_FALSE(one->Update());
    EXPECT_EQ(Taken(), (Log{"update:w", "update:w", "update:w"}));

    Ptr<Actions::ActionList> two = Actions::ActionList::Create();
    two->SetActions({Make("TestInstant name=a"), Make("TestInstant name=b")});
    // With two children Update runs neither and returns false; Execute is the call that reaches
    // them all.
    EXPECT_FALSE(two->Update());
    EXPECT_EQ(Taken(), Log{});
    two->Execute();
    EXPECT_EQ(Taken(), (Log{"execute:a", "execute:b"}));
    // A list carries the message id of the base class, not one of its own.
    EXPECT_EQ(two->GetId(), &Actions::Action::MessageId);
}

TEST_F(CompositeActionTest, IfThenElseTakesABranchAtEveryStep) {
    Ptr<Conditions::TestFixed> condition =
        Conditions::CreateCondition("TestFixed value=yes").Cast<Conditions::TestFixed>();
    Ptr<Actions::IfThenElseAction> choice = Actions::IfThenElseAction::Create();
    EXPECT_FALSE(choice->Update());  // without condition and then branch: nothing
    // Execute does nothing either. The log check further down starts at this point and would show
    // an entry if it did.
    choice->Execute();
    choice->SetCondition(condition);
    choice->SetThen(Make("TestTwoFrame name=then"));
    EXPECT_FALSE(choice->HasElse());

    EXPECT_TRUE(choice->Update());
    // The condition changes while the then branch still wants more frames. It is evaluated again
    // at each step, so the running branch is left at once.
    condition->value = false;
    EXPECT_FALSE(choice->Update());  // no else branch: false at once
    // The branch follows the condition even when there is no else action to run.
    EXPECT_EQ(choice->GetBranch(), Actions::IfThenElseAction::ElseBranch);
    EXPECT_EQ(Taken(), (Log{"eval:?", "update:then", "eval:?"}));

    choice->SetElse(Make("TestInstant name=else"));
    EXPECT_FALSE(choice->Update());
    EXPECT_EQ(Taken(), (Log{"eval:?", "update:else"}));

    // The action's own target, none here, goes to the branch at every step.
    const Ptr<Game::Entity> entity = Game::Entity::Create();
    Ptr<Actions::Action> targeted = Make("TestInstant name=t");
    targeted->SetEntity(entity);
    choice->SetElse(targeted);
    // The action has no target, and that null replaces the one set on the branch. A sequence would
    // have adopted the child's target instead.
    EXPECT_FALSE(choice->Update());
    EXPECT_EQ(targeted.Cast<Actions::TestInstant>()->seenTargets, std::vector<const Game::Entity*>{nullptr});
}

} // namespace
