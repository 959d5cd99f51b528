/*
 * Flattens action and condition trees into one text of items and rebuilds them from it. The Write
 * calls append to the text, while the Read calls take from a separate item list, so SetText has to
 * come before reading. Nothing in the text names an item's type: each class must read its items in
 * exactly the order it wrote them. ReadAction and ReadCondition recurse through the Read of the
 * node they create.
 */
#include "script/ActionReader.h"

#include "foundation/core/RttiMacros.h"
#include "foundation/util/Guid.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "script/Action.h"
#include "script/Condition.h"
#include "script/ScriptStatement.h"

CORVANE_IMPLEMENT_CLASS(ActionReader, "ACRE", Core::RefCounted);

ActionReader::ActionReader() = default;

ActionReader::~ActionReader() = default;

void ActionReader::WriteItem(const Util::String& item) {
    _text.Append(item);
    // The separator is not escaped, so a value that contains ";" would be split into two items by
    // SetText.
    _text.Append(";");
}

void ActionReader::WriteString(const Util::String& value) {
    // The "*" keeps an empty string a non-empty item.
    WriteItem(value + "*");
}

void ActionReader::WriteInt(int32_t value) {
    Util::String item;
    item.Format("%d", value);
    WriteItem(item);
}

void ActionReader::WriteFloat(float value) {
    Util::String item;
    item.Format("%f", value);
    WriteItem(item);
}

void ActionReader::WriteBool(bool value) {
    WriteItem(value ? "true" : "false");
}

void ActionReader::WriteClassName(const Ptr<Actions::Action>& action) {
    WriteItem(action->GetClassName());
}

void ActionReader::WriteClassName(const Ptr<Conditions::Condition>& condition) {
    WriteItem(condition->GetClassName());
}

// An entity without a Guid attribute is written like no entity, since nothing could find it again
// on reading.
void ActionReader::WriteEntity(const Ptr<Game::Entity>& entity) {
    if (!entity.IsValid() || !entity->HasAttr(Attr::Guid)) {
        WriteString("none");
        return;
    }
    WriteString(entity->GetGuid(Attr::Guid).AsString());
}

void ActionReader::SetText(const Util::String& text) {
    _items = text.ExtractTokens(";");
    _position = 0;
}

const Util::String& ActionReader::PeekItem() const {
    // The function returns a reference, so the empty answer must be an object that outlives the
    // call.
    static const Util::String kNoItem;
    return _position >= 0 && _position < _items.Size() ? _items[_position] : kNoItem;
}

Util::String ActionReader::ReadToken() {
    Util::String item = PeekItem();
    // The position moves on even past the end, where PeekItem's range check keeps answering with
    // the empty item.
    _position++;
    return item;
}

Util::String ActionReader::ReadString() {
    Util::String item = ReadToken();
    if (!item.IsEmpty()) {
        // Takes off the "*" that WriteString added: "abc*" has length 4 and is cut at index 3,
        // leaving "abc". An item past the end is empty and has nothing to cut.
        item.TerminateAtIndex(item.Length() - 1);
    }
    return item;
}

int32_t ActionReader::ReadInt() {
    return ReadToken().AsInt();
}

float ActionReader::ReadFloat() {
    return ReadToken().AsFloat();
}

bool ActionReader::ReadBool() {
    return ReadToken().AsBool();
}

Ptr<Game::Entity> ActionReader::ReadEntity() {
    const Util::String text = ReadString();
    // The Guid goes through ReadString because WriteEntity wrote it with WriteString; ReadToken
    // would leave the "*" on it, and "none" would not match.
    if (text == "none" || !EntityManager::HasInstance()) {
        return nullptr;
    }
    return EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, Util::Guid::FromStringStatic(text)),
                                                      false);
}

Ptr<Actions::Action> ActionReader::ReadAction() {
    // The name is peeked at, not taken, because the node's own Read starts by consuming it.
    Ptr<Actions::Action> action = static_cast<Actions::Action*>(Script::ScriptStatement::CreateOfKind(
        PeekItem(), Actions::Action::RTTI, "ActionReader::ReadAction", "an action"));
    action->Read(Ptr<ActionReader>(this));
    return action;
}

Ptr<Conditions::Condition> ActionReader::ReadCondition() {
    Ptr<Conditions::Condition> condition = static_cast<Conditions::Condition*>(Script::ScriptStatement::CreateOfKind(
        PeekItem(), Conditions::Condition::RTTI, "ActionReader::ReadCondition", "a condition"));
    condition->Read(Ptr<ActionReader>(this));
    return condition;
}
