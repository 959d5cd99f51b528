/*
 * Changes a counter within 0 to its maximum and tells the attached conditions about it. Changes
 * and frames both report through NotifyEqual and NotifyCounted, which build a message and pass it
 * to Notify.
 */
#include "script/Counter.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "db/Writer.h"
#include "game/GameAttributes.h"
#include "managers/GameMessages.h"
#include "script/Condition.h"

CORVANE_IMPLEMENT_CLASS(Counter, "COUN", Core::RefCounted);

Counter::Counter() = default;

Counter::~Counter() = default;

void Counter::InitFromRow(const Ptr<Db::Reader>& reader) {
    _guid = reader->GetGuid(Attr::Guid);
    _name = reader->GetString(Attr::Name);
    _value = reader->GetInt(Attr::Value);
    _maximum = reader->GetInt(Attr::Maximum);
    _loaded = true;
}

void Counter::SaveToRow(const Ptr<Db::Writer>& writer) const {
    // The name and maximum are left out: they are set by InitFromRow and no method here changes
    // them afterwards.
    writer->BeginRow();
    writer->SetGuid(Attr::Guid, _guid);
    writer->SetInt(Attr::Value, _value);
    writer->EndRow();
}

void Counter::AttachCondition(const Ptr<Conditions::Condition>& condition) {
    _conditions.Append(condition);
}

void Counter::DetachCondition(const Ptr<Conditions::Condition>& condition) {
    // Runs backwards so that an erase shifts just the entries already checked. With [A, B, B] and
    // B to remove, indexes 2 and 1 go and A stays.
    for (int i = _conditions.Size() - 1; i >= 0; --i) {
        if (_conditions[i] == condition) {
            _conditions.EraseIndex(i);
        }
    }
}

void Counter::StopListening(Ptr<Counter>& counter, const Ptr<Conditions::Condition>& condition) {
    if (counter.IsValid()) {
        // Counter and condition hold references to each other, so both ends are let go here.
        counter->DetachCondition(condition);
        counter = nullptr;
    }
}

void Counter::Increase() {
    // With a maximum of 3, going from 2 to 3 sends Equal and then Counted. A further call leaves 3
    // in place and sends both again.
    if (_value < _maximum) {
        _value++;
    }
    NotifyEqual();
    if (_value == _maximum) {
        NotifyCounted();
    }
}

void Counter::Decrease() {
    if (_value > 0) {
        _value--;
    }
    NotifyEqual();
}

void Counter::SetValue(int32_t value) {
    if (value > _maximum) {
        value = _maximum;
    }
    if (value < 0) {
        value = 0;
    }
    // With a maximum of 5, 9 is stored as 5 and -2 as 0. Reaching the maximum this way sends Equal
    // alone; Counted follows from the next OnFrame.
    _value = value;
    NotifyEqual();
}

void Counter::OnFrame() {
    if (_value == _maximum) {
        NotifyCounted();
    }
    NotifyEqual();
}

void Counter::NotifyEqual() {
    // With no listeners, no message is created, which matters as OnFrame comes here every frame.
    if (_conditions.IsEmpty()) {
        return;
    }
    Ptr<W2DGameFeature::Equal> message = W2DGameFeature::Equal::Create();
    message->value = _value;
    Notify(message.Cast<Messaging::Message>());
}

void Counter::NotifyCounted() {
    if (_conditions.IsEmpty()) {
        return;
    }
    Notify(Ptr<Messaging::Message>(W2DGameFeature::Counted::Create()));
}

void Counter::Notify(const Ptr<Messaging::Message>& message) {
    // A condition may detach itself while it hears the message.
    const Util::Array<Ptr<Conditions::Condition>> listeners = _conditions;
    for (const Ptr<Conditions::Condition>& condition : listeners) {
        condition->HandleMessage(message);
    }
}
