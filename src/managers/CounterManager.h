#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/CommandLineArgs.h"
#include "game/Manager.h"
#include "script/Counter.h"

#include <cstdint>

// Owns the counters of "_Instance_Counters" by Guid, changes them for the
// counter actions and saves the values. Once the triggers (and so the
// conditions) are loaded, every counter reports its value to its conditions
// once, and again after each save. A Guid that names no counter is warned
// about and changes nothing; of rows with a repeated Guid the first is kept.
class CounterManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(CounterManager);
    CORVANE_DECLARE_SINGLETON(CounterManager)

public:
    CounterManager();

    void OnDeactivate() override;
    void OnFrame() override;
    void OnLoad() override;
    void OnSave() override;
    void OnReset() override;

    void IncreaseCounter(Util::Guid guid);
    void DecreaseCounter(Util::Guid guid);
    void SetCounterValue(Util::Guid guid, int32_t value);
    // Null when no counter has the Guid.
    Ptr<Counter> FindCounter(const Util::Guid& guid) const;
    // The first counter of that name, or null.
    Ptr<Counter> FindCounterByName(const Util::String& name) const;
    // False, with a warning, when no counter has the Guid.
    bool IsCounterValue(const Util::Guid& guid, int32_t value) const;

    // Makes the condition a listener of the counter and returns the counter;
    // null, with a warning naming the Guid, when there is none.
    Ptr<Counter> AttachCondition(const Util::Guid& guid, const Ptr<Conditions::Condition>& condition);
    // A counter condition's set-up: when the arguments name a "counter", its
    // Guid goes to guid and the condition listens to that counter (returned).
    static Ptr<Counter> ListenFromArgs(const Util::CommandLineArgs& args, const Ptr<Conditions::Condition>& condition,
                                       Util::Guid& guid);

    const Util::Dictionary<Util::Guid, Ptr<Counter>>& GetCounters() const { return _counters; }
    bool IsLoaded() const { return _loaded; }
    bool IsAnnounced() const { return _announced; }

protected:
    ~CounterManager() override;

private:
    void LoadCounters();
    void SaveCounters();
    void DropCounters();
    // The counter or null, warning with the caller's name when there is none.
    Ptr<Counter> CounterOrWarn(const Util::Guid& guid, const char* caller) const;

    Util::Dictionary<Util::Guid, Ptr<Counter>> _counters;
    bool _loaded = false;
    bool _announced = false;
};

CORVANE_REGISTER_CLASS(CounterManager);
