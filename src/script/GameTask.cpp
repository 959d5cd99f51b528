/*
 * Loads a task from a database row and writes its progress back. State texts and numbers are
 * converted by Trigger, so tasks and triggers share one set of progress words.
 */
#include "script/GameTask.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "db/Writer.h"
#include "foundation/core/Debug.h"
#include "game/GameAttributes.h"
#include "script/Trigger.h"

CORVANE_IMPLEMENT_NAMED_CLASS(Script::GameTask, "GameTask", "WTSK", Core::RefCounted);

namespace Script {

GameTask::GameTask() = default;

GameTask::~GameTask() = default;

GameTask::State GameTask::StringToState(const Util::String& text) {
    // The cast relies on the numbers of State matching the progress numbers that Trigger uses;
    // change them together.
    return static_cast<State>(Trigger::ProgressStateFromText(text, "Script::GameTask"));
}

const char* GameTask::StateToString(int32_t state) {
    return Trigger::ProgressStateText(state, "Script::GameTask");
}

void GameTask::InitFromRow(const Ptr<Db::Reader>& reader) {
    _guid = reader->GetGuid(Attr::Guid);
    _name = reader->GetString(Attr::Name);
    if (reader->HasAttr(Attr::Text) && !reader->GetString(Attr::Text).IsEmpty()) {
        _textGuid = Util::Guid::FromStringStatic(reader->GetString(Attr::Text));
    }
    if (reader->HasAttr(Attr::EasyText) && !reader->GetString(Attr::EasyText).IsEmpty()) {
        _easyTextGuid = Util::Guid::FromStringStatic(reader->GetString(Attr::EasyText));
    }
    // Cleared first because the loop appends: reading a second row into the same task would
    // otherwise keep the old children.
    _children.Clear();
    if (reader->HasAttr(Attr::Children)) {
        for (const Util::String& piece : reader->GetString(Attr::Children).Tokenize(";", ' ')) {
            _children.Append(Util::Guid::FromStringStatic(piece));
        }
    }
    // A missing or empty state column means not started, whatever the task held before.
    _state = NotStarted;
    if (reader->HasAttr(Attr::State) && !reader->GetString(Attr::State).IsEmpty()) {
        _state = StringToState(reader->GetString(Attr::State));
    }
    _loaded = true;
}

// Only the Guid and the state are written; name, texts and children are not saved here.
void GameTask::SaveToRow(const Ptr<Db::Writer>& writer) const {
    writer->BeginRow();
    writer->SetGuid(Attr::Guid, _guid);
    writer->SetString(Attr::State, StateToString(_state));
    writer->EndRow();
}

} // namespace Script
