#pragma once

#include "foundation/core/RefCounted.h"
#include "script/Action.h"
#include "script/Condition.h"

#include <string>
#include <vector>

// Actions and conditions the script tests make from statements.
namespace ScriptTest {

// What the test nodes did, in order ("update:a", "finish:b", "eval:c"...).
std::vector<std::string>& Log();
// The names of the test conditions made from statements, in order.
std::vector<std::string>& Parsed();

} // namespace ScriptTest

namespace Actions {

// Done in its first step; "name" names it in the log, "flag" is a bool.
class TestInstant : public Action {
    CORVANE_DECLARE_CLASS(Actions::TestInstant);
    CORVANE_DECLARE_MSGID;

public:
    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    void Finish() override;
    void Stop() override;
    void Execute() override;

    std::string name = "?";
    bool flag = false;
    Util::CommandLineArgs args;
    // The target each step saw.
    std::vector<const Game::Entity*> seenTargets;
};

// Waits two frames: true at its first two steps, false at the third.
class TestTwoFrame : public Action {
    CORVANE_DECLARE_CLASS(Actions::TestTwoFrame);
    CORVANE_DECLARE_MSGID;

public:
    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;
    void Finish() override;
    void Stop() override;

    std::string name = "?";
    int steps = 0;
};

// Registered with an action's name, but no action.
class TestNotAnAction : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Actions::TestNotAnAction);
};

} // namespace Actions

namespace Conditions {

// Answers "value" (a bool); logs each evaluation. A message it is handed
// latches true until the next evaluation, as an event condition does.
class TestFixed : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::TestFixed);
    CORVANE_DECLARE_MSGID;

public:
    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Evaluate() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;

    std::string name = "?";
    bool value = false;
    bool latched = false;
    int evaluations = 0;
};

// Registered with a condition's name, but an action.
class TestNotACondition : public Actions::Action {
    CORVANE_DECLARE_CLASS(Conditions::TestNotACondition);
};

} // namespace Conditions
