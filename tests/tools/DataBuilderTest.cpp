/*
 * Runs the data builder on small SQL and XML sources in a temp folder and checks its return value,
 * the files it writes and the text of GetError(). Most tests are tables of cases, each run with a
 * fresh builder; where a case's expected text is null, it must succeed. The checks across
 * databases read finished .db4 files, so those tests first build the static and the game database
 * and only then call the check. Tests of failing builds also compare the output with its bytes
 * from before, because a failed build has to leave an earlier good result alone.
 */
#include "tools/databuilder/DataBuilder.h"

#include <gtest/gtest.h>

#include "foundation/util/Guid.h"
#include "platform/TempFolder.h"
#include "support/FileContents.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// gtest makes a new fixture object for each test, so a test works in a _temp of its own and can
// reuse file names such as game.sql.
class DataBuilderTest : public ::testing::Test {
protected:
    // Returns the full path, so that a call can stand directly as a builder's argument. The check
    // is an EXPECT because a gtest ASSERT returns without a value, which does not compile in a
    // function that returns a string.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = _temp / name;
        EXPECT_TRUE(TestSupport::WriteFile(path, text));
        return path;
    }

    // The blob of the first row's column, as bytes.
    std::string Cell(const std::string& dbPath, const std::string& sql) {
        sqlite3* db = nullptr;
        // Opened read-only and without the create flag, so looking into a database that was not
        // built does not leave an empty file behind.
        sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        std::string bytes;
        // A query without a row gives an empty string, and so does a failed open or prepare, as
        // the step then does not answer SQLITE_ROW. Callers therefore compare with a value that is
        // not empty.
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const char* blob = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            // The blob belongs to the statement and goes away with it, so it is copied before the
            // finalize. The length is passed along because the bytes of a guid or a float may be
            // zero, which would end a C string early.
            bytes.assign(blob, static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
        // The statement goes first: sqlite3_close refuses to close a connection that still has an
        // unfinalized one.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return bytes;
    }

    PlatformTest::TempFolder _temp;
};

// The first row has W2DVisible 1 and the second 0, so a query can pick the first with "W2DVisible
// = 1". Between them they use the four helper functions guid, translation, float4 and matrix44,
// which plain SQLite does not have, and a NULL blob. Other tests take this text as a source that
// is known to build.
const char* const kGoodSql = R"(-- every kind of cell
CREATE TABLE "_Instance_Background" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, _Level TEXT, Transform BLOB, NormalSize BLOB,
    W2DVisible INTEGER, BaseOpacity INTEGER, W2DItemRotation REAL
);
INSERT INTO "_Instance_Background" VALUES (
    guid('00112233-4455-6677-8899-aabbccddeeff'), 'hall', translation(1, 2, 3), float4(1, 2, 3, 4), 1, 7, 0.5);
INSERT INTO "_Instance_Background" VALUES (
    guid('00112233-4455-6677-8899-aabbccddee00'), 'hall',
    matrix44(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), NULL, 0, 0, 2);
)";

// Builds the same source twice and compares the whole files, so anything that varies from run to
// run, such as a time or an unordered listing, would show. The cells are then read back to see
// that the helper functions stored the expected bytes.
TEST_F(DataBuilderTest, DatabaseRoundTripIsByteIdentical) {
    const std::string sql = Write("game.sql", kGoodSql);
    DataTool::DataBuilder builder;
    ASSERT_TRUE(builder.BuildDatabase(sql, _temp / "out/a.db4")) << builder.GetError();
    ASSERT_TRUE(builder.BuildDatabase(sql, _temp / "out/b.db4")) << builder.GetError();
    EXPECT_EQ(TestSupport::ReadFile(_temp / "out/a.db4"), TestSupport::ReadFile(_temp / "out/b.db4"));

    const std::string db = _temp / "out/a.db4";
    // The expected bytes come from Util::Guid and not from a list written here, which ties the SQL
    // function guid() to the layout the engine's own class uses.
    const Util::Guid guid = Util::Guid::FromStringStatic("00112233-4455-6677-8899-aabbccddeeff");
    const unsigned char* guidBytes = nullptr;
    guid.AsBinary(guidBytes);
    EXPECT_EQ(Cell(db, "SELECT Guid FROM _Instance_Background WHERE W2DVisible = 1"),
              std::string(reinterpret_cast<const char*>(guidBytes), 16));
    // Four floats of 4 bytes make the 16 bytes compared, in the byte order of the machine that
    // runs the test.
    const float float4[] = {1, 2, 3, 4};
    EXPECT_EQ(Cell(db, "SELECT NormalSize FROM _Instance_Background WHERE W2DVisible = 1"),
              std::string(reinterpret_cast<const char*>(float4), 16));
    // translation(1, 2, 3) becomes an identity matrix whose floats 12, 13 and 14 are 1, 2 and 3.
    // Sixteen floats make 64 bytes.
    const float matrix[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};  // translation in row 3
    EXPECT_EQ(Cell(db, "SELECT Transform FROM _Instance_Background WHERE W2DVisible = 1"),
              std::string(reinterpret_cast<const char*>(matrix), 64));
}

// A good database is built first and its bytes are kept. The bad sources are then aimed at the
// same output path, so a builder that touched the target before it had accepted the source would
// be caught by the comparison.
TEST_F(DataBuilderTest, BadSourcesFailNamingWhereAndKeepTheGoodOutput) {
    DataTool::DataBuilder good;
    const std::string out = _temp / "out/game.db4";
    ASSERT_TRUE(good.BuildDatabase(Write("good.sql", kGoodSql), out)) << good.GetError();
    const std::string before = TestSupport::ReadFile(out);

    const char* const table = "CREATE TABLE T_ (Id TEXT, W2DVisible INTEGER, Guid BLOB, NormalSize BLOB);\n";
    struct Case { std::string sql; const char* says; };
    // Ends in a comma, so that a case only appends the level rows it is about. The primary key and
    // the level 'menu_final' are there because a levels table without them is refused for that
    // alone, as three cases below show, and the LevelInfo would not be what the message names.
    const char* levels =
        "CREATE TABLE _Instance_Levels (Id TEXT PRIMARY KEY, LevelInfo TEXT);\n"
        "INSERT INTO _Instance_Levels VALUES ('menu_final', ''), ";
    // The LevelInfo cases turn on a link that must hold from both ends: a main level lists its
    // close-ups after "childs=", and each close-up names the main level after "root=". For example
    // 'study_drawer' says "root=study", but 'study' lists only 'study_desk', so 'study_drawer' is
    // refused. The last case misspells the key as "child=", which is neither of the two forms.
    const Case cases[] = {
        {std::string(table) + "INSERT INTO T_ VALUES ('a', 1, NULL\n", "bad.sql:2:"},
        {"CREATE TABLE T_ (Id TEXT, Colour_Of_Nothing TEXT);\n", "bad.sql:1: table T_ column Colour_Of_Nothing"},
        {"CREATE TABLE T_ (Id REAL);\n", "bad.sql:1: table T_ column Id: declared REAL"},
        {"CREATE TABLE \"T-1\" (Id TEXT);\n", "bad.sql:1: table T-1: not a plain identifier"},
        {std::string(table) + "\nINSERT INTO T_ VALUES ('a', 1, guid('not-a-guid'), NULL);\n",
         "bad.sql:3: bad guid text 'not-a-guid'"},
        {std::string(table) + "INSERT INTO T_ VALUES ('a', 2, NULL, NULL);\n",
         "bad.sql:2: table T_ column W2DVisible: a bool must be 0 or 1"},
        {std::string(table) + "INSERT INTO T_ VALUES ('a', 1, x'0011', NULL);\n",
         "bad.sql:2: table T_ column Guid: must be a blob of 16 bytes"},
        {std::string(table) + "INSERT INTO T_ VALUES ('a', 1, NULL, 'wide');\n",
         "bad.sql:2: table T_ column NormalSize: must be a blob of 16 bytes"},
        {"CREATE TABLE _Instance_Levels (Id TEXT, _Layers TEXT);\n"
         "INSERT INTO _Instance_Levels VALUES ('menu_final', ''), ('hall', ''), ('hall', 'base');\n",
         "bad.sql:1: table _Instance_Levels: the level 'hall' is listed twice"},
        {"CREATE TABLE _Instance_Levels (Id TEXT, _Layers TEXT);\nINSERT INTO _Instance_Levels VALUES ('hall', '');\n",
         "bad.sql:1: table _Instance_Levels: no level 'menu_final'"},
        {"CREATE TABLE _Instance_Levels (Id TEXT, _Layers TEXT);\nINSERT INTO _Instance_Levels VALUES ('menu_final', '');\n",
         "bad.sql:1: table _Instance_Levels: Id must be its primary key"},
        {std::string(levels) + "('study', 'childs=study_desk;attic'), ('study_desk', 'root=study');\n",
         "the LevelInfo 'childs=study_desk;attic' of level 'study': 'attic' is no close-up of it"},
        {std::string(levels) +
             "('study', 'childs=study_desk'), ('study_desk', 'root=study'), ('study_drawer', 'root=study');\n",
         "the LevelInfo 'root=study' of level 'study_drawer': 'study' does not list it"},
        {std::string(levels) + "('study', 'childs=study_desk'), ('study_desk', 'root=hall');\n",
         "the LevelInfo 'childs=study_desk' of level 'study': 'study_desk' is no close-up of it"},
        {std::string(levels) + "('study_desk', 'root=attic');\n",
         "the LevelInfo 'root=attic' of level 'study_desk' names no main level of a group"},
        {std::string(levels) + "('study', 'child=study_desk');\n",
         "the LevelInfo 'child=study_desk' of level 'study' is neither empty"},
    };
    // The loop goes on after a failed EXPECT, and the trace adds the expected text to the failure,
    // which tells the cases apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        DataTool::DataBuilder builder;
        EXPECT_FALSE(builder.BuildDatabase(Write("bad.sql", c.sql), out));
        EXPECT_NE(builder.GetError().find(c.says), std::string::npos) << builder.GetError();
        EXPECT_EQ(TestSupport::ReadFile(out), before);
    }
}

TEST_F(DataBuilderTest, PartFilesJoinTheDatabaseInNameOrderAndNameThemselvesInErrors) {
    // The builder is only given game.sql; it finds the parts by itself in the folder beside it
    // that has the same stem and the ending ".d".
    std::filesystem::create_directories(_temp / "game.d");
    const std::string sql = Write("game.sql", kGoodSql);
    // "a" creates the table "b" fills: name order, not listing order.
    Write("game.d/b_rows.sql", "INSERT INTO T_ VALUES ('x', 1);");  // no final line break
    // Written after b_rows.sql, so joining the parts in order of creation would insert into a
    // table that does not exist yet. As b_rows.sql does not end in a line break, the join must
    // also cope with that.
    Write("game.d/a_table.sql", "CREATE TABLE T_ (Id TEXT, W2DVisible INTEGER);\n");
    // Its text is no valid statement, so the build below succeeds only if a file that does not end
    // in ".sql" is left out.
    Write("game.d/notes.txt", "not SQL");
    DataTool::DataBuilder builder;
    ASSERT_TRUE(builder.BuildDatabase(sql, _temp / "good.db4")) << builder.GetError();
    // The cast turns the text cell into a blob, the kind of cell that Cell reads.
    EXPECT_EQ(Cell(_temp / "good.db4", "SELECT CAST(Id AS BLOB) FROM T_"), "x");

    Write("game.d/c_bad.sql", "\n\nINSERT INTO T_ VALUES ('y', 3);\n");
    EXPECT_FALSE(builder.BuildDatabase(sql, _temp / "bad.db4"));
    EXPECT_NE(builder.GetError().find("game.d/c_bad.sql:3: table T_ column W2DVisible"), std::string::npos)
        << builder.GetError();
}

TEST_F(DataBuilderTest, BlueprintsNameRegisteredClassesOnly) {
    struct Case { const char* xml; const char* says; };
    const Case cases[] = {
        {"<BluePrints><FeatureUnit type='W2DGameFeatureUnit' cppclass='W2DGameFeatureUnit'>"
         "<Manager type='Game::Manager'/></FeatureUnit></BluePrints>", nullptr},
        {"<BluePrints><FeatureUnit type='U' cppclass='U'>\n<Manager type='NoSuchManager'/></FeatureUnit></BluePrints>",
         "blueprints.xml:2: Manager NoSuchManager: no registered class"},
        {"<BluePrints><Entity type='Item' cppclass='Thing'/></BluePrints>", "cppclass must be Entity"},
        {"<BluePrints><Entity cppclass='Entity'/></BluePrints>", "needs the attribute type"},
        {"<Blueprints/>", "root element must be BluePrints"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        DataTool::DataBuilder builder;
        const bool built = builder.BuildBlueprints(Write("blueprints.xml", c.xml), _temp / "out/blueprints.xml");
        // Compares the result with whether an error is expected, so one line catches both a good
        // file that is refused and a bad one that is taken.
        EXPECT_EQ(built, c.says == nullptr) << builder.GetError();
        if (c.says != nullptr) {
            EXPECT_NE(builder.GetError().find(c.says), std::string::npos) << builder.GetError();
        }
    }
}

// A file that is not well-formed does not come back as false with an error text: the process ends
// with exit code 3. EXPECT_EXIT runs the block in a child process, so the test program itself goes
// on, and it looks for the last argument as a pattern in what the child wrote to stderr.
TEST_F(DataBuilderTest, XmlThatDoesNotParseIsFatal) {
    // The root element is never closed, which is what makes the parser give up.
    const std::string path = Write("blueprints.xml", "<BluePrints>");
    EXPECT_EXIT(
        {
            DataTool::DataBuilder builder;
            builder.CheckBlueprints(path);
        },
        ::testing::ExitedWithCode(3), "blueprints.xml");
}

TEST_F(DataBuilderTest, ProfilesUseTheSixTypeNames) {
    DataTool::DataBuilder fixture;
    EXPECT_TRUE(fixture.CheckProfile(CORVANE_TEST_DATA "/app/player_1.xml")) << fixture.GetError();
    DataTool::DataBuilder builder;
    EXPECT_FALSE(builder.CheckProfile(
        Write("p.xml", "<Profile>\n<attrName title='id' type='guid' value='00112233-4455-6677-8899-aabbccddeeff'/>"
                       "</Profile>")));
    EXPECT_NE(builder.GetError().find("p.xml:2: entry id: type 'guid'"), std::string::npos) << builder.GetError();
}

TEST_F(DataBuilderTest, DemoTreeBuildsFromTheShippedSources) {
    DataTool::DataBuilder builder;
    // Checked against the other tools' part of the tree the build made.
    ASSERT_TRUE(builder.BuildTree(CORVANE_DEMO_DATA, _temp / "tree", CORVANE_BUILD_DIR "/datatree"))
        << builder.GetError();
    for (const char* file : {"export/db/game.db4", "export/db/static.db4", "export_win32/system/blueprints.xml",
                             "export_win32/system/shaders/shaders.dic"}) {
        EXPECT_NE(TestSupport::ReadFile(_temp / ("tree/" + std::string(file))), "<none>") << file;
    }
}

// Two categories, the second without an instance table, as the check fixtures' static side.
const char* const kCategoriesSql = R"(CREATE TABLE "_Categories" (
    CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER,
    CategoryTemplateTable TEXT, CategoryInstanceTable TEXT);
INSERT INTO "_Categories" VALUES ('HOItem', 0, 0, '', '_Instance_HOItem');
INSERT INTO "_Categories" VALUES ('Tree', 1, 0, '', '');
)";

// The smallest instance table that passes the category check: a _Level column, and Guid as a
// primary key that replaces on conflict. It has no rows; a case that needs one appends it.
const char* const kGoodInstances =
    "CREATE TABLE \"_Instance_HOItem\" (_Level TEXT, Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Id TEXT);\n";

// The check looks at two built databases together: the category list in the static one and the
// instance tables it names in the game one.
TEST_F(DataBuilderTest, CategoriesNeedUniqueNamesAndReplacingInstanceTables) {
    struct Case { std::string categories; std::string instances; const char* says; };
    // _Categories has no key on its name column, so SQLite takes the second 'HOItem' without
    // complaint and only the check can refuse it.
    const std::string repeated = std::string(kCategoriesSql) +
                                 "INSERT INTO \"_Categories\" VALUES ('HOItem', 0, 0, '', '_Instance_HOItem');\n";
    // The category 'Tree' has an empty instance table name and still passes, so a table is looked
    // for only where one is named. The refused tables lack one thing each: the table itself, the
    // _Level column, the key on Guid (it sits on Id, or there is none) or the replacing conflict
    // rule.
    const Case cases[] = {
        {kCategoriesSql, kGoodInstances, nullptr},
        // A key declared on the table replaces as well.
        {kCategoriesSql,
         "CREATE TABLE \"_Instance_HOItem\" (_Level TEXT, Guid BLOB, PRIMARY KEY (Guid) ON CONFLICT REPLACE);\n",
         nullptr},
        {repeated, kGoodInstances, "category 'HOItem' is listed twice"},
        {kCategoriesSql, "CREATE TABLE \"_Instance_Other\" (_Level TEXT, Guid BLOB PRIMARY KEY);\n",
         "instance table _Instance_HOItem is not in the game database"},
        {kCategoriesSql, "CREATE TABLE \"_Instance_HOItem\" (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE);\n",
         "has no column _Level"},
        {kCategoriesSql, "CREATE TABLE \"_Instance_HOItem\" (_Level TEXT, Guid BLOB, Id TEXT PRIMARY KEY);\n",
         "needs Guid as its primary key"},
        {kCategoriesSql, "CREATE TABLE \"_Instance_HOItem\" (_Level TEXT, Guid BLOB);\n",
         "needs Guid as its primary key"},
        {kCategoriesSql, "CREATE TABLE \"_Instance_HOItem\" (_Level TEXT, Guid BLOB PRIMARY KEY);\n",
         "replace on conflict"},
        {"CREATE TABLE \"_Levels\" (Id TEXT);\n", kGoodInstances, "no table _Categories"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instances);
        DataTool::DataBuilder builder;
        // Both builds must succeed even where the categories are wrong, since BuildDatabase sees
        // one database at a time. With ASSERT here, what fails further down is the check and not
        // the SQL.
        ASSERT_TRUE(builder.BuildDatabase(Write("static.sql", c.categories), _temp / "static.db4"))
            << builder.GetError();
        ASSERT_TRUE(builder.BuildDatabase(Write("game.sql", c.instances), _temp / "game.db4")) << builder.GetError();
        EXPECT_EQ(builder.CheckCategories(_temp / "static.db4", _temp / "game.db4"), c.says == nullptr)
            << builder.GetError();
        if (c.says != nullptr) {
            EXPECT_NE(builder.GetError().find(c.says), std::string::npos) << builder.GetError();
        }
    }
}

TEST_F(DataBuilderTest, EveryCategoryWithRowsHasAnEntityBlueprint) {
    // '_Environment' shares the instance table of 'HOItem', so it has rows whenever 'HOItem' has.
    // The first case passes without a blueprint for it, which shows that it is exempt by its name
    // and not for want of rows.
    const std::string tree = std::string(kCategoriesSql) +
                             "INSERT INTO \"_Categories\" VALUES ('_Environment', 0, 0, '', '_Instance_HOItem');\n";
    // Fills the three columns of kGoodInstances in their order: _Level, Guid and Id.
    const std::string row = "INSERT INTO \"_Instance_HOItem\" VALUES ('hall', guid('00000000-0000-0000-0000-000000000001'), 'key');\n";
    struct Case { std::string instances; const char* blueprints; const char* says; };
    // The same 'HOItem' row passes or fails by the blueprint file alone. A FeatureUnit of that
    // type does not count as its Entity, and an Entity whose cppclass is not "Entity" is refused
    // too.
    const Case cases[] = {
        {kGoodInstances + row, "<BluePrints><Entity type='HOItem' cppclass='Entity'/></BluePrints>", nullptr},
        // No rows, no entities to build; "Tree" and "_Environment" are never entities.
        {kGoodInstances, "<BluePrints/>", nullptr},
        {kGoodInstances + row, "<BluePrints><FeatureUnit type='HOItem' cppclass='HOItem'/></BluePrints>",
         "blueprints.xml: category 'HOItem' has instance rows but no Entity blueprint"},
        {kGoodInstances + row, "<BluePrints><Entity type='HOItem' cppclass='Thing'/></BluePrints>",
         "category 'HOItem': an entity's cppclass must be Entity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blueprints);
        DataTool::DataBuilder builder;
        ASSERT_TRUE(builder.BuildDatabase(Write("static.sql", tree), _temp / "static.db4")) << builder.GetError();
        ASSERT_TRUE(builder.BuildDatabase(Write("game.sql", c.instances), _temp / "game.db4")) << builder.GetError();
        // The file is handed to the check as written, without BuildBlueprints, so its result
        // depends on this check alone.
        const std::string xml = Write("blueprints.xml", c.blueprints);
        EXPECT_EQ(builder.CheckEntityBlueprints(xml, _temp / "static.db4", _temp / "game.db4"), c.says == nullptr)
            << builder.GetError();
        if (c.says != nullptr) {
            EXPECT_NE(builder.GetError().find(c.says), std::string::npos) << builder.GetError();
        }
    }
}

TEST_F(DataBuilderTest, TriggersNameScriptRowsAndKnownStates) {
    // One statement with block 5 and reference 6, and one condition with block 7 and reference 8.
    // The rows below point to them by these numbers.
    const std::string scripts =
        "CREATE TABLE \"_Scripts_Statements\" (StatementBlockGUID BLOB, StatementGUID BLOB, StatementType TEXT, "
        "StatementContent TEXT);\n"
        "CREATE TABLE \"_Scripts_Conditions\" (ConditionBlockGUID BLOB, ConditionGUID BLOB, ConditionType TEXT, "
        "ConditionContent TEXT);\n"
        "INSERT INTO \"_Scripts_Statements\" VALUES (guid('00000000-0000-0000-0000-000000000005'), "
        "guid('00000000-0000-0000-0000-000000000006'), 'Block', '');\n"
        "INSERT INTO \"_Scripts_Conditions\" VALUES (guid('00000000-0000-0000-0000-000000000007'), "
        "guid('00000000-0000-0000-0000-000000000008'), 'And', '');\n";
    // A trigger row: state, then condition block and ref, statement block and ref (guid numbers; 0 for NULL).
    const auto row = [](const char* state, int cb, int cr, int sb, int sr) {
        // Takes a single digit: the last group has eleven zeros in front, and the digit makes it
        // the twelve that a guid needs.
        const auto guid = [](int n) {
            return n == 0 ? std::string("NULL") : "guid('00000000-0000-0000-0000-00000000000" + std::to_string(n) + "')";
        };
        // The trigger gets the name 'start', by which the messages expected below call it.
        return std::string(
                   "CREATE TABLE \"_Instance_Trigger\" (TaskGUID BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, "
                   "State TEXT, ConditionBlock BLOB, ConditionRef BLOB, StatementBlock BLOB, StatementRef BLOB);\n"
                   "INSERT INTO \"_Instance_Trigger\" VALUES (guid('00000000-0000-0000-0000-000000000001'), "
                   "'start', '") +
               state + "', " + guid(cb) + ", " + guid(cr) + ", " + guid(sb) + ", " + guid(sr) + ");\n";
    };
    struct Case { std::string game; const char* says; };
    // The state is compared with regard to case: 'completed' and an empty one pass, 'Completed'
    // does not. A block and its reference count as a pair in the table of their kind. Condition
    // block 7 with reference 6 fails although a statement has 6, and statement block 5 with a NULL
    // reference fails, while a pair that is NULL on both sides means no tree.
    const Case cases[] = {
        {row("", 7, 8, 5, 6), nullptr},
        {row("completed", 0, 0, 0, 0), nullptr},  // no trees at all
        {kGoodSql, nullptr},                       // no triggers table
        {row("Completed", 7, 8, 5, 6), "trigger 'start': State 'Completed' is none of"},
        {row("", 7, 6, 5, 6), "trigger 'start': ConditionBlock/ConditionRef name no row of _Scripts_Conditions"},
        {row("", 7, 8, 5, 0), "trigger 'start': StatementBlock/StatementRef name no row of _Scripts_Statements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        DataTool::DataBuilder builder;
        ASSERT_TRUE(builder.BuildDatabase(Write("static.sql", scripts), _temp / "static.db4")) << builder.GetError();
        ASSERT_TRUE(builder.BuildDatabase(Write("game.sql", c.game), _temp / "game.db4")) << builder.GetError();
        EXPECT_EQ(builder.CheckTriggers(_temp / "static.db4", _temp / "game.db4"), c.says == nullptr)
            << builder.GetError();
        if (c.says != nullptr) {
            EXPECT_NE(builder.GetError().find(c.says), std::string::npos) << builder.GetError();
        }
    }
}

// Builds a good tree, spoils the sources so that only a check across files can notice, and builds
// again into the same folder.
TEST_F(DataBuilderTest, ATreeThatFailsTheCrossChecksKeepsThePreviousOutput) {
    const std::string data = _temp / "data";
    // Works on a copy, because the test rewrites two of the source files.
    std::filesystem::copy(CORVANE_DEMO_DATA, data, std::filesystem::copy_options::recursive);
    DataTool::DataBuilder good;
    ASSERT_TRUE(good.BuildTree(data, _temp / "tree", CORVANE_BUILD_DIR "/datatree")) << good.GetError();
    const std::string before = TestSupport::ReadFile(_temp / "tree/export/db/static.db4");

    // A blueprint file that lost the hidden-object items' blueprint.
    std::string blueprints = TestSupport::ReadFile(data + "/system/blueprints.xml");
    // If the demo blueprints wrote this tag in another way, the assert would end the test here;
    // replace() would throw on a position that was not found.
    const size_t at = blueprints.find("<Entity type=\"HOItem\"");
    ASSERT_NE(at, std::string::npos);
    // Only the type changes, so the file stays well-formed and the entity valid in itself. The
    // fault shows once the categories and their rows are held against it.
    blueprints.replace(at, std::string("<Entity type=\"HOItem\"").size(), "<Entity type=\"Gone\"");
    ASSERT_TRUE(TestSupport::WriteFile(data + "/system/blueprints.xml", blueprints));
    std::string statics = TestSupport::ReadFile(data + "/db/static.sql");
    // Makes the second static.db4 differ from the first. Equal sources give equal bytes, so
    // without this row a build that had already replaced the file could not be told from one that
    // left it alone.
    statics += "INSERT INTO \"_System_Variables\" VALUES ('de');\n";
    ASSERT_TRUE(TestSupport::WriteFile(data + "/db/static.sql", statics));

    DataTool::DataBuilder builder;
    EXPECT_FALSE(builder.BuildTree(data, _temp / "tree", CORVANE_BUILD_DIR "/datatree"));
    EXPECT_NE(builder.GetError().find("category 'HOItem' has instance rows but no Entity blueprint"),
              std::string::npos)
        << builder.GetError();
    EXPECT_EQ(TestSupport::ReadFile(_temp / "tree/export/db/static.db4"), before);
    // After the failure no "db.building" folder may be left beside the finished databases.
    EXPECT_FALSE(std::filesystem::exists(_temp / "tree/export/db.building"));
}

} // namespace
