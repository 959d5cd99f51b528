/*
 * Writes small SQL sources of script tables to a temporary folder, has a DataBuilder build a
 * database from them, and checks either that the build succeeds or that the error contains a given
 * phrase. The cases share one prefix that creates the two tables and one condition row, and append
 * their own rows to it. Two classes registered at the top give the builder a real action with a
 * typed argument and a registered class that is no action.
 */
#include "tools/databuilder/DataBuilder.h"

#include <gtest/gtest.h>

#include "foundation/core/RttiMacros.h"
#include "platform/TempFolder.h"
#include "script/Action.h"
#include "script/ScriptStatement.h"
#include "support/FileContents.h"

#include <string>

namespace Actions {

// An action with a bool argument, and a class that only carries an action's name.
class DataToolFaded : public Action {
    CORVANE_DECLARE_CLASS(Actions::DataToolFaded);
};
CORVANE_IMPLEMENT_CLASS(Actions::DataToolFaded, "TDTF", Actions::Action);
// The variable exists so that its initialiser runs at start-up, before the tests. The case with
// 'faded=maybe' depends on it, because 'maybe' is refused as a value of an argument declared bool.
[[maybe_unused]] static const bool dataToolFadedIsBool =
    Script::ScriptStatement::DeclareBoolArg("Actions::DataToolFaded", "faded");

// It derives from RefCounted and not from Action, so being registered under the Actions:: prefix
// must not be enough for an action row to name it.
class DataToolNoAction : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Actions::DataToolNoAction);
};
CORVANE_IMPLEMENT_CLASS(Actions::DataToolNoAction, "TDTN", Core::RefCounted);

} // namespace Actions

namespace {

// Condition c1 of block c0 is the row kCondition points to. The statements table starts empty, and
// a case's rows follow this text.
const char* const kScriptTables = R"(
CREATE TABLE _Scripts_Statements (StatementBlockGUID BLOB, StatementGUID BLOB, StatementType TEXT,
    StatementContent TEXT);
CREATE TABLE _Scripts_Conditions (ConditionBlockGUID BLOB, ConditionGUID BLOB, ConditionType TEXT,
    ConditionContent TEXT);
INSERT INTO _Scripts_Conditions VALUES (guid('00000000-0000-0000-0000-0000000000c0'),
    guid('00000000-0000-0000-0000-0000000000c1'), 'Atom', 'And');
)";

// A statement row of block b0 with guid 00...0N.
std::string Statement(int n, const char* type, const std::string& content) {
    // The digit completes a last group of twelve, so n must stay within 0 to 9. The type is quoted
    // here, but content is pasted in as an SQL expression: callers bring their own quotes and can
    // append char(13).
    return "INSERT INTO _Scripts_Statements VALUES (guid('00000000-0000-0000-0000-0000000000b0'), "
           "guid('00000000-0000-0000-0000-00000000000" + std::to_string(n) + "'), '" + type + "', " + content + ");\n";
}
std::string Guid(int n) {
    return "00000000-0000-0000-0000-00000000000" + std::to_string(n);
}
// The condition's guid comes first and its block second, the reverse of the column order in the
// table.
const std::string kCondition = "00000000-0000-0000-0000-0000000000c1;00000000-0000-0000-0000-0000000000c0";

TEST(ScriptTableCheckTest, ScriptRowsNameClassesOfTheirKindAndRowsOfTheirBlock) {
    PlatformTest::TempFolder temp;
    struct Case {
        std::string rows;
        std::string says;  // empty: the database builds
    };
    // The first case is the valid one, with the rows a statement refers to standing before it. In
    // the If case, row 2 exists but follows the If, so the order alone is at fault. The last case
    // uses SequenceAction, which passes as an action above but is looked up under Conditions::
    // there.
    const Case cases[] = {
        {Statement(1, "Action", "'DataToolFaded faded=Yes;SequenceAction; ;'") +
             Statement(2, "Condition", "'" + kCondition + "'") +
             Statement(3, "If", "'" + Guid(2) + ";" + Guid(1) + "'") +
             Statement(4, "Block", "'" + Guid(3) + ";" + Guid(1) + "'"),
         ""},
        {Statement(1, "Action", "'NoSuch'"), "'Actions::NoSuch' is no registered action class"},
        {Statement(1, "Action", "'DataToolNoAction'"), "'Actions::DataToolNoAction' is no registered action class"},
        {Statement(1, "Action", "'DataToolFaded faded=maybe'"), "'maybe' for faded of Actions::DataToolFaded"},
        {Statement(1, "Block", "'" + Guid(7) + "'"), "row 0 (" + Guid(1) + "): '" + Guid(7) + "' names no row"},
        {Statement(1, "If", "'" + Guid(2) + ";" + Guid(2) + "'") + Statement(2, "Condition", "'" + kCondition + "'"),
         "must name a Condition statement before it"},
        {Statement(1, "Condition", "'" + Guid(1) + ";" + Guid(2) + "'"), "no condition"},
        {Statement(1, "Action", "'SequenceAction;' || char(13) || char(10)"), "ends in a line break"},
        {"INSERT INTO _Scripts_Conditions VALUES (guid('00000000-0000-0000-0000-0000000000c0'), "
         "guid('00000000-0000-0000-0000-0000000000c2'), 'Atom', 'SequenceAction');\n",
         "'Conditions::SequenceAction' is no registered condition class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::string sql = temp / "static.sql";
        ASSERT_TRUE(TestSupport::WriteFile(sql, kScriptTables + c.rows));
        // A new builder for each case keeps the error of an earlier case out of the checks below.
        DataTool::DataBuilder builder;
        // An empty phrase doubles as the expected result: BuildDatabase must return true exactly
        // when the case names no error.
        EXPECT_EQ(builder.BuildDatabase(sql, temp / "static.db4"), c.says.empty()) << builder.GetError();
        if (!c.says.empty()) {
            EXPECT_NE(builder.GetError().find(c.says), std::string::npos) << builder.GetError();
        }
    }
}

} // namespace
