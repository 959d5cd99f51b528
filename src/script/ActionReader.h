#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Game {
class Entity;
}
namespace Actions {
class Action;
}
namespace Conditions {
class Condition;
}

// Carries the text form of action and condition trees both ways. Writing
// appends items, each ending with ";"; reading takes items one by one from the
// item list, which SetText fills from a written text. Reading past the last
// item gives an empty item. Main thread only.
class ActionReader : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(ActionReader);

public:
    ActionReader();

    void WriteString(const Util::String& value);
    void WriteInt(int32_t value);
    void WriteFloat(float value);
    void WriteBool(bool value);
    void WriteClassName(const Ptr<Actions::Action>& action);
    void WriteClassName(const Ptr<Conditions::Condition>& condition);
    // The entity's Guid attribute, or "none" without an entity.
    void WriteEntity(const Ptr<Game::Entity>& entity);

    Util::String ReadToken();
    Util::String ReadString();
    int32_t ReadInt();
    float ReadFloat();
    // A bool word; any other text is fatal.
    bool ReadBool();
    // Null for "none" and for a Guid that names no live entity.
    Ptr<Game::Entity> ReadEntity();
    // Creates the class the next item names (the item stays for the node's
    // own Read) and lets it read itself. A class that is not of the kind is fatal.
    Ptr<Actions::Action> ReadAction();
    Ptr<Conditions::Condition> ReadCondition();

    const Util::String& GetText() const { return _text; }
    // The items to read: the text's pieces between ";"; the position goes to 0.
    void SetText(const Util::String& text);
    const Util::Array<Util::String>& GetItems() const { return _items; }
    int GetPosition() const { return _position; }

protected:
    ~ActionReader() override;

private:
    void WriteItem(const Util::String& item);
    // The item at the position, or the empty string past the end.
    const Util::String& PeekItem() const;

    Util::Array<Util::String> _items;
    int32_t _position = 0;
    Util::String _text;
};

CORVANE_REGISTER_CLASS(ActionReader);
