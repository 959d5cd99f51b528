#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "script/Condition.h"

#include <cstdint>

namespace Db {
class Reader;
class Writer;
} // namespace Db
namespace Messaging {
class Message;
}

// A named integer with a maximum, one row of "_Instance_Counters". The counter
// manager owns the counters; conditions on a counter attach themselves and
// hear its value as W2DGameFeature::Equal and its completion as
// W2DGameFeature::Counted, each notification a new message. Main thread only.
class Counter : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Counter);

public:
    Counter();

    void InitFromRow(const Ptr<Db::Reader>& reader);
    void SaveToRow(const Ptr<Db::Writer>& writer) const;

    void AttachCondition(const Ptr<Conditions::Condition>& condition);
    // Removes every attachment of the condition; unknown conditions are ignored.
    void DetachCondition(const Ptr<Conditions::Condition>& condition);
    void ClearConditions() { _conditions.Clear(); }
    // A listening condition's deactivation: it stops listening and lets go of
    // the counter (null afterwards); nothing for a null counter.
    static void StopListening(Ptr<Counter>& counter, const Ptr<Conditions::Condition>& condition);
    int GetNumConditions() const { return _conditions.Size(); }

    void Increase();
    void Decrease();
    // Clamped to 0..maximum.
    void SetValue(int32_t value);
    // The per-frame report: Counted while complete, then Equal.
    void OnFrame();
    bool IsCounted() const { return _value >= _maximum; }

    const Util::String& GetName() const { return _name; }
    const Util::Guid& GetGuid() const { return _guid; }
    int32_t GetValue() const { return _value; }
    int32_t GetMaximum() const { return _maximum; }
    bool IsLoaded() const { return _loaded; }

protected:
    ~Counter() override;

private:
    void NotifyEqual();
    void NotifyCounted();
    void Notify(const Ptr<Messaging::Message>& message);

    Util::Array<Ptr<Conditions::Condition>> _conditions;
    Util::Guid _guid;
    Util::String _name;
    int32_t _value = 0;
    int32_t _maximum = 0;
    bool _loaded = false;
};

CORVANE_REGISTER_CLASS(Counter);
