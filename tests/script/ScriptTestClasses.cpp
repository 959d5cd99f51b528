/*
 * Gives the script tests actions and conditions that record each call instead of doing real work.
 * Their methods append a verb and the node's name to one shared log, so a test can compare the
 * exact order of calls across a whole tree. Parsing a condition is recorded in a separate list.
 */
#include "script/ScriptTestClasses.h"

#include "foundation/core/RttiMacros.h"
#include "script/ScriptStatement.h"

namespace ScriptTest {

// The list is created on the first call, so it is ready whichever file's static objects are set up
// first.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string>& Parsed() {
    static std::vector<std::string> parsed;
    return parsed;
}

} // namespace ScriptTest

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::TestInstant, "TAIN", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::TestInstant);
CORVANE_IMPLEMENT_CLASS(Actions::TestTwoFrame, "TATF", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::TestTwoFrame);
CORVANE_IMPLEMENT_CLASS(Actions::TestNotAnAction, "TANA", Core::RefCounted);
// The variable exists only so that its initialiser declares the argument as a bool during static
// initialisation, before a test parses a statement.
[[maybe_unused]] static const bool testInstantFlagIsBool =
    Script::ScriptStatement::DeclareBoolArg("Actions::TestInstant", "flag");

void TestInstant::ParseArgs(const Util::CommandLineArgs& arguments) {
    args = arguments;
    // The current value is the default, so a statement without "name" keeps what was set before.
    name = arguments.GetString("name", name.c_str()).AsCharPtr();
    flag = arguments.GetBool("flag", flag);
}

bool TestInstant::Update() {
    ScriptTest::Log().push_back("update:" + name);
    // Raw pointers, kept for comparing identity; they do not keep the entities alive.
    seenTargets.push_back(GetEntity().Get());
    return false;
}

void TestInstant::Finish() {
    ScriptTest::Log().push_back("finish:" + name);
}

void TestInstant::Stop() {
    ScriptTest::Log().push_back("stop:" + name);
}

void TestInstant::Execute() {
    ScriptTest::Log().push_back("execute:" + name);
    // Called after logging, so "execute:" comes before anything the base class causes to be
    // logged.
    Action::Execute();
}

void TestTwoFrame::ParseArgs(const Util::CommandLineArgs& args) {
    name = args.GetString("name", name.c_str()).AsCharPtr();
}

bool TestTwoFrame::Update() {
    ScriptTest::Log().push_back("update:" + name);
    if (++steps < 3) {
        return true;
    }
    // Back to zero, so the action waits two frames again when it is run another time.
    steps = 0;
    return false;
}

void TestTwoFrame::Finish() {
    ScriptTest::Log().push_back("finish:" + name);
}

void TestTwoFrame::Stop() {
    ScriptTest::Log().push_back("stop:" + name);
}

} // namespace Actions

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::TestFixed, "TCFX", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::TestFixed);
CORVANE_IMPLEMENT_CLASS(Conditions::TestNotACondition, "TCNC", Actions::Action);
[[maybe_unused]] static const bool testFixedValueIsBool =
    Script::ScriptStatement::DeclareBoolArg("Conditions::TestFixed", "value");

void TestFixed::ParseArgs(const Util::CommandLineArgs& args) {
    name = args.GetString("name", name.c_str()).AsCharPtr();
    value = args.GetBool("value", value);
    ScriptTest::Parsed().push_back(name);
}

bool TestFixed::Evaluate() {
    ScriptTest::Log().push_back("eval:" + name);
    evaluations++;
    const bool answer = value || latched;
    // The latch is used up by one answer: with value false, a message makes the next evaluation
    // true and the one after it false.
    latched = false;
    return answer;
}

void TestFixed::HandleMessage(const Ptr<Messaging::Message>&) {
    latched = true;
}

} // namespace Conditions
