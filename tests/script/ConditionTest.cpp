/*
 * Checks how And, Or and Not combine their operands and how a plain Condition gets its answer from
 * an entity. Operands come from script statements through CreateCondition, and each evaluation of
 * one adds "eval:" and its name to a shared log, so the tests can tell which operands were asked
 * and in what order. The log outlives a single test, so the fixture empties it at the start, and a
 * test clears it again before it compares a later part. Statements that name no condition class
 * end the process and are checked by exit code and message.
 */
#include "script/Condition.h"

#include <gtest/gtest.h>

#include "game/Entity.h"
#include "script/And.h"
#include "script/Not.h"
#include "script/Or.h"
#include "script/ScriptTestClasses.h"
#include "support/ClassRegistration.h"
#include "support/RecordingPort.h"

#include <string>
#include <vector>

namespace {

// Builds a statement such as "TestFixed name=first value=yes". The cast back to the concrete type
// lets a test change value after the operand has been handed over.
Ptr<Conditions::TestFixed> Fixed(const char* name, bool value) {
    const std::string statement = std::string("TestFixed name=") + name + " value=" + (value ? "yes" : "no");
    return Conditions::CreateCondition(statement.c_str()).Cast<Conditions::TestFixed>();
}

class ConditionTest : public ::testing::Test {
protected:
    ConditionTest() { ScriptTest::Log().clear(); }
};

TEST_F(ConditionTest, ClassesAreRegisteredAsTheLogicalConditionsOfTheBase) {
    const TestSupport::RegisteredClass classes[] = {
        {"Conditions::Condition", "COND", "Core::RefCounted"},
        {"Conditions::And", "COAN", "Conditions::Condition"},
        {"Conditions::Or", "COOR", "Conditions::Condition"},
        {"Conditions::Not", "CNOT", "Conditions::Condition"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
    // Built on a message all the same, each with an id of its own.
    const Ptr<Conditions::Condition> condition = Conditions::Or::Create();
    EXPECT_EQ(condition->GetId(), &Conditions::Or::MessageId);
    EXPECT_FALSE(condition->IsA(Conditions::And::RTTI));
}

TEST_F(ConditionTest, AndAndOrStopAtTheDecidingOperandAndLaterOperandsKeepTheirEvents) {
    Ptr<Conditions::Or> either = Conditions::Or::Create();
    const Ptr<Conditions::TestFixed> first = Fixed("first", true);
    const Ptr<Conditions::TestFixed> second = Fixed("second", false);
    either->AddCondition(first);
    either->AddCondition(second);
    // Sent before the first Evaluate, so that both operands hold an event when the Or stops at the
    // first one.
    either->HandleMessage(Actions::Action::Create());  // every operand records the event
    EXPECT_TRUE(either->Evaluate());
    EXPECT_EQ(ScriptTest::Log(), std::vector<std::string>{"eval:first"});

    first->value = false;
    EXPECT_TRUE(either->Evaluate());  // the event the second operand kept
    // Reading the kept event used it up, and both fixed values are false by now, so nothing is
    // left to make the Or true.
    EXPECT_FALSE(either->Evaluate());

    Ptr<Conditions::And> both = Conditions::And::Create();
    both->AddCondition(Fixed("no", false));
    both->AddCondition(Fixed("never", true));
    // The Or above has written to the log, and the comparison below is for the whole log.
    ScriptTest::Log().clear();
    EXPECT_FALSE(both->Evaluate());
    EXPECT_EQ(ScriptTest::Log(), std::vector<std::string>{"eval:no"});
}

TEST_F(ConditionTest, EmptyLogicalConditionsAndTheirPrepare) {
    const Ptr<Conditions::Condition> emptyAnd = Conditions::And::Create();
    const Ptr<Conditions::Condition> emptyOr = Conditions::Or::Create();
    EXPECT_TRUE(emptyAnd->Evaluate());
    EXPECT_FALSE(emptyOr->Evaluate());
    EXPECT_TRUE(emptyAnd->Prepare(nullptr));
    EXPECT_FALSE(emptyOr->Prepare(nullptr));

    // Prepare does not follow the operand's value: this operand is fixed to false, yet the Or
    // answers true because it has one.
    Ptr<Conditions::Or> one = Conditions::Or::Create();
    one->AddCondition(Fixed("a", false));
    EXPECT_TRUE(one->Prepare(nullptr));
}

TEST_F(ConditionTest, NotNegatesItsOperandAndAnswersFalseWithoutOne) {
    Ptr<Conditions::Not> negation = Conditions::Not::Create();
    // A missing operand is not treated as a false one, which would give true here.
    EXPECT_FALSE(negation->Evaluate());
    negation->SetCondition(Fixed("a", false));
    EXPECT_TRUE(negation->Evaluate());
    // Setting a condition again replaces the operand: "a" gave true, "b" gives false.
    negation->SetCondition(Fixed("b", true));
    EXPECT_FALSE(negation->Evaluate());
}

TEST_F(ConditionTest, EntityAndTriggerPassDownOnlyWhereTheyShould) {
    const Ptr<Game::Entity> entity = Game::Entity::Create();
    const Ptr<Core::RefCounted> trigger = Actions::Action::Create();  // any object stands for the trigger
    Ptr<Conditions::And> both = Conditions::And::Create();
    const Ptr<Conditions::TestFixed> operand = Fixed("a", true);
    Ptr<Conditions::Not> negation = Conditions::Not::Create();
    const Ptr<Conditions::TestFixed> negated = Fixed("b", false);
    negation->SetCondition(negated);
    both->AddCondition(operand);
    both->AddCondition(negation);

    both->SetEntity(entity);
    EXPECT_EQ(operand->GetEntity(), entity);
    EXPECT_EQ(negated->GetEntity(), entity);
    both->SetEntity(nullptr);  // the operands keep theirs
    EXPECT_FALSE(both->HasEntity());
    EXPECT_EQ(operand->GetEntity(), entity);

    both->SetTrigger(trigger);
    EXPECT_EQ(operand->GetTrigger(), trigger);
    EXPECT_EQ(negation->GetTrigger(), trigger);
    EXPECT_FALSE(negated->GetTrigger().IsValid());  // a Not keeps the trigger to itself

    // Set by hand because the Not did not pass it on. Without this the last check would hold even
    // if Deactivate stopped at the Not.
    negated->SetTrigger(trigger);
    both->Deactivate();
    EXPECT_FALSE(both->GetTrigger().IsValid());
    EXPECT_FALSE(operand->GetTrigger().IsValid());
    EXPECT_FALSE(negated->GetTrigger().IsValid());
}

TEST_F(ConditionTest, DefaultEvaluateAsksTheEntityAndAnswersTheResult) {
    const Ptr<Conditions::Condition> condition = Conditions::Condition::Create();
    EXPECT_FALSE(condition->Evaluate());  // no entity

    const Ptr<Game::Entity> entity = Game::Entity::Create();
    Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort({&Conditions::Condition::MessageId});
    // The condition sends itself as the message, and whoever receives it answers through SetResult
    // before Evaluate returns.
    port->onMessage = [&](const Ptr<Messaging::Message>&) { condition->SetResult(true); };
    entity->GetDispatcher()->AttachPort(port);
    condition->SetEntity(entity);
    EXPECT_TRUE(condition->Evaluate());
    EXPECT_EQ(port->received, std::vector<std::string>{"Conditions::Condition"});
}

TEST_F(ConditionTest, BadStatementsAreFatalNamingTheClass) {
    // The statement runs in a child process, so its exit leaves the other tests alone. The text is
    // a regular expression, hence the escaped brackets.
    EXPECT_EXIT(Conditions::CreateCondition("TestNotACondition"), ::testing::ExitedWithCode(3),
                "Conditions::CreateCondition\\(\\): 'Conditions::TestNotACondition' is not a condition class!");
    EXPECT_EXIT(Conditions::CreateCondition("Nothing"), ::testing::ExitedWithCode(3),
                "Factory::Create\\('Conditions::Nothing'\\): unknown class name!");
    // The blank piece, the piece with just "=" and the empty tail are skipped instead of being
    // fatal, which leaves one condition.
    EXPECT_EQ(Conditions::CreateConditionList(" ;TestFixed name=a; =;").Size(), 1);
}

} // namespace
