/*
 * Builds a whole data tree from a small made-up data set and checks that a name the tree does not
 * hold, a repeated id or a statement with two targets is refused with its place. SetUp writes a
 * set whose references resolve: the sources under "data", and the files that they name under
 * "tree". The first test shows that this set builds, and the other two change it case by case, so
 * they depend on it being good. Most expected line numbers are worked out with At(), which is why
 * each inserted row has a line to itself.
 */
#include "tools/databuilder/DataBuilder.h"

#include <gtest/gtest.h>

#include "foundation/core/RttiMacros.h"
#include "platform/TempFolder.h"
#include "script/ActionEntFromArg.h"
#include "support/FileContents.h"
#include "tools/texts/TextsWorkbook.h"
#include "tools/wmdl/ModelList.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace Actions {

// Two actions the check has never heard of: one that acts on the entity its
// "entity" names, and one that reads "entity" as the letter it posts.
class DataToolNudge : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::DataToolNudge);
};
// Script rows name the class without its namespace, as in "DataToolNudge entity=...".
CORVANE_IMPLEMENT_CLASS(Actions::DataToolNudge, "TDTU", Actions::ActionEntFromArg);

class DataToolPost : public Action {
    CORVANE_DECLARE_CLASS(Actions::DataToolPost);

public:
    // Takes "entity" as a plain Guid and does not derive from ActionEntFromArg. The check has to
    // tell this class from DataToolNudge, although both are written with the same argument in a
    // script.
    void ParseArgs(const Util::CommandLineArgs& args) override {
        _letter = Util::Guid::FromStringStatic(args.GetString("entity"));
    }

private:
    Util::Guid _letter;
};
CORVANE_IMPLEMENT_CLASS(Actions::DataToolPost, "TDTP", Actions::Action);

} // namespace Actions

namespace {

namespace fs = std::filesystem;

// The ids the small data set names.
const std::string kItem = "00000000-0000-4000-8000-000000000001";
const std::string kCat = "00000000-0000-4000-8000-000000000002";
// Ends in a letter on purpose: the case that writes an id in capitals needs one that really
// changes.
const std::string kLabel = "00000000-0000-4000-8000-0000000000c3";
const std::string kGame = "00000000-0000-4000-8000-000000000004";
const std::string kTask = "00000000-0000-4000-8000-000000000005";
const std::string kCounter = "00000000-0000-4000-8000-000000000006";
// Used in several places: as the trigger's own key, and as both the block and the row id of its
// condition and of its statement.
const std::string kTrigger = "00000000-0000-4000-8000-000000000007";
// The text with a window type, so ShowMessage can show it. kPlaque has none, and a case below
// swaps the two.
const std::string kHint = "00000000-0000-4000-8000-0000000000a1";
const std::string kPlaque = "00000000-0000-4000-8000-0000000000a3";
// Is in no row of the good data, so a reference changed to it leads nowhere.
const std::string kNobody = "00000000-0000-4000-8000-0000000000ff";

// For blob columns. Ids inside a text cell, such as StatementContent, Items or a task's Text, are
// written plain.
std::string Guid(const std::string& text) {
    return "guid('" + text + "')";
}

// One row a line, so that a row's line is the line of its statement.
std::string StaticSql() {
    // The single statement names one thing of each kind: a text, music, a level, a mini-game, an
    // entity, a counter, a task and a trigger. A case can therefore break one by changing its
    // argument. The statement's insert has to stay last, since the test of two entities cuts the
    // text there and appends rows of its own.
    return "CREATE TABLE \"_Categories\" (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER,\n"
           "    CategoryTemplateTable TEXT, CategoryInstanceTable TEXT);\n"
           "INSERT INTO \"_Categories\" VALUES ('HOItem', 0, 0, '', '_Instance_HOItem');\n"
           "INSERT INTO \"_Categories\" VALUES ('Character', 0, 0, '', '_Instance_Character');\n"
           "INSERT INTO \"_Categories\" VALUES ('Label', 0, 0, '', '_Instance_Label');\n"
           "INSERT INTO \"_Categories\" VALUES ('MiniGame', 0, 0, '', '_Instance_MiniGame');\n"
           "CREATE TABLE \"_Scripts_Statements\" (StatementBlockGUID BLOB, StatementGUID BLOB, StatementType TEXT,\n"
           "    StatementContent TEXT);\n"
           "CREATE TABLE \"_Scripts_Conditions\" (ConditionBlockGUID BLOB, ConditionGUID BLOB, ConditionType TEXT,\n"
           "    ConditionContent TEXT);\n"
           "INSERT INTO \"_Scripts_Conditions\" VALUES (" + Guid(kTrigger) + ", " + Guid(kTrigger) + ", 'And', '');\n"
           "INSERT INTO \"_Scripts_Statements\" VALUES (" + Guid(kTrigger) + ", " + Guid(kTrigger) + ", 'Action', "
           "'ShowMessage id=" + kHint + "; StartMusic sound=theme; SwitchScreen target=hall; StartMiniGame "
           "gamename=list; SetVisible entity=" + kItem + "; IncreaseCounter counter=" + kCounter + "; AddTask task=" +
           kTask + "; ForseTrigger triggerguid=" + kTrigger + "');\n";
}

std::string GameSql() {
    // The columns the entity tables share. The category check asks for _Level and for a Guid key
    // that replaces on conflict, so a table without them would fail before its references matter.
    const std::string key = "Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, _Level TEXT, Name TEXT";
    return "CREATE TABLE \"_Instance_Levels\" (Id TEXT PRIMARY KEY ON CONFLICT REPLACE, Textures TEXT);\n"
           "INSERT INTO \"_Instance_Levels\" VALUES ('menu_final', '');\n"
           "INSERT INTO \"_Instance_Levels\" VALUES ('hall', 'background');\n"
           "CREATE TABLE \"_Instance_HOItem\" (" + key + ", W2DGraphics TEXT, W2DInputClickMask TEXT);\n"
           "INSERT INTO \"_Instance_HOItem\" VALUES (" + Guid(kItem) + ", 'hall', 'key', 'hall/key', 'hall/key');\n"
           "CREATE TABLE \"_Instance_Character\" (" + key + ", VideoNames TEXT, VideoFiles TEXT);\n"
           "INSERT INTO \"_Instance_Character\" VALUES (" + Guid(kCat) + ", 'hall', 'cat', 'idle', "
           "'cat_idle/cat_idle.ogv');\n"
           "CREATE TABLE \"_Instance_Label\" (" + key + ", TextGuid BLOB, Font TEXT);\n"
           "INSERT INTO \"_Instance_Label\" VALUES (" + Guid(kLabel) + ", 'hall', 'plaque', " + Guid(kPlaque) +
           ", 'default');\n"
           "CREATE TABLE \"_Instance_MiniGame\" (" + key + ", Items TEXT);\n"
           "INSERT INTO \"_Instance_MiniGame\" VALUES (" + Guid(kGame) + ", 'hall', 'list', '" + kItem + ";');\n"
           "CREATE TABLE \"_Instance_Task\" (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, Text TEXT);\n"
           "INSERT INTO \"_Instance_Task\" VALUES (" + Guid(kTask) + ", 'find', '" + kHint + "');\n"
           "CREATE TABLE \"_Instance_Counters\" (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT);\n"
           "INSERT INTO \"_Instance_Counters\" VALUES (" + Guid(kCounter) + ", 'found');\n"
           "CREATE TABLE \"_Instance_Trigger\" (TaskGUID BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT,\n"
           "    _Level TEXT, State TEXT, ConditionBlock BLOB, ConditionRef BLOB, StatementBlock BLOB,\n"
           "    StatementRef BLOB);\n"
           "INSERT INTO \"_Instance_Trigger\" VALUES (" + Guid(kTrigger) + ", 'start', 'hall', '', " + Guid(kTrigger) +
           ", " + Guid(kTrigger) + ", " + Guid(kTrigger) + ", " + Guid(kTrigger) + ");\n";
}

std::string WindowsXml() {
    // One tag a line, so that At() can tell them apart. The window title "Hint" is the window type
    // that the texts sheet gives to kHint; if either changes alone, the good set no longer builds.
    return "<Layout>\n"
           "<Window xAlign=\"CenterX\" yAlign=\"CenterY\" title=\"Hint\" texture=\"ui/windows\">\n"
           "<Canvas id=\"root\">\n"
           "<Text id=\"caption\" guid=\"" + kPlaque + "\" align=\"0\"/>\n"
           "<Particle id=\"glow\" ptc=\"glow\"/>\n"
           "<Video id=\"film\" videoname=\"cat_idle\" videotype=\"clip\"/>\n"
           "</Canvas>\n"
           "</Window>\n"
           "</Layout>\n";
}

// The value "click" stands for audio/effects/click.ogg in the tree, which SetUp creates.
const char* const kConfigXml = "<Config>\n"
                               "<section title=\"sounds\" type=\"game\">\n"
                               "<attrName type=\"string\" title=\"empty_click\" value=\"click\"/>\n"
                               "</section>\n"
                               "</Config>\n";

// A small data folder, and a data tree that holds everything it names.
class ReferenceCheckTest : public ::testing::Test {
protected:
    // Writes the sources first and then the tree they refer to. A name added to one of the sources
    // needs its file or row here as well, or the good set stops building and the tests that expect
    // a success fail.
    void SetUp() override {
        Put("data/db/static.sql", StaticSql());
        Put("data/db/game.sql", GameSql());
        Put("data/system/blueprints.xml",
            "<BluePrints><Entity type='HOItem' cppclass='Entity'/><Entity type='Character' cppclass='Entity'/>"
            "<Entity type='Label' cppclass='Entity'/><Entity type='MiniGame' cppclass='Entity'/></BluePrints>");
        Put("data/shd/shaders.dic", "");
        Put("data/ui/windows.xml", WindowsXml());
        Put("data/config.xml", kConfigXml);

        // The texture of 'hall/key' gets a .jpg and a .png below, that of 'hall/plain' only a
        // .jpg. A click mask needs the alpha picture, so 'hall/plain' can be drawn but not serve
        // as a mask, which one case relies on.
        Model("hall/key", "levels/hall/objects");
        Model("hall/plain", "levels/hall/background");
        for (const char* file :
             {"textures/levels/hall/objects.jpg", "textures/levels/hall/objects.png",
              "textures/levels/hall/background.jpg", "textures/ui/windows.jpg", "fonts/default.fnt",
              "fonts/default.dds", "audio/effects/click.ogg", "audio/music/theme.ogg",
              "video/cat_idle/cat_idle.ogv", "video/cat/cat", "w2dmodels/particles/glow/glow.mpt"}) {
            // One byte is enough for the good set to build, so for these files it counts that they
            // are there and not what they hold.
            Put(std::string("tree/export_win32/") + file, "x");
        }
        TextsTool::TextsWorkbook::Sheet sheet;
        std::string error;
        // Tab-separated, with the column names first. kHint is row 1 and has a window type and a
        // font, which the messages with "sheet texts row 1" point at. kPlaque leaves both cells
        // empty, which is allowed as long as no message shows it.
        ASSERT_TRUE(TextsTool::TextsWorkbook::ParseSheet(
            "texts",
            "id\ttext\tWindowType\tfont\n" + kHint + "\tFind it\tHint\tdefault\n" + kPlaque + "\tThe plaque\t\t\n",
            sheet, error))
            << error;
        Put("tree/export/texts.xml", TextsTool::TextsWorkbook::Write({sheet}));
    }

    // An ASSERT in a helper leaves only the helper: SetUp goes on after a failed write, but the
    // test is already marked as failed.
    void Put(const std::string& name, const std::string& bytes) {
        fs::create_directories(fs::path(_temp / name).parent_path());
        ASSERT_TRUE(TestSupport::WriteFile(_temp / name, bytes));
    }

    // Stores a model that has only a name and a texture. Game rows use the name alone, so
    // 'hall/key' is looked up as w2dmodels/levels/hall/key.wmdl.
    void Model(const std::string& name, const std::string& texture) {
        Wmdl::ModelSource model;
        model.name = name;
        model.texture = texture;
        Put("tree/export_win32/w2dmodels/levels/" + name + ".wmdl", Wmdl::WriteModel(model));
    }

    // "file:line" of the last line of the source that holds the text.
    std::string At(const std::string& source, const std::string& text) {
        const std::string bytes = TestSupport::ReadFile(_temp / ("data/" + source));
        // Searches from the end because one case appends a copy of an existing row, and the
        // message has to name the copy. A text that should give an earlier line must not occur
        // again further down.
        const size_t at = bytes.rfind(text);
        EXPECT_NE(at, std::string::npos) << text;
        const auto line = std::count(bytes.begin(), bytes.begin() + std::min(at, bytes.size()), '\n') + 1;
        // Only the file name, as the messages say "game.sql:5" and not "db/game.sql:5".
        return fs::path(source).filename().string() + ":" + std::to_string(line);
    }

    PlatformTest::TempFolder _temp;
};

// The ground for the tests below: a refusal there tells something only if the unchanged set
// builds.
TEST_F(ReferenceCheckTest, ATreeThatHoldsWhatItsDataNamesBuilds) {
    DataTool::DataBuilder builder;
    ASSERT_TRUE(builder.BuildTree(_temp / "data", _temp / "out", _temp / "tree")) << builder.GetError();
    EXPECT_NE(TestSupport::ReadFile(_temp / "out/export/db/game.db4"), "<none>");
}

// Each case spoils the good set in one place, expects the build to fail with two pieces of text,
// the place and the complaint, and puts the set right again for the next case.
TEST_F(ReferenceCheckTest, ANameTheTreeDoesNotHoldOrARepeatedIdIsRefusedNamingWhere) {
    struct Case {
        std::string source;
        std::string from;  // replaced by "to"; empty: "to" is appended
        std::string to;
        std::string at;    // the text whose line the message names; empty: "to"
        std::string says;
        std::string where = "";  // the place the message names, when it is not the source's
        std::string removed = "";  // a file of the tree under export_win32 that the case takes away
    };
    const std::string levels = "INSERT INTO \"_Instance_Levels\" VALUES ('hall', 'background');";
    // A message names the statement by its StatementGUID, which is kTrigger in the good data.
    const std::string statement = "table _Scripts_Statements row '" + kTrigger + "' column StatementContent: ";
    // Take the first case: 'hall/lost' stands in the fifth line of game.sql, so the message has to
    // hold "game.sql:5: " as well as the complaint with the full path of the file looked for. In
    // the second case the level's name goes into the path, so 'backdrop' of 'hall' is looked for
    // as levels/hall/backdrop.jpg.
    const Case cases[] = {
        {"db/game.sql", "'hall/key', 'hall/key'", "'hall/lost', 'hall/key'", "",
         "table _Instance_HOItem row 'key' column W2DGraphics: the 2D model 'hall/lost' is not in the data tree "
         "(export_win32/w2dmodels/levels/hall/lost.wmdl)"},
        {"db/game.sql", "'hall', 'background')", "'hall', 'background;backdrop')", "",
         "table _Instance_Levels row 'hall' column Textures: the texture 'levels/hall/backdrop' is not in the data "
         "tree (export_win32/textures/levels/hall/backdrop.jpg)"},
        {"db/game.sql", "'hall/key', 'hall/key'", "'hall/key', 'hall/plain'", "",
         "column W2DInputClickMask: the click mask 'hall/plain' needs the alpha picture of the texture "
         "'levels/hall/background', which is not in the data tree (export_win32/textures/levels/hall/background.png)"},
        {"config.xml", "value=\"click\"", "value=\"clack\"", "",
         "section sounds key empty_click: the sound 'clack' is not in the data tree "
         "(export_win32/audio/effects/clack.ogg)"},
        {"db/static.sql", "sound=theme", "sound=finale", "'ShowMessage",
         statement + "'StartMusic sound=finale': the music 'finale' is not in the data tree"},
        {"db/game.sql", "'cat_idle/cat_idle.ogv'", "'cat_wave/cat_wave.ogv'", "'cat', 'idle'",
         "table _Instance_Character row 'cat' column VideoFiles: the video 'cat_wave/cat_wave.ogv' is not in the "
         "data tree (export_win32/video/cat_wave/cat_wave.ogv)"},
        {"ui/windows.xml", "ptc=\"glow\"", "ptc=\"smoke\"", "",
         "element Particle 'glow' attribute ptc: the particle 'smoke' is not in the data tree "
         "(export_win32/w2dmodels/particles/smoke/smoke.mpt)"},
        {"ui/windows.xml", "texture=\"ui/windows\"", "texture=\"ui/gone\"", "",
         "element Window attribute texture: the texture 'ui/gone' is not in the data tree"},
        {"db/game.sql", "'default')", "'Gabriola20')", "",
         "table _Instance_Label row 'plaque' column Font: the font 'Gabriola20' is not in the data tree "
         "(export_win32/fonts/Gabriola20.fnt)"},
        // A font is its metrics and its bitmap: the data unchanged, the tree
        // without the bitmap of the font the texts name first.
        {"db/game.sql", "'default')", "'default')", "",
         "column font: the font 'default' is not in the data tree (export_win32/fonts/default.dds)",
         "texts.xml: sheet texts row 1", "fonts/default.dds"},
        {"db/game.sql", "'plaque', " + Guid(kPlaque), "'plaque', " + Guid(kNobody), "",
         "table _Instance_Label row 'plaque' column TextGuid: the text id " + kNobody +
             " is not in export/texts.xml"},
        // A message needs a window of the message layout.
        {"db/static.sql", "ShowMessage id=" + kHint, "ShowMessage id=" + kPlaque, "'ShowMessage",
         statement + "'ShowMessage id=" + kPlaque + "': the text id " + kPlaque +
             " has no window type (texts.xml), so no message window shows it"},
        {"ui/windows.xml", "title=\"Hint\"", "title=\"Tip\"", "",
         "column WindowType: the window 'Hint' is not in the message layout windows.xml",
         "texts.xml: sheet texts row 1"},
        {"db/static.sql", "target=hall", "target=attic", "'ShowMessage",
         statement + "'SwitchScreen target=attic': the level 'attic' is no row of _Instance_Levels"},
        {"db/static.sql", "gamename=list", "gamename=lists", "'ShowMessage",
         statement + "'StartMiniGame gamename=lists': the mini-game 'lists' is no row of _Instance_MiniGame"},
        {"db/static.sql", "triggerguid=" + kTrigger, "triggerguid=" + kNobody, "'ShowMessage",
         "the trigger " + kNobody + " is no row of _Instance_Trigger"},
        {"db/static.sql", "task=" + kTask, "task=" + kNobody, "'ShowMessage",
         "the task " + kNobody + " is no row of _Instance_Task"},
        {"db/static.sql", "counter=" + kCounter, "counter=" + kNobody, "'ShowMessage",
         "the counter " + kNobody + " is no row of _Instance_Counters"},
        {"db/game.sql", "'list', '" + kItem, "'list', '" + kNobody, "",
         "table _Instance_MiniGame row 'list' column Items: the entity " + kNobody +
             " is no row of any instance table"},
        // A repeated key would replace the earlier row without a word.
        {"db/game.sql", "", levels, levels,
         "table _Instance_Levels column Id: 'hall' is listed twice; the row of " + std::string("game.sql:3") +
             " would vanish"},
        {"db/game.sql", "", "INSERT INTO \"_Instance_MiniGame\" VALUES (" + Guid(kNobody) + ", 'hall', 'list', '');",
         "", "table _Instance_MiniGame row 'list' column Name: the mini-game 'list' is listed twice"},
        {"db/game.sql", Guid(kLabel), Guid(kItem), "'plaque'",
         "table _Instance_Label row 'plaque' column Guid: the entity Guid '" + kItem + "' is listed twice"},
    };
    const std::string data = _temp / "data";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const std::string path = data + "/" + c.source;
        const std::string good = TestSupport::ReadFile(path);
        std::string bad = good;
        if (c.from.empty()) {
            bad += c.to + "\n";
        } else {
            // Guards against a case whose text no longer occurs in the source after a change to
            // the data above; replace() would throw for it. Only the first occurrence is
            // exchanged.
            ASSERT_NE(bad.find(c.from), std::string::npos) << c.from;
            bad.replace(bad.find(c.from), c.from.size(), c.to);
        }
        ASSERT_TRUE(TestSupport::WriteFile(path, bad));
        // Without a file to remove this is just the export_win32 folder, and the two conditions
        // around the renames keep it where it is.
        const fs::path removed = fs::path(_temp / "tree/export_win32") / c.removed;
        // Lies in the same temp folder, so moving the file there and back is a plain rename.
        const fs::path aside = _temp / "aside";
        if (!c.removed.empty()) {
            fs::rename(removed, aside);
        }
        DataTool::DataBuilder builder;
        EXPECT_FALSE(builder.BuildTree(data, _temp / "out", _temp / "tree"));
        // Has to run before the good text is written back, as At() reads the source as it is on
        // disk. It returns no colon, so the separator is added here to keep "game.sql:3" from
        // matching "game.sql:31".
        const std::string where = c.where.empty() ? At(c.source, c.at.empty() ? c.to : c.at) + ": " : c.where;
        EXPECT_NE(builder.GetError().find(where), std::string::npos) << where << "\n" << builder.GetError();
        EXPECT_NE(builder.GetError().find(c.says), std::string::npos) << builder.GetError();
        // A failed EXPECT does not leave the loop, so the source and the removed file are restored
        // in that case too and the next case starts from the good set.
        ASSERT_TRUE(TestSupport::WriteFile(path, good));
        if (!c.removed.empty()) {
            fs::rename(aside, removed);
        }
    }
    // The cases share one output folder and none of them may build, so a single look after the
    // loop covers them all.
    EXPECT_FALSE(fs::exists(_temp / "out/export/db/game.db4"));
}

// A statement's actions run in one sequence, which hands the first one's
// target to all: a second entity in the same statement is never acted on.
TEST_F(ReferenceCheckTest, AnActionStatementWhoseActionsNameTwoEntitiesIsRefusedNamingItsRow) {
    const std::string statements = "INSERT INTO \"_Scripts_Statements\"";
    // The rows go into the block kTrigger. The trigger in game.sql points to the row kTrigger of
    // that block, so each case has to include a row with this id, or the trigger itself would be
    // refused.
    const auto row = [](const std::string& guid, const char* type, const std::string& content) {
        return "INSERT INTO \"_Scripts_Statements\" VALUES (" + Guid(kTrigger) + ", " + Guid(guid) + ", '" + type +
               "', '" + content + "');\n";
    };
    // Ids for the two Action rows that the last case runs from a Block statement, whose content
    // lists them with a semicolon between.
    const std::string show = "00000000-0000-4000-8000-0000000000b1";
    const std::string hide = "00000000-0000-4000-8000-0000000000b2";
    // Kept in a variable because the message repeats the whole content word for word. The Wait
    // between the two has no entity and does not part them.
    const std::string twoEntities = "SetVisible entity=" + kItem + "; Wait time=1; SetHidden entity=" + kCat;
    std::string upperLabel = kLabel;
    // Turns the final "c3" into "C3"; the digits and dashes stay as they are.
    std::transform(upperLabel.begin(), upperLabel.end(), upperLabel.begin(), ::toupper);
    // Three ids but two targets: the item given does not count, so the message has to list kCat
    // and kLabel without kItem.
    const std::string givenAndTwoTargets =
        "GiveItem entity=" + kItem + "; SetVisible entity=" + kCat + "; SetHidden entity=" + kLabel;
    // DataToolNudge derives from ActionEntFromArg, so its entity counts as a target and makes two
    // with the one of SetVisible.
    const std::string nudged = "SetVisible entity=" + kItem + "; DataToolNudge entity=" + kCat;
    struct Case {
        std::string rows;
        std::string says;  // empty: the tree builds
    };
    // What counts is the number of different targets within one statement. The last case has two
    // in the same block but only one in each Action row, and builds.
    const Case cases[] = {
        {row(kTrigger, "Action", twoEntities),
         "table _Scripts_Statements row '" + kTrigger + "' column StatementContent: '" + twoEntities +
             "': its actions name the entities " + kItem + ", " + kCat},
        // One entity, named by more than one action, and no entity at all.
        {row(kTrigger, "Action",
             "SetVisible entity=" + kItem + "; Wait time=1; SetEnable entity=" + kItem + " state=no"),
         ""},
        {row(kTrigger, "Action", "StartMusic sound=theme; SwitchScreen target=hall"), ""},
        // The same Guid in capitals is the same entity.
        {row(kTrigger, "Action", "SetVisible entity=" + kLabel + "; SetHidden entity=" + upperLabel), ""},
        // The item given or taken back and the anchor scrolled to are those
        // actions' own arguments, not targets.
        {row(kTrigger, "Action", "SetVisible entity=" + kItem + "; GiveItem entity=" + kCat + " settomouse=true"), ""},
        {row(kTrigger, "Action", "ReturnItem entity=" + kCat + "; SetHidden entity=" + kItem), ""},
        {row(kTrigger, "Action", "MoveToAnchor entity=" + kCat + " moveto=centre; SetVisible entity=" + kItem), ""},
        // An action that never reads "entity" takes no target from it, though
        // its class is of the entity family.
        {row(kTrigger, "Action",
             "ForseTrigger triggerguid=" + kTrigger + " entity=" + kCat + "; SetVisible entity=" + kItem),
         ""},
        {row(kTrigger, "Action", "StartMusic sound=theme entity=" + kCat + "; SetHidden entity=" + kItem), ""},
        // Classes the check does not name answer for themselves.
        {row(kTrigger, "Action", "DataToolPost entity=" + kCat + "; SetVisible entity=" + kItem), ""},
        {row(kTrigger, "Action", nudged),
         "table _Scripts_Statements row '" + kTrigger + "' column StatementContent: '" + nudged +
             "': its actions name the entities " + kItem + ", " + kCat + ", but"},
        {row(kTrigger, "Action", givenAndTwoTargets),
         "table _Scripts_Statements row '" + kTrigger + "' column StatementContent: '" + givenAndTwoTargets +
             "': its actions name the entities " + kCat + ", " + kLabel + ", but"},
        // Each entity in an Action statement of its own, run by one block.
        {row(kTrigger, "Block", show + ";" + hide) + row(show, "Action", "SetVisible entity=" + kItem) +
             row(hide, "Action", "SetHidden entity=" + kCat),
         ""},
    };
    const std::string path = _temp / "data/db/static.sql";
    const std::string good = TestSupport::ReadFile(path);
    // Without this text the cut below would keep the whole good source, and the rows of a case
    // would be added to the good statement instead of taking its place.
    ASSERT_NE(good.find(statements), std::string::npos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // Starts from the saved good text each time, so nothing has to be restored between the
        // cases.
        ASSERT_TRUE(TestSupport::WriteFile(path, good.substr(0, good.find(statements)) + c.rows));
        DataTool::DataBuilder builder;
        // A case that builds leaves its output in the shared folder, so only the return value and
        // the error tell about the present case.
        EXPECT_EQ(builder.BuildTree(_temp / "data", _temp / "out", _temp / "tree"), c.says.empty())
            << builder.GetError();
        if (!c.says.empty()) {
            // At() finds the last Action row. The cases with an expected text have just one, so
            // that is the row the message must name.
            EXPECT_NE(builder.GetError().find(At("db/static.sql", "'Action'") + ": " + c.says), std::string::npos)
                << builder.GetError();
        }
    }
}

} // namespace
