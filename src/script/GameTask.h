#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Db {
class Reader;
class Writer;
} // namespace Db

namespace Script {

// One task of the player's task list, one row of "_Instance_Task". The tasks
// manager owns the tasks and moves their states. Main thread only.
class GameTask : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Script::GameTask);

public:
    enum State : int32_t {
        NotStarted = 1,
        Running = 2,
        Completed = 3,
    };

    GameTask();

    // "notstarted", "running" or "completed", exactly; any other text is fatal.
    static State StringToState(const Util::String& text);
    // States 1 to 3 only; any other state is fatal.
    static const char* StateToString(int32_t state);

    // Reads the row the reader stands on; a bad "State" text is fatal.
    void InitFromRow(const Ptr<Db::Reader>& reader);
    void SaveToRow(const Ptr<Db::Writer>& writer) const;

    int32_t GetState() const { return _state; }
    void SetState(int32_t state) { _state = state; }
    const Util::Guid& GetGuid() const { return _guid; }
    const Util::String& GetName() const { return _name; }
    const Util::Guid& GetTextGuid() const { return _textGuid; }
    const Util::Guid& GetEasyTextGuid() const { return _easyTextGuid; }
    const Util::Array<Util::Guid>& GetChildren() const { return _children; }
    bool IsLoaded() const { return _loaded; }

protected:
    ~GameTask() override;

private:
    Util::Array<Util::Guid> _children;
    Util::Guid _guid;
    Util::Guid _textGuid;
    Util::Guid _easyTextGuid;
    Util::String _name;
    bool _loaded = false;
    int32_t _state = NotStarted;
};

} // namespace Script

CORVANE_REGISTER_CLASS(Script::GameTask);
