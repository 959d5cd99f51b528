/*
 * Builds action and condition trees from rows of two script tables and checks their shape, their
 * behaviour and the reports for bad rows. A test first queues its rows, then calls Start, which
 * writes the database, opens it and attaches the two managers; rows queued after that have no
 * effect. The tree helpers then look up a block and a root by fixture number. The leaves are test
 * classes that write to process-wide logs, which is how the tests see what was parsed and run.
 */
#include "script/ScriptManager.h"

#include <gtest/gtest.h>

#include "db/Database.h"
#include "db/Reader.h"
#include "game/GameAttributes.h"
#include "game/GameDbFixture.h"
#include "script/ActionList.h"
#include "script/And.h"
#include "script/IfThenElseAction.h"
#include "script/Not.h"
#include "script/Or.h"
#include "script/ScriptTemplateManager.h"
#include "script/ScriptTestClasses.h"
#include "support/NumberedGuids.h"
#include "support/ReportRecorder.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Guid number n of the fixtures; blocks are numbered from 100 on.
std::string GuidText(int n) {
    return TestSupport::NumberedGuidText(n);
}
Util::Guid G(int n) {
    return TestSupport::NumberedGuid(n);
}
std::string GuidSql(int n) {
    return TestSupport::NumberedGuidSql(n);
}
// "1;2" for guids 1 and 2.
std::string Refs(std::initializer_list<int> numbers) {
    std::string text;
    for (int n : numbers) {
        // The separator goes in front of every guid but the first, so the text has no trailing
        // semicolon and an empty list gives an empty string.
        text += (text.empty() ? "" : ";") + GuidText(n);
    }
    return text;
}

// A static database with both script tables, filled by the test, and the two
// managers attached to a plain unit as the script unit attaches them.
class ScriptManagerTest : public GameTest::GameDbFixture {
protected:
    // Both lists live as long as the process, so entries of an earlier test would otherwise turn
    // up in this one's comparisons.
    ScriptManagerTest() {
        ScriptTest::Log().clear();
        ScriptTest::Parsed().clear();
    }

    // Only queues the insert. The order of the calls is the order of the rows in the table, which
    // the row index checks and the If statement with a late Condition row depend on. The texts go
    // between single quotes as they are, so they must not contain one.
    void StatementRow(int block, int guid, const std::string& type, const std::string& content) {
        _sql.push_back("INSERT INTO _Scripts_Statements VALUES (" + GuidSql(block) + ", " + GuidSql(guid) + ", '" +
                       type + "', '" + content + "');");
    }
    // Shares the queue with the statement rows. The two kinds may be mixed freely, as each insert
    // names its own table and both tables are created first.
    void ConditionRow(int block, int guid, const std::string& type, const std::string& content) {
        _sql.push_back("INSERT INTO _Scripts_Conditions VALUES (" + GuidSql(block) + ", " + GuidSql(guid) + ", '" +
                       type + "', '" + content + "');");
    }
    // Creates both tables even if the test queued no rows, with the CREATE statements ahead of the
    // inserts that need them. The template manager is attached before the script manager; tests
    // that remove them by hand go the other way round.
    void Start() {
        std::vector<std::string> sql = {
            "CREATE TABLE _Scripts_Statements (StatementBlockGUID BLOB, StatementGUID BLOB, StatementType TEXT, "
            "StatementContent TEXT)",
            "CREATE TABLE _Scripts_Conditions (ConditionBlockGUID BLOB, ConditionGUID BLOB, ConditionType TEXT, "
            "ConditionContent TEXT)"};
        sql.insert(sql.end(), _sql.begin(), _sql.end());
        MakeDb("static.db4", sql);
        OpenStaticDb("static.db4");
        _unit->OnActivate();
        _templates = Script::ScriptTemplateManager::Create();
        _manager = ScriptManager::Create();
        _unit->AttachManager(_templates);
        _unit->AttachManager(_manager);
    }
    // The result can be cast to a list even when no row carries the root, since a missing root
    // gives an empty list and not null. Each call builds anew, so compare objects within one
    // result only.
    Ptr<Actions::Action> StatementTree(int block, int root) {
        return _manager->BuildActions(G(block), G(root), ScriptManager::kStatementsTable);
    }
    Ptr<Conditions::Condition> ConditionTree(int block, int root) {
        return _manager->BuildCondition(G(block), G(root), ScriptManager::kConditionsTable);
    }
    // The one operand of the And a condition block gives.
    Ptr<Conditions::Condition> Root(int block, int root) {
        const Ptr<Conditions::And> top = ConditionTree(block, root).Cast<Conditions::And>();
        EXPECT_EQ(top->GetConditions().Size(), 1);
        // The size check above records a failure but does not stop, so an empty And has to be
        // caught before its first element is read.
        return top->GetConditions().IsEmpty() ? nullptr : top->GetConditions()[0];
    }
    // Test actions give their own name and other actions their class name, so a nested list shows
    // up as "Actions::ActionList".
    static std::vector<std::string> Names(const Util::Array<Ptr<Actions::Action>>& actions) {
        std::vector<std::string> names;
        for (const Ptr<Actions::Action>& action : actions) {
            names.push_back(action->IsA(Actions::TestInstant::RTTI) ? action.Cast<Actions::TestInstant>()->name
                                                                    : action->GetClassName().AsCharPtr());
        }
        return names;
    }

    std::vector<std::string> _sql;
    Ptr<Script::ScriptTemplateManager> _templates;
    Ptr<ScriptManager> _manager;
};

TEST_F(ScriptManagerTest, ActionStatementsAndBlocksBecomeLists) {
    // Five pieces, three actions: the blank piece between b and c and the empty one after the last
    // semicolon make nothing.
    StatementRow(100, 1, "Action", "TestInstant name=a;TestInstant name=b; ;TestInstant name=c;");
    StatementRow(100, 2, "Block", Refs({4, 3}));  // content order, whatever the row order
    StatementRow(100, 3, "Action", "TestInstant name=x");
    StatementRow(100, 4, "Action", "TestInstant name=y");
    Start();
    const Ptr<Actions::ActionList> list = StatementTree(100, 1).Cast<Actions::ActionList>();
    ASSERT_TRUE(list->IsInstanceOf(Actions::ActionList::RTTI));
    EXPECT_EQ(Names(list->GetActions()), (std::vector<std::string>{"a", "b", "c"}));

    const Ptr<Actions::ActionList> block = StatementTree(100, 2).Cast<Actions::ActionList>();
    ASSERT_EQ(block->GetActions().Size(), 2);
    EXPECT_EQ(Names(block->GetActions()[0].Cast<Actions::ActionList>()->GetActions()), std::vector<std::string>{"y"});
    EXPECT_EQ(Names(block->GetActions()[1].Cast<Actions::ActionList>()->GetActions()), std::vector<std::string>{"x"});

    // Every build makes new objects.
    EXPECT_NE(StatementTree(100, 2), block);
}

TEST_F(ScriptManagerTest, IfStatementsTakeTheirBranchesAndTheConditionTheirRowHoldsThen) {
    ConditionRow(200, 20, "Atom", "TestFixed name=holds value=yes");
    // The content of a Condition statement is a pair: the root condition first, then the block in
    // the conditions table that holds it. Here that is node 20 of block 200.
    StatementRow(100, 1, "Condition", Refs({20, 200}));
    StatementRow(100, 2, "If", Refs({1, 5}));          // two pieces: no else
    StatementRow(100, 3, "If", Refs({1, 5, 6}));       // three: an else
    StatementRow(100, 4, "If", Refs({1, 5, 6, 5}));    // four: no else either
    StatementRow(100, 5, "Action", "TestInstant name=then");
    StatementRow(100, 6, "Action", "TestInstant name=else");
    StatementRow(100, 7, "If", Refs({8, 5, 6}));       // its Condition row comes later
    StatementRow(100, 8, "Condition", Refs({20, 200}));
    Start();
    // The pieces of an If are the condition, the then branch and the else branch. The condition
    // holds in all three cases, so the log must show one evaluation followed by the then action,
    // whether or not there is an else.
    for (int root : {2, 3, 4}) {
        SCOPED_TRACE(root);
        const Ptr<Actions::IfThenElseAction> choice = StatementTree(100, root).Cast<Actions::IfThenElseAction>();
        ASSERT_TRUE(choice->IsInstanceOf(Actions::IfThenElseAction::RTTI));
        EXPECT_EQ(choice->HasElse(), root == 3);
        EXPECT_TRUE(choice->GetCondition()->IsA(Conditions::And::RTTI));
        EXPECT_FALSE(choice->Update());
        EXPECT_EQ(ScriptTest::Log(), (std::vector<std::string>{"eval:holds", "update:then"}));
        // Cleared so that the next root is compared with its own entries only.
        ScriptTest::Log().clear();
    }
    // The placeholder answers false: the else branch runs.
    const Ptr<Actions::IfThenElseAction> late = StatementTree(100, 7).Cast<Actions::IfThenElseAction>();
    EXPECT_TRUE(late->GetCondition()->IsInstanceOf(Conditions::Condition::RTTI));
    EXPECT_FALSE(late->Update());
    // There is no "eval:holds" entry, so the real condition in block 200 was not asked, although
    // it would have answered yes.
    EXPECT_EQ(ScriptTest::Log(), std::vector<std::string>{"update:else"});
}

TEST_F(ScriptManagerTest, ConditionRowsBecomeTrees) {
    ConditionRow(200, 1, "Atom", "TestFixed name=first value=no;TestFixed name=second value=yes");
    // Refers to node 3, whose row comes later. Among conditions a forward reference is resolved,
    // unlike the Condition statement that an If names ahead of its row.
    ConditionRow(200, 2, "Or", Refs({1, 3}));
    ConditionRow(200, 3, "Atom", "TestFixed name=third value=yes");
    ConditionRow(200, 4, "Not", Refs({1, 3}));  // only the first guid counts
    ConditionRow(200, 5, "or", Refs({1, 3}));   // other letter case: an And
    ConditionRow(200, 6, "", Refs({3}));
    ConditionRow(200, 7, "And", Refs({2, 4}));  // a node may be shared
    Start();

    // Asking for node 1 makes the atoms of the whole block. That is why "third" is in the parsed
    // list although node 1 does not refer to it.
    const Ptr<Conditions::Condition> atom = Root(200, 1);
    // Both statements of the first Atom are made; the first is kept.
    EXPECT_EQ(ScriptTest::Parsed(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(atom.Cast<Conditions::TestFixed>()->name, "first");

    EXPECT_TRUE(Root(200, 2)->IsInstanceOf(Conditions::Or::RTTI));
    // True because node 3 answers yes, even though node 1 answers no.
    EXPECT_TRUE(ConditionTree(200, 2)->Evaluate());
    const Ptr<Conditions::Not> negation = Root(200, 4).Cast<Conditions::Not>();
    ASSERT_TRUE(negation->IsInstanceOf(Conditions::Not::RTTI));
    EXPECT_EQ(negation->GetCondition().Cast<Conditions::TestFixed>()->name, "first");
    EXPECT_TRUE(Root(200, 5)->IsInstanceOf(Conditions::And::RTTI));
    // The same two operands as in node 2, one no and one yes, so false here shows that the lower
    // case type is joined as an And.
    EXPECT_FALSE(Root(200, 5)->Evaluate());
    EXPECT_TRUE(Root(200, 6)->IsInstanceOf(Conditions::And::RTTI));
    // The root is wrapped in an And even when it is one.
    const Ptr<Conditions::And> shared = Root(200, 7).Cast<Conditions::And>();
    ASSERT_EQ(shared->GetConditions().Size(), 2);
    // Node 7 reaches node 1 by two ways, through the Or and through the Not. Both must lead to the
    // same object: within one build a row makes one node, so any state it keeps is shared by its
    // parents.
    EXPECT_EQ(shared->GetConditions()[0].Cast<Conditions::Or>()->GetConditions()[0],
              shared->GetConditions()[1].Cast<Conditions::Not>()->GetCondition());
}

TEST_F(ScriptManagerTest, MissingReferencesAndPartsAreReportedAndLeftOut) {
    StatementRow(100, 1, "Block", Refs({2, 99, 3, 4}) + ";not a guid");
    StatementRow(100, 2, "Action", "TestInstant name=a");
    StatementRow(100, 3, "Condition", Refs({20, 200}));  // no action to run
    StatementRow(100, 4, "If", Refs({3}));              // too few pieces
    StatementRow(100, 5, "Block", Refs({5, 6}));         // would hold itself
    StatementRow(100, 6, "Block", Refs({2, 5}));
    StatementRow(100, 7, "If", Refs({2, 2}));            // names no Condition statement
    ConditionRow(200, 20, "Not", "");
    ConditionRow(200, 21, "Atom", " ; ");
    ConditionRow(200, 22, "Or", Refs({20, 21, 22, 23, 98}));
    ConditionRow(200, 23, "Atom", "TestFixed value=yes");
    Start();
    TestSupport::ReportRecorder reports;

    const Ptr<Actions::ActionList> block = StatementTree(100, 1).Cast<Actions::ActionList>();
    // Of the five references only statement 2 is left, as the list made from its Action row.
    // Number 99 has no row, 3 is a Condition, 4 is an If with one piece, and the last is not a
    // guid.
    EXPECT_EQ(Names(block->GetActions()), std::vector<std::string>{"Actions::ActionList"});
    const std::string printed = reports.Printed();
    EXPECT_NE(printed.find("no statement '" + GuidText(99) + "' in block '" + GuidText(100) + "'"), std::string::npos)
        << printed;
    // Text that is no guid is looked up as the all-zero guid, so the report names that one and not
    // the text.
    EXPECT_NE(printed.find("no statement '00000000-0000-0000-0000-000000000000'"), std::string::npos);
    EXPECT_NE(printed.find("If statement '" + GuidText(4) + "'"), std::string::npos);

    // Block 5 refers to itself and to block 6, which leads back to 5. Both references are dropped,
    // so running the list ends at once and does nothing.
    const Ptr<Actions::ActionList> loop = StatementTree(100, 5).Cast<Actions::ActionList>();
    EXPECT_TRUE(loop->GetActions().IsEmpty());
    loop->Execute();
    const Ptr<Actions::IfThenElseAction> choice = StatementTree(100, 7).Cast<Actions::IfThenElseAction>();
    // Statement 2 is an Action, so the If has no condition. Its update must cope with that: it
    // ends in the first step without running the then branch, which the empty log confirms.
    EXPECT_FALSE(choice->GetCondition().IsValid());
    EXPECT_FALSE(choice->Update());
    EXPECT_TRUE(ScriptTest::Log().empty());

    // The Or keeps only what made a node (and not itself).
    const Ptr<Conditions::Or> either = Root(200, 22).Cast<Conditions::Or>();
    // Five references shrink to node 23. Node 20 is a Not without an operand, 21 an Atom with only
    // blank pieces, 22 the Or itself, and 98 has no row.
    ASSERT_EQ(either->GetConditions().Size(), 1);
    EXPECT_TRUE(either->Evaluate());

    // A root no row carries: an empty list, an empty And.
    reports.Clear();
    EXPECT_TRUE(StatementTree(100, 42).Cast<Actions::ActionList>()->GetActions().IsEmpty());
    EXPECT_TRUE(ConditionTree(300, 1).Cast<Conditions::And>()->GetConditions().IsEmpty());
    EXPECT_NE(reports.Printed().find("no condition '" + GuidText(1) + "' in block '" + GuidText(300) + "'"),
              std::string::npos);
    // Block 100 and statement 1 exist, but not under this table name, so the answer is again an
    // empty list.
    EXPECT_TRUE(_manager->BuildActions(G(100), G(1), "_Elsewhere").Cast<Actions::ActionList>()->GetActions().IsEmpty());
}

TEST_F(ScriptManagerTest, ScriptTablesGatherSplitBlocksAndRegisterOnce) {
    StatementRow(101, 1, "Action", "");
    StatementRow(100, 2, "Action", "");
    StatementRow(101, 3, "Action", "");
    StatementRow(100, 4, "Action", "");
    StatementRow(101, 5, "Action", "");
    Start();
    // Blocks 101 and 100 alternate in the table, so block 101 owns rows 0, 2 and 4. Indices count
    // from zero over the whole table and stay in row order.
    const Util::Array<int32_t>& rows = _templates->GetRowIndices(ScriptManager::kStatementsTable, G(101));
    EXPECT_EQ(std::vector<int32_t>(rows.begin(), rows.end()), (std::vector<int32_t>{0, 2, 4}));
    EXPECT_TRUE(_templates->HasKey(ScriptManager::kStatementsTable, G(100)));
    EXPECT_FALSE(_templates->HasKey(ScriptManager::kStatementsTable, G(102)));
    EXPECT_TRUE(_templates->GetRowIndices(ScriptManager::kStatementsTable, G(102)).IsEmpty());

    const Ptr<Db::Reader> reader = _templates->GetTableReader(ScriptManager::kStatementsTable);
    // Registering a table a second time must keep the open reader, since holders of the first one
    // would otherwise be left with a different object.
    _templates->RegisterTable(ScriptManager::kStatementsTable, Attr::StatementBlockGUID);
    EXPECT_EQ(_templates->GetTableReader(ScriptManager::kStatementsTable), reader);
    EXPECT_EQ(reader->GetNumRows(), 5);

    // Names that are not registered answer nothing, and never fail.
    EXPECT_FALSE(_templates->GetTableReader("_Other").IsValid());
    EXPECT_FALSE(_templates->HasTable("_Other"));
    EXPECT_FALSE(_templates->HasKey("_Other", G(100)));
    EXPECT_TRUE(_templates->GetRowIndices("_Other", G(100)).IsEmpty());

    // The script manager goes first, the template manager after it. The local pointer keeps the
    // reader object alive, so the test can still ask it whether the removal closed it.
    _unit->RemoveManager(_manager);
    _unit->RemoveManager(_templates);
    EXPECT_FALSE(reader->IsOpen());
    EXPECT_FALSE(_templates->HasTable(ScriptManager::kStatementsTable));
}

// Block guids that differ in one field or one byte only, some of them only
// in the byte order of a number: every block keeps its own rows.
TEST_F(ScriptManagerTest, ScriptTablesFindBlocksWhateverFieldTheirGuidsDifferIn) {
    // Pairs such as 000000ff and 00000100 sort differently as numbers and as little-endian bytes:
    // 0xff is below 0x100, but its first byte ff is above 00. A lookup that sorts by one order and
    // searches by the other would miss some of these blocks.
    const char* const blocks[] = {
        "000000ff-0000-0000-0000-000000000000", "00000100-0000-0000-0000-000000000000",
        "00000000-00ff-0000-0000-000000000000", "00000000-0100-0000-0000-000000000000",
        "00000000-0000-00ff-0000-000000000000", "00000000-0000-0100-0000-000000000000",
        "00000000-0000-0000-ff00-000000000000", "00000000-0000-0000-0001-000000000000",
        "00000000-0000-0000-0000-0000000000ff", "00000000-0000-0000-0000-010000000000",
        "ffffffff-ffff-ffff-ffff-ffffffffffff", "80000000-0000-0000-0000-000000000000",
    };
    const int numBlocks = static_cast<int>(std::size(blocks));
    // Two rows per block, the second half of the rows in reverse block order.
    for (int i = 0; i < 2 * numBlocks; i++) {
        // With 12 blocks, rows 0 to 11 hold blocks 0 to 11 and rows 12 to 23 hold blocks 11 down
        // to 0. Row 12 gives 24 - 1 - 12 = 11 and row 23 gives 0.
        const int block = i < numBlocks ? i : 2 * numBlocks - 1 - i;
        _sql.push_back("INSERT INTO _Scripts_Statements VALUES (" +
                       TestSupport::GuidSql(Util::Guid::FromStringStatic(blocks[block])) + ", " + GuidSql(i + 1) +
                       ", 'Action', '');");
    }
    Start();
    for (int block = 0; block < numBlocks; block++) {
        SCOPED_TRACE(blocks[block]);
        const Util::Guid guid = Util::Guid::FromStringStatic(blocks[block]);
        EXPECT_TRUE(_templates->HasKey(ScriptManager::kStatementsTable, guid));
        const Util::Array<int32_t>& rows = _templates->GetRowIndices(ScriptManager::kStatementsTable, guid);
        // A block owns its row from the first half and the mirrored one from the second: block 0
        // has rows 0 and 23, block 11 has rows 11 and 12.
        EXPECT_EQ(std::vector<int32_t>(rows.begin(), rows.end()),
                  (std::vector<int32_t>{block, 2 * numBlocks - 1 - block}));
    }
    _unit->RemoveManager(_manager);
    _unit->RemoveManager(_templates);
}

TEST_F(ScriptManagerTest, TheScriptTableIsRegisteredUnderItsName) {
    Start();
    // Goes through the factory by class name, so it fails if the class was not registered, even if
    // the managers work.
    const Core::Rtti* rtti = Core::Factory::Instance()->GetClassRtti("Script::ScriptTable");
    ASSERT_NE(rtti, nullptr);
    EXPECT_EQ(rtti->GetFourCC(), Util::FourCC::FromString("SCTA"));
    // No rows were queued, so this also shows that an empty conditions table is registered.
    EXPECT_TRUE(_templates->HasTable(ScriptManager::kConditionsTable));
}

} // namespace
