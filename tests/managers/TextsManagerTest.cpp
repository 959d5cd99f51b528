/*
 * Builds spreadsheet XML in memory, places it under "export:" as a loose file or inside a zip, and
 * checks what the texts manager answers once activated. The fixture prepares a sandbox directory
 * and a static database before a test body runs, since activation reads the texts file and the
 * locale comes from the database. Lookups go by Guid and cover text, window type and font,
 * including ids that repeat, rows with an empty text and sheets lacking a column. The last test
 * expects the process to end when the file is missing.
 */
#include "managers/TextsManager.h"

#include "db/DbServer.h"
#include "db/RawDb.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "io/ZipTestFiles.h"
#include "platform/FileSystem.h"
#include "support/FileContents.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Turns rows of strings into one worksheet, the first row holding the column names. Names and
// cells go into the XML unescaped, so they must not contain characters such as "<" or "&".
std::string TextsSheet(const std::string& name, const Rows& rows) {
    std::string text = "<Worksheet ss:Name=\"" + name + "\"><Table>";
    for (const auto& row : rows) {
        text += "<Row>";
        for (const std::string& cell : row) {
            text += "<Cell><Data ss:Type=\"String\">" + cell + "</Data></Cell>";
        }
        text += "</Row>";
    }
    return text + "</Table></Worksheet>";
}

// The "ss" prefix used by the sheets' attributes is declared here, so a sheet is well-formed only
// inside such a book.
std::string TextsBook(const std::string& sheets) {
    return "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">" + sheets +
           "</Workbook>";
}

const char* const kDoor = "7e000006-0000-4000-8000-000000000002";
const char* const kEmpty = "7e000009-0000-4000-8000-000000000002";
const char* const kRose = "7e000001-0000-4000-8000-000000000005";

// Two sheets, the second without "font", one more without "text"; a repeated
// id, a row with an empty text and rows whose ids are no text ids.
std::string TwoSheetBook() {
    // The door's id stands in "hall" and again in "garden" with another text, which lets a test
    // see which of the two rows is kept.
    return TextsBook(TextsSheet("hall", {{"id", "text", "WindowType", "font"},
                                         {kDoor, "The door is locked.", "Hint", "default"},
                                         {kEmpty, "", "Hint", "Aniron16"},
                                         {"door", "No id", "Hint", "default"},
                                         {"1-2-3-4-5", "Not hex", "Hint", "default"}}) +
                     TextsSheet("garden", {{"id", "text", "WindowType"},
                                           {kRose, "A rose.", "Dialog"},
                                           {kDoor, "Another door.", "Dialog"}}) +
                     TextsSheet("notes", {{"id", "note"}, {kRose, "not a text"}}));
}

// "export:" in a sandbox, the game's static database with three localisation rows.
class TextsManagerTest : public ::testing::Test {
protected:
    TextsManagerTest() {
        Platform::FileSystem::CreateDirectories((_sandbox / "export").c_str());
        // The tables have to be written before the database server opens the same file further
        // down.
        DbTest::RawDb staticDb(_sandbox / "static.db4");
        staticDb.Exec(
            "CREATE TABLE _System_Variables (VariableName TEXT, VariableValue TEXT);"
            "INSERT INTO _System_Variables VALUES ('locale', 'en');"
            "INSERT INTO _System_Variables VALUES ('locale', 'fr');"
            "INSERT INTO _System_Variables VALUES ('locale', 'de');");
        _db->OpenStaticDatabase("home:static.db4");
    }
    // Closes the databases while the sandbox still exists: this body runs before the members are
    // destroyed.
    ~TextsManagerTest() override { _db->CloseAll(); }

    // Declared first, so it is built before the servers and destroyed after them.
    IoTest::Sandbox _sandbox;
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
    Ptr<Db::DbServer> _db = Db::DbServer::Create();
    Ptr<TextsManager> _texts = TextsManager::Create();
};

TEST_F(TextsManagerTest, SheetsLandInOneTableAndTheFirstRowOfAnIdWins) {
    ASSERT_TRUE(TestSupport::WriteFile(_sandbox / "export/texts.xml", TwoSheetBook()));
    // Has to exist before the activation below, whose reports are searched later on.
    TestSupport::ReportRecorder reports;
    _texts->OnActivate();
    EXPECT_EQ(TextsManagerBase::Instance(), _texts.Get());
    const Util::Guid door = Util::Guid::FromStringStatic(kDoor);
    const Util::Guid empty = Util::Guid::FromStringStatic(kEmpty);
    const Util::Guid rose = Util::Guid::FromStringStatic(kRose);
    EXPECT_EQ(_texts->GetText(door), Util::String("The door is locked."));
    EXPECT_EQ(_texts->GetWindowType(door), Util::String("Hint"));
    EXPECT_EQ(_texts->GetFont(door), Util::String("default"));
    // An empty text reads as a missing one, yet the row itself is kept: its window type and font
    // still answer.
    EXPECT_EQ(_texts->GetText(empty), Util::String("!TEXT ID NOT FOUND!"));
    EXPECT_EQ(_texts->GetWindowType(empty), Util::String("Hint"));
    EXPECT_EQ(_texts->GetFont(empty), Util::String("Aniron16"));
    EXPECT_EQ(_texts->GetText(rose), Util::String("A rose."));
    EXPECT_EQ(_texts->GetFont(rose), Util::String());  // the sheet has no font column
    const std::string printed = reports.Printed();
    // The report names the id and the sheet holding the later row, not the sheet whose row is
    // used.
    EXPECT_NE(printed.find("text id " + std::string(kDoor) + " repeated in worksheet 'garden'"), std::string::npos);
    EXPECT_NE(printed.find("worksheet 'notes'"), std::string::npos);
    EXPECT_EQ(_texts->GetLocale(), Util::String("De"));  // the last row of three

    // Deactivated, the texts go; activated again, they are all back.
    _texts->OnDeactivate();
    EXPECT_EQ(_texts->GetText(door), Util::String("!TEXT ID NOT FOUND!"));
    _texts->OnActivate();
    EXPECT_EQ(_texts->GetText(door), Util::String("The door is locked."));
    EXPECT_EQ(_texts->GetText(rose), Util::String("A rose."));
    _texts->OnDeactivate();
}

TEST_F(TextsManagerTest, ReadsTheTextsFromAnArchiveAsFromALooseFile) {
    // No loose texts file is written in this test, so the text can come only from the archive.
    ASSERT_TRUE(IoTest::WriteZip(_sandbox / "export.zip", {{"export/texts.xml", TwoSheetBook()}}));
    ASSERT_TRUE(_io->MountArchive(IO::URI("root:export")));
    _texts->OnActivate();
    EXPECT_EQ(_texts->GetText(Util::Guid::FromStringStatic(kRose)), Util::String("A rose."));
    _texts->OnDeactivate();
}

// The texts come with every install: without them each text would read
// "!TEXT ID NOT FOUND!", so a missing texts file stops the game naming it.
TEST_F(TextsManagerTest, AMissingTextsFileIsFatalNamingIt) {
    // The block runs in a child process that ends by exit, which skips the fixture's destructor;
    // the sandbox is therefore removed inside the block. The message is matched as a regular
    // expression, hence the escaped parentheses.
    EXPECT_EXIT(
        {
            _sandbox.RemoveNow();
            _texts->OnActivate();
        },
        testing::ExitedWithCode(3), "ParseTexts: can't open 'export:texts.xml' \\(.*export/texts.xml: no such file\\)!");
}

} // namespace
