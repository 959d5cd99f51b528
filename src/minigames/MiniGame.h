#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Messaging {
class Message;
}

// One mini-game of the world: its name, type code, level and state. The
// mini-games manager owns them; the game types derive from this class, which
// by itself only holds its state (games of type "default").
class MiniGame : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(MiniGame);

public:
    enum State : int32_t {
        NotStarted = 0,
        Running = 1,
        Completed = 2,
    };
    static constexpr int32_t kTypeNotSet = 6;

    MiniGame();

    virtual void OnLoaded() {}
    virtual void Start() { _state = Running; }
    virtual void Complete() { _state = Completed; }
    virtual void Save() {}
    virtual void Stop() {}
    virtual void OnFrame() {}
    virtual void HandleMessage(const Ptr<Messaging::Message>& message) {}
    virtual bool IsOfLevel(const Util::String& level) const { return _level == level; }
    // While true, a hot spot that forwarded a drop to this game does nothing more.
    virtual bool IsHotSpotDropBlocked() const { return false; }
    // While true, a hidden object whose drag ends stays where it was dropped.
    virtual bool IsItemReturnBlocked() const { return false; }

    int32_t GetState() const { return _state; }
    void SetState(int32_t state) { _state = state; }
    const Util::String& GetName() const { return _name; }
    void SetName(const Util::String& name) { _name = name; }
    int32_t GetType() const { return _type; }
    void SetType(int32_t type) { _type = type; }
    const Util::Guid& GetGuid() const { return _guid; }
    void SetGuid(const Util::Guid& guid) { _guid = guid; }
    const Util::String& GetLevel() const { return _level; }
    void SetLevel(const Util::String& level) { _level = level; }

protected:
    ~MiniGame() override;

    int32_t _type = kTypeNotSet;
    Util::Guid _guid;
    Util::String _name;
    Util::String _level;
    int32_t _state = NotStarted;
};

CORVANE_REGISTER_CLASS(MiniGame);
