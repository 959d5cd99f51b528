#pragma once

#include "game/GameAttributes.h"
#include "game/GameDbFixture.h"
#include "game/GlobalAttrsManager.h"
#include "script/ScriptFeatureUnit.h"
#include "script/ScriptTestClasses.h"
#include "script/TriggersManager.h"
#include "support/NumberedGuids.h"

#include <cstdio>
#include <string>
#include <vector>

namespace TriggerTest {

inline Util::Guid TriggerGuid(int n) {
    return TestSupport::NumberedGuid(n);
}
// 0 stands for a nil guid (NULL).
inline std::string TriggerGuidSql(int n) {
    return n == 0 ? std::string("NULL") : TestSupport::NumberedGuidSql(n);
}

// Script blocks of the test actions and conditions:
// statements 100/1 "a;b;c" (three instant actions), 101/2 a two-frame wait
// "w" then instant "z"; conditions 200/10 a test condition "t" answering
// false (a message latches it true once), 201/11 an empty And (true).
// "_Instance_Trigger" holds the rows the test adds; the current level is
// "hall" through the global attributes.
class TriggerWorld : public GameTest::GameDbFixture {
protected:
    TriggerWorld() {
        ScriptTest::Log().clear();
        MakeDb("static.db4",
               {"CREATE TABLE _Scripts_Statements (StatementBlockGUID BLOB, StatementGUID BLOB, StatementType TEXT, "
                "StatementContent TEXT)",
                "CREATE TABLE _Scripts_Conditions (ConditionBlockGUID BLOB, ConditionGUID BLOB, ConditionType TEXT, "
                "ConditionContent TEXT)",
                "INSERT INTO _Scripts_Statements VALUES (" + TriggerGuidSql(100) + ", " + TriggerGuidSql(1) +
                    ", 'Action', 'TestInstant name=a;TestInstant name=b;TestInstant name=c')",
                "INSERT INTO _Scripts_Statements VALUES (" + TriggerGuidSql(101) + ", " + TriggerGuidSql(2) +
                    ", 'Action', 'TestTwoFrame name=w;TestInstant name=z')",
                "INSERT INTO _Scripts_Conditions VALUES (" + TriggerGuidSql(200) + ", " + TriggerGuidSql(10) +
                    ", 'Atom', 'TestFixed name=t')",
                "INSERT INTO _Scripts_Conditions VALUES (" + TriggerGuidSql(201) + ", " + TriggerGuidSql(11) + ", 'And', '')"});
        OpenStaticDb("static.db4");
    }
    ~TriggerWorld() override {
        if (_triggers.IsValid() && _triggers->IsActive()) {
            _unit->RemoveManager(_triggers.Cast<Game::Manager>());
        }
        if (_scripts->IsActive()) {
            _scripts->OnDeactivate();
        }
    }

    // A row: name, level, category, state, current action, repeat, always
    // running, condition (block, ref), statements (block, ref); 0 for a nil guid.
    struct Row {
        int guid;
        std::string name;
        std::string level = "hall";
        std::string category;
        std::string state;
        std::string currentAction;
        bool repeat = false;
        bool alwaysRunning = false;
        int conditionBlock = 200;
        int conditionRef = 10;
        int statementBlock = 100;
        int statementRef = 1;
    };
    void Add(const Row& row) { _rows.push_back(row); }
    static std::string Quote(const std::string& text) { return "'" + text + "'"; }
    // Makes the game database from the rows, opens it, sets the level and
    // activates the script unit and, when asked, the triggers manager.
    void Start(bool withManager = true) {
        std::vector<std::string> sql = {
            "CREATE TABLE _Instance_Trigger (TaskGUID BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, _Level TEXT, "
            "TriggerCategory TEXT, State TEXT, CurrentAction TEXT, Repeat INTEGER, AlwaysRunning INTEGER, "
            "ConditionBlock BLOB, ConditionRef BLOB, StatementBlock BLOB, StatementRef BLOB)"};
        for (const Row& r : _rows) {
            sql.push_back("INSERT INTO _Instance_Trigger VALUES (" + TriggerGuidSql(r.guid) + ", " + Quote(r.name) + ", " +
                          Quote(r.level) + ", " + Quote(r.category) + ", " + Quote(r.state) + ", " +
                          Quote(r.currentAction) + ", " + (r.repeat ? "1" : "0") + ", " +
                          (r.alwaysRunning ? "1" : "0") + ", " + TriggerGuidSql(r.conditionBlock) + ", " +
                          TriggerGuidSql(r.conditionRef) + ", " + TriggerGuidSql(r.statementBlock) + ", " +
                          TriggerGuidSql(r.statementRef) + ")");
        }
        MakeDb("game.db4", sql);
        OpenGameDb("game.db4");
        _unit->OnActivate();
        SetLevel("hall");
        _scripts->OnActivate();
        if (withManager) {
            _triggers = TriggersManager::Create();
            _unit->AttachManager(_triggers.Cast<Game::Manager>());
        }
    }
    void SetLevel(const char* level) { _globals->SetString(Attr::CurrentLevel, level); }
    Ptr<Script::Trigger> Trigger(const char* name) const { return _triggers->FindTrigger(name); }

    std::vector<Row> _rows;
    // Not activated: it only carries the current level.
    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<ScriptFeatureUnit> _scripts = ScriptFeatureUnit::Create();
    Ptr<TriggersManager> _triggers;
};

} // namespace TriggerTest
