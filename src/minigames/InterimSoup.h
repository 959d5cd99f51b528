#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "minigames/MiniGame.h"

#include <cstdint>

namespace Script {
class Trigger;
}

// A recipe to follow: each operation names a scene object to click and the
// place it goes to (pot, blender or fridge). While an operation is current
// its marker entity ("<base>_t") is shown and its place's indicator trigger
// runs as the timer. A correct click moves objects in the scene and goes on
// to the next available operation; a wrong click and a timer that runs out
// start the level's "onWrongClick" and "onTimeRunOut". The recipe is fixed
// here; the level brings the entities, the row listing them and the
// triggers. Progress lives in memory only.
class InterimSoup : public MiniGame {
    CORVANE_DECLARE_CLASS(InterimSoup);

public:
    enum Indicator : int32_t {
        Pot = 0,
        Blender = 1,
        Fridge = 2,
    };

    struct ObjectState {
        Util::Guid entity;
        bool visible = false;
    };

    struct Operation {
        int32_t clickObject = -1;
        int32_t indicator = Pot;
        int32_t hideObject = -1;
        int32_t hideObject2 = -1;
        int32_t showObject = -1;
        Util::Array<int32_t> prerequisites;
        bool ownMarker = false;
        Util::String markerBase;
        bool done = false;
    };

    static constexpr const char* kMarkerSuffix = "_t";
    static constexpr const char* kWrongClickTrigger = "onWrongClick";
    static constexpr const char* kTimeRunOutTrigger = "onTimeRunOut";
    static constexpr const char* kFinishedTrigger = "onFinished";

    InterimSoup();

    // Builds the recipe and reads the row; the Items are bound to entities
    // only once the game's level is there (Start, OnEnter).
    void SetupFromRow(const Ptr<Db::Reader>& reader) override;
    void OnLoaded() override {}
    // Running, the recorded visibility back in the scene, operation 0 current.
    void Start() override;
    void OnEnter() override;
    // Clicks are judged against the current operation; skip finishes.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // A completed start trigger of the current indicator is a time-out.
    void OnFrame() override;
    void Finish() override;

    // Fresh tables: every object at its start visibility and unbound, no
    // operation done, none current.
    void BuildTables();
    // The Items whose entity is loaded and named like an object become that
    // object's entity; the others leave it null.
    void BindItems();
    // The entity named so (which must exist) is shown or hidden.
    static void SetObjectVisible(const Util::String& name, bool visible);
    void SwitchToOperation(int32_t index);
    void ClearOperation();
    // The next operation after `from`, cyclically, that is not done and whose
    // prerequisites are; `from` itself comes last. -1 when all are done.
    int32_t NextOperation(int32_t from) const;
    // "<base>_t", the base being the own marker or the click object's name.
    Util::String MarkerName(const Operation& operation) const;

    // "pot", "blender", "fridge"; anything else is fatal.
    static Util::String IndicatorName(int32_t indicator);
    static int32_t IndicatorFromName(const Util::String& name);
    // "indctr_<name><suffix>", suffix "_start" or "_clear".
    static Util::String IndicatorTrigger(int32_t indicator, const char* suffix);

    const Util::Dictionary<Util::String, ObjectState>& GetObjects() const { return _objects; }
    const Util::Array<Operation>& GetOperations() const { return _operations; }
    const Util::Array<Util::Guid>& GetItems() const { return _items; }
    int32_t GetCurrentOperation() const { return _current; }

protected:
    ~InterimSoup() override;

private:
    // The trigger of that name in the game's level; null (with one warning
    // per name) when the level has none.
    Ptr<Script::Trigger> FindLevelTrigger(const Util::String& name);
    void StartTrigger(const Util::String& name);
    void StopTrigger(const Util::String& name);
    void CompleteOperation();
    void ShowObject(int32_t object, bool visible);

    Util::Dictionary<Util::String, ObjectState> _objects;
    Util::Array<Operation> _operations;
    int32_t _current = -1;
    Util::Array<Util::Guid> _items;
    Util::Array<Util::String> _missingTriggers;
};

CORVANE_REGISTER_CLASS(InterimSoup);
