/*
 * Checks how a filter set turns a tree of conditions into SQL WHERE text and a matching list of
 * bound parameters. The tests build a Sqlite3FilterSet through its add and block calls, then
 * compare the text from Where with the binds a RecordingCommand noted. The two outputs must agree:
 * the nth "?" in the text takes the nth bind, counted from the start index. Expected text is
 * matched to the character, spaces included. The last test runs calls that end the process with
 * code 3.
 */
#include "db/FilterSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Db2Attributes.h"
#include "db/RecordingCommand.h"
#include "db/Sqlite3FilterSet.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Guid.h"

namespace {

using Attr::Attribute;
using Db::FilterSet;
using Db::Sqlite3FilterSet;
using namespace Db2Test;

std::string Where(const Ptr<Sqlite3FilterSet>& filter) {
    return filter->AsSqlWhere().AsCharPtr();
}

// A fresh command per call keeps the binds of one pass apart from those of another. An entry is
// "index:type", followed for some types by the value or the size in bytes, as in "0:int 3" or
// "8:blob 3".
std::vector<std::string> Binds(const Ptr<Sqlite3FilterSet>& filter) {
    Ptr<DbTest::RecordingCommand> command(new DbTest::RecordingCommand());
    filter->BindValuesToCommand(command.Cast<Db::Command>(), 0);
    return command->binds;
}

TEST(FilterSetTest, EmptySetGivesEmptyTextAndBindsNothing) {
    Ptr<Sqlite3FilterSet> filter = Sqlite3FilterSet::Create();
    EXPECT_EQ(Where(filter), "");
    EXPECT_TRUE(Binds(filter).empty());
    // The root node exists even in an empty set; it has no children yet.
    EXPECT_EQ(filter->GetRoot().GetNumChildren(), 0);
    EXPECT_FALSE(filter->IsDirty());
}

TEST(FilterSetTest, OneEqualityQuotesTheNameAndBindsAtZero) {
    Ptr<Sqlite3FilterSet> filter = Sqlite3FilterSet::Create();
    // The value holds both kinds of quote, so pasting it into the SQL text would show in the
    // comparison below.
    filter->AddEqualCheck(Attribute(DxLevel, "it's \"level\" 1"));
    EXPECT_TRUE(filter->IsDirty());
    EXPECT_EQ(Where(filter), "\"DxLevel\"==?");
    Ptr<DbTest::RecordingCommand> command(new DbTest::RecordingCommand());
    filter->BindValuesToCommand(command.Cast<Db::Command>(), 0);
    EXPECT_EQ(command->binds, std::vector<std::string>({"0:string"}));
    // The value travels as a parameter, untouched.
    EXPECT_EQ(command->strings, std::vector<std::string>({"it's \"level\" 1"}));
}

TEST(FilterSetTest, ComparisonsWriteTheirOperators) {
    struct Case {
        // Members of the base class, called through a Sqlite3FilterSet, so the cases go through
        // the interface that callers of FilterSet use.
        void (FilterSet::*add)(const Attribute&);
        const char* expected;
    };
    const Case cases[] = {
        {&FilterSet::AddEqualCheck, "\"DxId\"==?"},
        {&FilterSet::AddGreaterThanCheck, "\"DxId\">?"},
        {&FilterSet::AddLessThanCheck, "\"DxId\"<?"},
        {&FilterSet::AddGreaterOrEqualCheck, "\"DxId\">=?"},
        {&FilterSet::AddLessOrEqualCheck, "\"DxId\"<=?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A new set per case, so that the parameter index starts at 0 again.
        Ptr<Sqlite3FilterSet> filter = Sqlite3FilterSet::Create();
        (filter.Get()->*c.add)(Attribute(DxId, 3));
        EXPECT_EQ(Where(filter), c.expected);
        EXPECT_EQ(Binds(filter), std::vector<std::string>({"0:int 3"}));
    }
}

TEST(FilterSetTest, NestedBlocksKeepParameterOrder) {
    Ptr<Sqlite3FilterSet> filter = Sqlite3FilterSet::Create();
    // Five conditions on three levels: 1 at the root, 2 in the outer block, true and "n" in the
    // inner one, 0.5 at the root again. Text and binds must both walk them in the order they were
    // added, which gives the indices 0 to 4.
    filter->AddEqualCheck(Attribute(DxId, 1));
    filter->AddAnd();
    filter->BeginBlock();
    filter->AddEqualCheck(Attribute(DxCount, 2));
    filter->AddOr();
    // NOT is a node of its own that stands before the block it negates.
    filter->AddNot();
    filter->BeginBlock();
    filter->AddEqualCheck(Attribute(DxBool, true));
    filter->AddAnd();
    filter->AddEqualCheck(Attribute(DxName, "n"));
    filter->EndBlock();
    filter->EndBlock();
    filter->AddOr();
    filter->AddEqualCheck(Attribute(DxFloat, 0.5f));
    // Operators and brackets bring their own spaces, so neighbours leave two: " AND " followed by
    // " ( " reads "AND  (".
    EXPECT_EQ(Where(filter),
              "\"DxId\"==? AND  ( \"DxCount\"==? OR  NOT  ( \"DxBool\"==? AND \"DxName\"==? )  )  OR \"DxFloat\"==?");
    EXPECT_EQ(Binds(filter),
              std::vector<std::string>({"0:int 1", "1:int 2", "2:bool 1", "3:string", "4:float"}));
}

TEST(FilterSetTest, BlockLeftOpenIsStillClosedInTheText) {
    Ptr<Sqlite3FilterSet> filter = Sqlite3FilterSet::Create();
    filter->BeginBlock();
    filter->AddEqualCheck(Attribute(DxId, 1));
    // The closing bracket comes from writing the block out, not from EndBlock, which was not
    // called here.
    EXPECT_EQ(Where(filter), " ( \"DxId\"==? ) ");
}

TEST(FilterSetTest, EndBlockAtTheRootChangesNothing) {
    Ptr<Sqlite3FilterSet> filter = Sqlite3FilterSet::Create();
    // No block is open, so the position must stay at the root and the next condition must land
    // there.
    filter->EndBlock();
    filter->AddEqualCheck(Attribute(DxId, 1));
    filter->BeginBlock();
    filter->EndBlock();
    // The first EndBlock closed the empty block; this one has nothing left to close.
    filter->EndBlock();
    filter->AddAnd();
    EXPECT_EQ(Where(filter), "\"DxId\"==? (  )  AND ");
    // The condition, the empty block and the AND. A block without conditions still counts as a
    // node and still writes its brackets.
    EXPECT_EQ(filter->GetRoot().GetNumChildren(), 3);
}

TEST(FilterSetTest, ClearInsideABlockResetsToTheRoot) {
    Ptr<Sqlite3FilterSet> filter = Sqlite3FilterSet::Create();
    filter->BeginBlock();
    filter->AddEqualCheck(Attribute(DxId, 1));
    // Lowered first, so that the check after Clear shows that Clear raises the flag itself.
    filter->SetDirty(false);
    filter->Clear();
    EXPECT_TRUE(filter->IsDirty());
    EXPECT_EQ(filter->GetRoot().GetNumChildren(), 0);
    EXPECT_TRUE(filter->GetValues().IsEmpty());
    // Had Clear kept the open block as the current position, this condition would not hang from
    // the root and the text would not be the bare comparison.
    filter->AddEqualCheck(Attribute(DxCount, 4));
    EXPECT_EQ(Where(filter), "\"DxCount\"==?");
    EXPECT_EQ(Binds(filter), std::vector<std::string>({"0:int 4"}));
}

TEST(FilterSetTest, BindsEveryTypeFromTheFirstIndex) {
    Ptr<Sqlite3FilterSet> filter = Sqlite3FilterSet::Create();
    const unsigned char bytes[3] = {1, 2, 3};
    filter->AddEqualCheck(Attribute(DxFloat4, Math::float4(1, 2, 3, 4)));
    filter->AddEqualCheck(Attribute(DxMatrix, Math::matrix44::identity()));
    filter->AddEqualCheck(Attribute(DxGuid, Util::Guid()));
    filter->AddEqualCheck(Attribute(DxBlob, Util::Blob(bytes, 3)));
    filter->AddEqualCheck(Attribute(DxBool, false));
    Ptr<DbTest::RecordingCommand> command(new DbTest::RecordingCommand());
    filter->BindValuesToCommand(command.Cast<Db::Command>(), 5);
    // Starting at 5, the five values take the indices 5 to 9. The sizes are bytes: four floats
    // make 16, sixteen make 64.
    EXPECT_EQ(command->binds, std::vector<std::string>(
                                  {"5:float4 16", "6:matrix44 64", "7:guid 16", "8:blob 3", "9:bool 0"}));
}

TEST(FilterSetTest, HostileNameStaysOneQuotedIdentifier) {
    Ptr<Sqlite3FilterSet> filter = Sqlite3FilterSet::Create();
    filter->AddEqualCheck(Attribute(DxHostile, "x"));
    // The quote inside the name is doubled, which is how SQL writes a quote within a quoted
    // identifier; what follows it remains part of the name.
    EXPECT_EQ(Where(filter), "\"Dx\"\"); DROP TABLE Victim; --\"==?");
}

TEST(FilterSetDeathTest, FatalPaths) {
    // The plain base class has no SQL form, so both calls must end the process.
    Ptr<FilterSet> base = FilterSet::Create();
    EXPECT_EXIT(base->AsSqlWhere(), ::testing::ExitedWithCode(3), "Db::FilterSet::AsSqlWhere\\(\\) called!");
    EXPECT_EXIT(base->BindValuesToCommand(nullptr, 0), ::testing::ExitedWithCode(3),
                "Db::FilterSet::BindValuesToCommand\\(\\) called!");
    Ptr<Sqlite3FilterSet> filter = Sqlite3FilterSet::Create();
    // Adding a void value is accepted; the failure comes when it is to be bound.
    filter->AddEqualCheck(Attribute(DxVoid, Util::Variant()));
    Ptr<DbTest::RecordingCommand> command(new DbTest::RecordingCommand());
    EXPECT_EXIT(filter->BindValuesToCommand(command.Cast<Db::Command>(), 0), ::testing::ExitedWithCode(3),
                "Sqlite3FilterSet::BindValuesToCommand\\(\\) void type");
}

} // namespace
