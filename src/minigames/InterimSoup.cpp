/*
 * Plays a fixed recipe as a small dependency graph, one operation at a time. BuildTables turns two
 * constant tables into objects and operations linked by index, and BindItems ties the objects to
 * entities of the loaded level. Start makes operation 0 current; then a right click in
 * HandleMessage or a completed timer trigger in OnFrame clears the current operation and asks
 * NextOperation for another, until none is left and Finish runs. These steps share _current, and
 * ClearOperation has to run while it still names the old operation.
 */
#include "minigames/InterimSoup.h"

#include "db/Reader.h"
#include "foundation/core/Debug.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/GameMessages.h"
#include "script/Trigger.h"
#include "script/TriggersManager.h"

CORVANE_IMPLEMENT_CLASS(InterimSoup, "INSP", MiniGame);

namespace {

struct ObjectRow {
    const char* name;
    bool visible;
};

// The names are matched with those of the level's entities, and the flag is the visibility at the
// start of the recipe. Each object named in kOperations must appear here.
constexpr ObjectRow kObjects[] = {
    {"aloe", true},           {"calendula", true},      {"camomile", true},           {"pot_camomile", false},
    {"pot_calendula", false}, {"cucumber", true},       {"pot_green", false},         {"blender_green", false},
    {"blender_green_more", false}, {"pot_yellow", false}, {"ice_w", false},         {"ice_empty", true},
    {"ice_liquid", false},    {"oil", true},            {"lid", true},
};

// Objects by name, nullptr for none; the prerequisites end at -1.
struct OperationRow {
    const char* click;
    const char* indicator;
    const char* alsoHides;
    const char* shows;
    int prerequisites[4];
    const char* ownMarker;
};

// Prerequisites are row positions in this table, so inserting or moving a row changes the numbers
// that other rows need. They point to earlier rows only, which NextOperation relies on. The lid in
// row 4, for example, waits for rows 0, 1 and 3, and row 3 waits for row 2.
constexpr OperationRow kOperations[] = {
    {"calendula", "pot", nullptr, "pot_calendula", {-1}, nullptr},
    {"camomile", "pot", nullptr, "pot_camomile", {-1}, nullptr},
    {"ice_empty", "fridge", nullptr, "ice_liquid", {-1}, nullptr},
    {"ice_liquid", "pot", nullptr, "ice_empty", {2, -1}, nullptr},
    {"lid", "pot", nullptr, "pot_yellow", {0, 1, 3, -1}, nullptr},
    {"cucumber", "blender", nullptr, "blender_green", {-1}, nullptr},
    {"aloe", "blender", nullptr, "blender_green_more", {-1}, nullptr},
    {"blender_green_more", "pot", "blender_green", "pot_green", {5, 6, -1}, nullptr},
    {"ice_empty", "pot", nullptr, "ice_liquid", {4, 7, -1}, "ice_liquid"},
    {"ice_liquid", "fridge", nullptr, "ice_w", {8, -1}, "ice_empty"},
    {"oil", "pot", nullptr, nullptr, {-1}, nullptr},
};

// In the order of the Indicator enum, whose values index this array.
constexpr const char* kIndicatorNames[] = {"pot", "blender", "fridge"};
constexpr const char* kStartSuffix = "_start";
constexpr const char* kClearSuffix = "_clear";

} // namespace

InterimSoup::InterimSoup() = default;

InterimSoup::~InterimSoup() = default;

Util::String InterimSoup::IndicatorName(int32_t indicator) {
    if (indicator < Pot || indicator > Fridge) {
        Core::Error("W2DGame::InterimSoup : Unknown type of indicator");
    }
    return kIndicatorNames[indicator];
}

int32_t InterimSoup::IndicatorFromName(const Util::String& name) {
    for (int32_t indicator = Pot; indicator <= Fridge; indicator++) {
        if (name == kIndicatorNames[indicator]) {
            return indicator;
        }
    }
    Core::Error("W2DGame::InterimSoup : Unknown indicator name");
}

Util::String InterimSoup::IndicatorTrigger(int32_t indicator, const char* suffix) {
    Util::String name("indctr_");
    name.Append(IndicatorName(indicator));
    name.Append(suffix);
    return name;
}

void InterimSoup::BuildTables() {
    _objects.Clear();
    _operations.Clear();
    _current = -1;
    for (const ObjectRow& row : kObjects) {
        ObjectState state;
        state.visible = row.visible;
        _objects.Add(Util::String(row.name), state);
    }
    // Positions are looked up only once all objects are in, because a later Add could shift them.
    // An unknown name gives -1 just like nullptr; ShowObject skips that, but a click object needs
    // a real index.
    const auto objectIndex = [this](const char* name) { return name == nullptr ? -1 : _objects.FindIndex(name); };
    for (const OperationRow& row : kOperations) {
        Operation operation;
        operation.clickObject = objectIndex(row.click);
        operation.indicator = IndicatorFromName(row.indicator);
        // The click object always leaves the scene; the table's "also hides" is the second.
        operation.hideObject = operation.clickObject;
        operation.hideObject2 = objectIndex(row.alsoHides);
        operation.showObject = objectIndex(row.shows);
        for (int prerequisite : row.prerequisites) {
            // Ints left over behind the -1 are zero, and 0 is a valid operation, so reading on
            // would add a false prerequisite.
            if (prerequisite < 0) {
                break;
            }
            operation.prerequisites.Append(prerequisite);
        }
        operation.ownMarker = row.ownMarker != nullptr;
        if (operation.ownMarker) {
            operation.markerBase = row.ownMarker;
        }
        _operations.Append(operation);
    }
}

void InterimSoup::SetupFromRow(const Ptr<Db::Reader>& reader) {
    BuildTables();
    MiniGame::SetupFromRow(reader);
    // The table is read at the first level load, normally the main menu's,
    // where none of the recipe's entities exist: they are bound on entry.
    _items = reader->HasAttr(Attr::Items) ? GuidsFromString(reader->GetString(Attr::Items)) : Util::Array<Util::Guid>();
}

void InterimSoup::BindItems() {
    // Old bindings go first, so an object whose entity is no longer loaded keeps no stale Guid. Of
    // two loaded items with the same name, the later one in the list wins.
    for (int i = 0; i < _objects.Size(); i++) {
        _objects.ValueAtIndex(i).entity = Util::Guid();
    }
    for (const Util::Guid& item : _items) {
        const Ptr<Game::Entity> entity = W2DGameFeature::PropertyCalls::FindEntity(item);
        if (!entity.IsValid()) {
            continue;
        }
        const int index = _objects.FindIndex(entity->GetString(Attr::Name));
        if (index != -1) {
            _objects.ValueAtIndex(index).entity = item;
        }
    }
}

void InterimSoup::SetObjectVisible(const Util::String& name, bool visible) {
    W2DGameFeature::PropertyCalls::SendVisibilityByName(name, visible, true);
}

Util::String InterimSoup::MarkerName(const Operation& operation) const {
    // Row 2 clicks "ice_empty" and gets "ice_empty_t"; row 8 clicks the same object but brings its
    // own base, so its marker is "ice_liquid_t".
    Util::String name = operation.ownMarker ? operation.markerBase : _objects.KeyAtIndex(operation.clickObject);
    name.Append(kMarkerSuffix);
    return name;
}

void InterimSoup::Start() {
    _state = Running;
    BindItems();
    for (int i = 0; i < _objects.Size(); i++) {
        SetObjectVisible(_objects.KeyAtIndex(i), _objects.ValueAtIndex(i).visible);
    }
    SwitchToOperation(0);
}

void InterimSoup::OnEnter() {
    MiniGame::OnEnter();
    BindItems();
}

// The index must be a real one; -1 has to be caught by the caller. An earlier operation is not put
// away here, so ClearOperation comes first when one is current.
void InterimSoup::SwitchToOperation(int32_t index) {
    _current = index;
    Core::Printf("Switching to operation %d\n", index);
    const Operation& operation = _operations[index];
    SetObjectVisible(MarkerName(operation), true);
    StartTrigger(IndicatorTrigger(operation.indicator, kStartSuffix));
}

void InterimSoup::ClearOperation() {
    if (_current < 0) {
        return;
    }
    const Operation& operation = _operations[_current];
    SetObjectVisible(MarkerName(operation), false);
    // The timer stops before the clear trigger starts. _current stays unchanged, because both
    // callers still pass it to NextOperation.
    StopTrigger(IndicatorTrigger(operation.indicator, kStartSuffix));
    StartTrigger(IndicatorTrigger(operation.indicator, kClearSuffix));
}

int32_t InterimSoup::NextOperation(int32_t from) const {
    const int32_t count = _operations.Size();
    if (from < 0 || from >= count) {
        // No start in the table: the search runs from the first operation.
        from = count - 1;
    }
    // One round at most: with the prerequisites pointing back only, an open
    // operation always has an available one, so a round without one means
    // that all are done.
    for (int32_t step = 1; step <= count; step++) {
        const int32_t candidate = (from + step) % count;
        const Operation& operation = _operations[candidate];
        if (operation.done) {
            continue;
        }
        bool ready = true;
        for (int32_t prerequisite : operation.prerequisites) {
            ready = ready && _operations[prerequisite].done;
        }
        if (ready) {
            return candidate;
        }
    }
    return -1;
}

void InterimSoup::ShowObject(int32_t object, bool visible) {
    if (object < 0) {
        return;
    }
    // Recorded as well as sent, because Start replays these flags into the scene.
    _objects.ValueAtIndex(object).visible = visible;
    SetObjectVisible(_objects.KeyAtIndex(object), visible);
}

void InterimSoup::CompleteOperation() {
    Operation& operation = _operations[_current];
    // Marked before the search, or NextOperation could hand back the operation just completed.
    operation.done = true;
    ShowObject(operation.showObject, true);
    ShowObject(operation.hideObject, false);
    ShowObject(operation.hideObject2, false);
    ClearOperation();
    _current = NextOperation(_current);
    if (_current != -1) {
        SwitchToOperation(_current);
    } else {
        Finish();
    }
}

void InterimSoup::HandleMessage(const Ptr<Messaging::Message>& message) {
    // A finished recipe judges no more clicks, whoever hands them in.
    if (_state != Running) {
        return;
    }
    if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        if (_current < 0) {
            return;
        }
        const Util::Guid& clicked = message.Cast<W2DInputFeature::Clicked>()->guid;
        // Null while the object is unbound; without the validity test a click carrying a null Guid
        // would count as right.
        const Util::Guid& expected = _objects.ValueAtIndex(_operations[_current].clickObject).entity;
        // An unbound object matches no click: its operation ends only by time-out.
        if (expected.IsValid() && clicked == expected) {
            CompleteOperation();
        } else {
            StartTrigger(kWrongClickTrigger);
        }
    } else if (message->CheckId(W2DGameFeature::SkipClicked::MessageId)) {
        Finish();
    }
}

void InterimSoup::OnFrame() {
    if (_state != Running || _current < 0) {
        return;
    }
    const Ptr<Script::Trigger> timer =
        FindLevelTrigger(IndicatorTrigger(_operations[_current].indicator, kStartSuffix));
    // Without this trigger in the level the operation has no time limit, since a missing timer
    // never counts as completed.
    if (!timer.IsValid() || timer->GetState() != Script::Trigger::Completed) {
        return;
    }
    StartTrigger(kTimeRunOutTrigger);
    // A time-out leaves done unset, so the operation comes round again. The old trigger must be
    // stopped before SwitchToOperation, which may start the very same one.
    ClearOperation();
    // The operation that ran out is still available itself, so there is one.
    SwitchToOperation(NextOperation(_current));
}

// A skip comes through here too, so "onFinished" is started for a skipped recipe just as for a
// completed one.
void InterimSoup::Finish() {
    MiniGame::Finish();
    StartTrigger(kFinishedTrigger);
}

Ptr<Script::Trigger> InterimSoup::FindLevelTrigger(const Util::String& name) {
    if (TriggersManager::HasInstance()) {
        // Another level's trigger of the same name is not ours to start.
        for (const Ptr<Script::Trigger>& trigger : TriggersManager::Instance()->GetTriggers()) {
            if (trigger->GetName() == name && trigger->GetLevel() == _level) {
                return trigger;
            }
        }
    }
    // OnFrame asks on each frame while an operation is current, so without this list a missing
    // timer would warn every frame.
    if (_missingTriggers.FindIndex(name) == -1) {
        _missingTriggers.Append(name);
        Core::Warning("W2DGame::InterimSoup: level '%s' has no trigger '%s'\n", _level.AsCharPtr(),
                      name.AsCharPtr());
    }
    return nullptr;
}

void InterimSoup::StartTrigger(const Util::String& name) {
    if (const Ptr<Script::Trigger> trigger = FindLevelTrigger(name)) {
        trigger->Start();
    }
}

void InterimSoup::StopTrigger(const Util::String& name) {
    if (const Ptr<Script::Trigger> trigger = FindLevelTrigger(name)) {
        trigger->Stop();
    }
}
