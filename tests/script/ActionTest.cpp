/*
 * Checks how a statement such as "TestInstant name=a" becomes an action and what a plain action
 * does when updated. CreateAction cuts the text into tokens, puts "Actions::" before the first one
 * to find the class, and lets the new action read its fields from the tokens by key.
 * CreateActionList first splits a longer text at semicolons and makes one action from each piece
 * that is not blank. The rest covers the fatal errors, the message an action sends to its target
 * and the message ids.
 */
#include "script/Action.h"

#include <gtest/gtest.h>

#include "game/Entity.h"
#include "script/ScriptTestClasses.h"
#include "support/RecordingPort.h"

#include <string>
#include <vector>

namespace {

// Copies the tokens out for comparison. Here the class name is token 0, ahead of the keys and
// values.
std::vector<std::string> Tokens(const Util::CommandLineArgs& args) {
    std::vector<std::string> tokens;
    for (int i = 0; i < args.GetNumArgs(); i++) {
        tokens.push_back(args.GetArg(i).AsCharPtr());
    }
    return tokens;
}

// The cast gives the tests access to the fields and tokens of the test class.
Ptr<Actions::TestInstant> Instant(const char* statement) {
    return Actions::CreateAction(statement).Cast<Actions::TestInstant>();
}

// Blanks and "=" both separate tokens, except inside quotes: name="two words=x" gives the two
// tokens name and two words=x. An empty pair of quotes still gives a token, so the value after a
// key is not lost.
TEST(ActionTest, StatementsAreCutIntoTokens) {
    struct Case {
        const char* statement;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"TestInstant name=a", {"TestInstant", "name", "a"}},
        {"TestInstant  name \t=  a", {"TestInstant", "name", "a"}},  // blanks around "=" do not matter
        {"TestInstant name=\"two words=x\"", {"TestInstant", "name", "two words=x"}},
        {"TestInstant name=\"\" flag=on", {"TestInstant", "name", "", "flag", "on"}},
        {"TestInstant name=\"open", {"TestInstant", "name", "open"}},  // no closing quote: dropped
        {"TestInstant name=a\r", {"TestInstant", "name", "a\r"}},      // a carriage return is no separator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(Tokens(Instant(c.statement)->args), c.tokens);
    }
}

// A value is the token after the first token equal to the key. For "other=name name=b" the tokens
// are other, name, name, b; the first "name" is followed by "name", so that is the value. An
// absent key leaves the defaults "?" and false.
TEST(ActionTest, KeysAreWholeCaseSensitiveTokensAndBoolWordsAreCaseFree) {
    struct Case {
        const char* statement;
        const char* name;
        bool flag;
    };
    const Case cases[] = {
        {"TestInstant flag=TRUE", "?", true},
        {"TestInstant flag=On", "?", true},
        {"TestInstant flag=yEs", "?", true},
        {"TestInstant flag=OFF", "?", false},
        {"TestInstant Name=b FLAG=yes", "?", false},  // other case: no such key
        {"TestInstant name", "?", false},             // a key as the last token reads as absent
        // The value of "other" is the word "name": the lookup of "name" finds it first.
        {"TestInstant other=name name=b", "name", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const Ptr<Actions::TestInstant> action = Instant(c.statement);
        EXPECT_EQ(action->name, c.name);
        EXPECT_EQ(action->flag, c.flag);
    }
}

// A piece made only of blanks, line feeds or "=" holds no token and is skipped, so doubled or
// trailing semicolons do no harm. A quote is dropped only where it opens a value: the second half
// of the split text keeps its closing quote and gives y".
TEST(ActionTest, ListsSkipBlankPiecesAndSplitAtEverySemicolon) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"TestInstant name=a; \t ;TestInstant name=b;", {"a", "b"}},
        {"TestInstant name=a;= = ;;", {"a"}},
        {"TestInstant name=a;\n;TestInstant name=b", {"a", "b"}},       // a line feed alone names no class
        // ";" splits inside quotes too; each half keeps or drops its lone quote as a statement does
        {"TestInstant name=\"x;TestInstant name=y\"", {"x", "y\""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> names;
        for (const Ptr<Actions::Action>& action : Actions::CreateActionList(c.text)) {
            names.push_back(action.Cast<Actions::TestInstant>()->name);
        }
        EXPECT_EQ(names, c.names);
    }
}

TEST(ActionTest, BadStatementsAreFatalNamingTheClass) {
    // The message shows the full name that was looked up, with the namespace added to the word in
    // the statement.
    EXPECT_EXIT(Actions::CreateAction("NoSuchAction x=1"), ::testing::ExitedWithCode(3),
                "Factory::Create\\('Actions::NoSuchAction'\\): unknown class name!");
    // This class is known to the factory, so creation succeeds and the check of its type is what
    // fails.
    EXPECT_EXIT(Actions::CreateAction("TestNotAnAction"), ::testing::ExitedWithCode(3),
                "Actions::CreateAction\\(\\): 'Actions::TestNotAnAction' is not an action class!");
    // Fields are read while the action is created, so a bad value is fatal there and not at the
    // first update.
    EXPECT_EXIT(Actions::CreateAction("TestInstant flag=maybe"), ::testing::ExitedWithCode(3),
                "Invalid string value for bool!");
    // A list ending in a line break after its last ";": the carriage return names no class.
    EXPECT_EXIT(Actions::CreateActionList("TestInstant name=a;\r\n"), ::testing::ExitedWithCode(3),
                "Factory::Create\\('Actions::\r'\\): unknown class name!");
}

TEST(ActionTest, DefaultUpdateSendsTheActionToItsTarget) {
    const Ptr<Actions::Action> action = Actions::Action::Create();
    EXPECT_FALSE(action->Update());  // no target: nothing happens

    Ptr<Game::Entity> entity = Game::Entity::Create();
    // The port accepts the message id of the base class, which the plain action below carries.
    Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort({&Actions::Action::MessageId});
    entity->GetDispatcher()->AttachPort(port);
    action->SetEntity(entity);
    EXPECT_TRUE(action->HasEntity());
    // The action itself is the message sent to the entity. Update returns false with and without a
    // target, so a plain action is done after one step.
    EXPECT_FALSE(action->Update());
    EXPECT_EQ(port->received, std::vector<std::string>{"Actions::Action"});
    EXPECT_EQ(action->GetClassName(), Util::String("Actions::Action"));
}

TEST(ActionTest, EveryActionClassHasItsOwnMessageId) {
    const Ptr<Actions::Action> base = Actions::Action::Create();
    const Ptr<Actions::Action> instant = Actions::CreateAction("TestInstant");
    // An id is told apart by the address of a static member, so the test compares pointers and not
    // values.
    EXPECT_EQ(base->GetId(), &Actions::Action::MessageId);
    EXPECT_EQ(instant->GetId(), &Actions::TestInstant::MessageId);
}

} // namespace
