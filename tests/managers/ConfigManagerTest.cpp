/*
 * Tests for loading an XML configuration into ConfigManager, reading it through typed getters and
 * changing it through setters. Files go through LoadConfig as file URIs, and one test instead has
 * OnActivate find the file through the "root" assign. A file that isn't there makes LoadConfig
 * return false, while a malformed one ends the process with exit code 3, so those cases run as
 * death tests. Googletest builds a new fixture for each test, so no test sees another's sections.
 */
#include "managers/ConfigManager.h"

#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Ends in a slash because Load appends the bare file name to it.
const std::string kConfigFixtures = std::string("file:///") + CORVANE_TEST_DATA + "/managers/config/";

class ConfigManagerTest : public ::testing::Test {
protected:
    // The joined string is a temporary that lives until the full expression ends, so the pointer
    // from c_str() holds for the LoadConfig call but must not be kept beyond it.
    bool Load(const char* name) { return _config->LoadConfig((kConfigFixtures + name).c_str()); }

    // Declared before _config so that the I/O server is created first and destroyed last.
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
    Ptr<ConfigManager> _config = ConfigManager::Create();
};

TEST_F(ConfigManagerTest, RepeatedSectionsMergeAndEveryTypeReadsBack) {
    ASSERT_TRUE(Load("repeat.xml"));
    EXPECT_TRUE(_config->IsLoaded());
    // One "sounds" section holding both parts' keys; the later value wins.
    EXPECT_EQ(_config->GetSectionTitles().Size(), 2);
    EXPECT_EQ(_config->GetSectionTitles()[0], "sounds");
    // Titles and types are parallel arrays: index 0 of both describes the "sounds" section.
    EXPECT_EQ(_config->GetSectionTypes()[0], "game");
    EXPECT_FALSE(_config->HasConfig("empty"));
    EXPECT_EQ(_config->GetString("sounds", "zoom"), "whoosh");
    EXPECT_EQ(_config->GetString("sounds", "empty_click"), "tick");
    EXPECT_EQ(_config->GetInt("sounds", "volume"), 9);
    EXPECT_FLOAT_EQ(_config->GetFloat("view", "paralax_speed"), 150.5f);
    EXPECT_TRUE(_config->GetBool("view", "wide"));
    EXPECT_EQ(_config->GetFloat4("view", "tint"), Math::float4(10.0f, 20.0f, 30.0f, 0.0f));
    EXPECT_EQ(_config->GetFloat4("view", "box"), Math::float4(1.0f, 2.0f, 3.0f, 4.0f));
    // Types without a reader are present, with no value.
    EXPECT_TRUE(_config->HasAttr("view", "frame"));
    // Find still returns an entry for such an attribute, and its Void type is what tells it apart
    // from a readable value.
    EXPECT_EQ(_config->Find("view", "id")->GetType(), Util::Variant::Type::Void);
}

TEST_F(ConfigManagerTest, MissingKeysAndOtherTypesGiveNeutralValues) {
    ASSERT_TRUE(Load("repeat.xml"));
    struct Case {
        const char* section;
        const char* key;
    };
    // Three ways to miss: no such section, no such key, and a key whose value has another type.
    // None of them stops the program; the getter returns its type's zero value.
    const Case cases[] = {{"nowhere", "zoom"}, {"sounds", "nothing"}, {"sounds", "volume"}, {"view", "wide"},
                          {"view", "frame"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // "volume" really is an int, 9 in this fixture, so GetInt is skipped for it while the
        // other getters must still give neutral values.
        if (std::string(c.key) != "volume") {
            EXPECT_EQ(_config->GetInt(c.section, c.key), 0);
        }
        EXPECT_EQ(_config->GetString(c.section, c.key), "");
        EXPECT_EQ(_config->GetFloat(c.section, c.key), 0.0f);
        // "wide" is a true bool, so GetBool is left out for this key alone.
        if (std::string(c.key) != "wide") {
            EXPECT_FALSE(_config->GetBool(c.section, c.key));
        }
        EXPECT_EQ(_config->GetFloat4(c.section, c.key), Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

TEST_F(ConfigManagerTest, SettersReplaceAddOrCreateInMemory) {
    // A failed load leaves the manager usable: the setters below start from no sections at all.
    EXPECT_FALSE(Load("absent.xml"));
    EXPECT_FALSE(_config->IsLoaded());
    _config->SetInt("game", "lives", 3, false);
    EXPECT_TRUE(_config->HasConfig("game"));
    // Setting an existing key replaces its value: 3 is stored first, then 4, and the read below
    // gives 4.
    _config->SetInt("game", "lives", 4, false);
    _config->SetFloat4("game", "colour", Math::float4(1.0f, 2.0f, 3.0f, 4.0f), false);
    _config->SetBool("game", "cheats", true, false);
    _config->SetString("other", "name", "x", false);
    _config->SetFloat("other", "speed", 2.5f, false);
    EXPECT_EQ(_config->GetInt("game", "lives"), 4);
    EXPECT_EQ(_config->GetFloat4("game", "colour"), Math::float4(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_TRUE(_config->GetBool("game", "cheats"));
    EXPECT_EQ(_config->GetString("other", "name"), "x");
    EXPECT_FLOAT_EQ(_config->GetFloat("other", "speed"), 2.5f);
    // Five keys were set but only two section names were used, "game" and "other", so a section is
    // created once and then shared.
    EXPECT_EQ(_config->GetSectionTitles().Size(), 2);
}

TEST_F(ConfigManagerTest, TheShippedConfigurationHoldsEveryKeyWithItsDefault) {
    // Load isn't used here because it would prefix the fixture folder; this file comes from the
    // demo data.
    ASSERT_TRUE(_config->LoadConfig((std::string("file:///") + CORVANE_DEMO_DATA + "/config.xml").c_str()));
    EXPECT_FLOAT_EQ(_config->GetFloat("view", "paralax_speed"), 200.0f);
    EXPECT_EQ(_config->GetString("sounds", "empty_click"), "click_empty_2");
    EXPECT_EQ(_config->GetString("hotspot", "particle"), "itemplaced");
    EXPECT_EQ(_config->GetFloat4("switchspot", "text_colour"), Math::float4(0.0f, 0.0f, 0.0f, 255.0f));
    // For these keys only presence is checked, so their values can be tuned without touching the
    // test.
    for (const char* key : {"drag_depth_levels", "ho_keep_position", "container_keep_state", "hotspot_reminder_off"}) {
        EXPECT_TRUE(_config->HasAttr("content", key)) << key;
    }
}

TEST_F(ConfigManagerTest, BadFilesStopNamingTheFile) {
    struct Case {
        const char* file;
        const char* message;
    };
    // The messages are regular expressions searched for in the error output.
    // "'colour'.*unknown.xml" therefore needs the quoted word first and the file name after it.
    const Case cases[] = {
        {"void.xml", "Variant Type Void!.*void.xml"},
        {"object.xml", "object.xml"},
        {"unknown.xml", "'colour'.*unknown.xml"},
        {"notitle.xml", "notitle.xml"},
        {"novalue.xml", "novalue.xml"},
        {"broken.xml", "broken.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The load runs in a child process, so its exit doesn't end the test run and _config in
        // this process stays untouched for the next case.
        EXPECT_EXIT(Load(c.file), ::testing::ExitedWithCode(3), c.message);
    }
}

// The shipped tuning values are no option: without config.xml the message
// names it and why, not the default font the game would fail on next.
TEST_F(ConfigManagerTest, AnInstallWithoutItsConfigurationStopsNamingIt) {
    PlatformTest::TempFolder root;
    std::filesystem::create_directories(root / "unreadable/export/config.xml");  // a folder where the file should be
    struct Case {
        const char* root;
        const char* message;
    };
    // Nothing creates "missing" below the temporary folder, so that case fails on absence and the
    // other on reading. The parentheses are escaped because the text is a regular expression.
    const Case cases[] = {
        {"missing", "can't open 'root:export/config.xml' \\(.*/missing/export/config.xml: no such file\\)!"},
        {"unreadable",
         "can't open 'root:export/config.xml' \\(.*/unreadable/export/config.xml: the file cannot be read\\)!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        // Each case points "root" at its own subfolder before the child process activates the
        // manager, which is how the same "root:export/config.xml" resolves to two different paths.
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("root", (std::string("file:///") + (root / c.root)).c_str()));
        EXPECT_EXIT(_config->OnActivate(), ::testing::ExitedWithCode(3), c.message);
    }
}

} // namespace
