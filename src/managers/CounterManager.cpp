/*
 * Loads counters from a database table into a dictionary keyed by Guid, applies changes asked for
 * by Guid and writes the values back on save. OnLoad fills the dictionary, and OnReset empties it
 * so that the next OnLoad reads the table again. Conditions attach to a counter through
 * ListenFromArgs or AttachCondition. OnFrame waits until the triggers are loaded, then runs the
 * counters' own OnFrame once; OnSave asks for another such round. The two flags are separate:
 * _loaded guards reading and writing the table, _announced guards the report.
 */
#include "managers/CounterManager.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "db/Writer.h"
#include "foundation/core/Debug.h"
#include "foundation/core/Factory.h"
#include "game/GameAttributes.h"
#include "script/TriggersManager.h"

CORVANE_IMPLEMENT_CLASS(CounterManager, "COMA", Game::Manager);

namespace {
const char* const kCounterManagerTable = "_Instance_Counters";
}

CounterManager::CounterManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

CounterManager::~CounterManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void CounterManager::OnDeactivate() {
    DropCounters();
    Game::Manager::OnDeactivate();
}

void CounterManager::OnReset() {
    // With the flag down SaveCounters writes nothing, so the emptied dictionary cannot reach the
    // table before the next OnLoad.
    _loaded = false;
    DropCounters();
}

void CounterManager::DropCounters() {
    // The conditions are detached first because Clear gives up just this dictionary's references:
    // a counter still held elsewhere would keep its listeners.
    for (int i = 0; i < _counters.Size(); i++) {
        _counters.ValueAtIndex(i)->ClearConditions();
    }
    _counters.Clear();
}

void CounterManager::OnFrame() {
    Game::Manager::OnFrame();
    if (_announced || !TriggersManager::HasInstance() || !TriggersManager::Instance()->IsLoaded()) {
        return;
    }
    // Set before the loop, so that an OnSave reached from a condition can clear it and have that
    // last; set afterwards, it would overwrite the request for another round.
    _announced = true;
    // Copied: a condition hearing its counter may change the set of counters.
    const Util::Array<Ptr<Counter>> counters = _counters.ValuesAsArray();
    for (const Ptr<Counter>& counter : counters) {
        counter->OnFrame();
    }
}

void CounterManager::OnLoad() {
    // Later loads keep the counters in memory, with their current values, until OnReset.
    if (!_loaded) {
        LoadCounters();
    }
    Game::Manager::OnLoad();
}

void CounterManager::OnSave() {
    SaveCounters();
    // The next level's conditions hear every value once its triggers are built.
    _announced = false;
    Game::Manager::OnSave();
}

void CounterManager::LoadCounters() {
    const Ptr<Db::Database> database = GetGameDatabase();
    if (!database.IsValid() || !database->HasTable(kCounterManagerTable)) {
        // _loaded stays false here, so the next OnLoad tries again and SaveCounters leaves the
        // database alone.
        return;
    }
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(database);
    reader->SetTableName(kCounterManagerTable);
    if (reader->Open()) {
        _counters.Clear();
        for (int row = 0; row < reader->GetNumRows(); row++) {
            reader->SetToRow(row);
            Ptr<Counter> counter = static_cast<Counter*>(Core::Factory::Instance()->Create(Util::String("Counter")));
            counter->InitFromRow(reader);
            // Dropped before the Guid test, so a row that did not load cannot block a later row
            // with the same Guid.
            if (!counter->IsLoaded()) {
                continue;
            }
            if (_counters.Contains(counter->GetGuid())) {
                Core::Warning("CounterManager: counter '%s' is listed twice; the first row is kept\n",
                              counter->GetGuid().AsString().AsCharPtr());
                continue;
            }
            _counters.Add(counter->GetGuid(), counter);
        }
        reader->Close();
    }
    _loaded = true;
}

void CounterManager::SaveCounters() {
    const Ptr<Db::Database> database = GetGameDatabase();
    if (!_loaded || !database.IsValid()) {
        return;
    }
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetDatabase(database);
    writer->SetTableName(kCounterManagerTable);
    writer->AddColumn(Db::Column(Attr::Guid, Db::Column::Primary));
    writer->AddColumn(Db::Column(Attr::Value, Db::Column::Default));
    if (!writer->Open()) {
        return;
    }
    for (int i = 0; i < _counters.Size(); i++) {
        _counters.ValueAtIndex(i)->SaveToRow(writer);
    }
    writer->Close();
}

Ptr<Counter> CounterManager::FindCounter(const Util::Guid& guid) const {
    const int index = _counters.FindIndex(guid);
    return index == -1 ? Ptr<Counter>() : _counters.ValueAtIndex(index);
}

Ptr<Counter> CounterManager::FindCounterByName(const Util::String& name) const {
    // Names are not checked for repeats on loading, so a shared name yields the counter with the
    // lowest index.
    for (int i = 0; i < _counters.Size(); i++) {
        if (_counters.ValueAtIndex(i)->GetName() == name) {
            return _counters.ValueAtIndex(i);
        }
    }
    return Ptr<Counter>();
}

Ptr<Counter> CounterManager::CounterOrWarn(const Util::Guid& guid, const char* caller) const {
    Ptr<Counter> counter = FindCounter(guid);
    if (!counter.IsValid()) {
        Core::Warning("CounterManager::%s(): no counter '%s'\n", caller, guid.AsString().AsCharPtr());
    }
    return counter;
}

void CounterManager::IncreaseCounter(Util::Guid guid) {
    if (const Ptr<Counter> counter = CounterOrWarn(guid, "IncreaseCounter")) {
        counter->Increase();
    }
}

void CounterManager::DecreaseCounter(Util::Guid guid) {
    if (const Ptr<Counter> counter = CounterOrWarn(guid, "DecreaseCounter")) {
        counter->Decrease();
    }
}

void CounterManager::SetCounterValue(Util::Guid guid, int32_t value) {
    if (const Ptr<Counter> counter = CounterOrWarn(guid, "SetCounterValue")) {
        counter->SetValue(value);
    }
}

bool CounterManager::IsCounterValue(const Util::Guid& guid, int32_t value) const {
    const Ptr<Counter> counter = CounterOrWarn(guid, "IsCounterValue");
    // A missing counter equals no value, not even 0, so a wrong Guid does not pass for a counter
    // at zero.
    return counter.IsValid() && counter->GetValue() == value;
}

Ptr<Counter> CounterManager::AttachCondition(const Util::Guid& guid, const Ptr<Conditions::Condition>& condition) {
    const Ptr<Counter> counter = CounterOrWarn(guid, "AttachCondition");
    if (counter.IsValid()) {
        counter->AttachCondition(condition);
    }
    return counter;
}

Ptr<Counter> CounterManager::ListenFromArgs(const Util::CommandLineArgs& args,
                                            const Ptr<Conditions::Condition>& condition, Util::Guid& guid) {
    if (!args.HasArg("counter")) {
        return Ptr<Counter>();
    }
    // guid is written before the lookup, so the caller has it even when the manager or the counter
    // is missing and null comes back; without the argument guid stays untouched.
    guid = Util::Guid::FromStringStatic(args.GetString("counter"));
    return HasInstance() ? Instance()->AttachCondition(guid, condition) : Ptr<Counter>();
}
