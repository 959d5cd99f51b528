#include "views/MessageManagerBase.h"

#include "game/BaseGameFeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"
#include "managers/GameMessages.h"
#include "managers/TextsManagerBase.h"

CORVANE_IMPLEMENT_CLASS(MessageManagerBase, "MGMB", Game::Manager);

namespace {
const char* const kNotSet = "notset";
constexpr int kRecordFields = 5;

// The field as stored: the record separator would shift every later record.
Util::String StoredField(const Util::String& field) {
    Util::String stored;
    const char* text = field.AsCharPtr();
    for (int i = 0; i < field.Length(); i++) {
        if (text[i] != '|') {
            stored.AppendRange(text + i, 1);
        }
    }
    return stored.IsEmpty() ? Util::String(kNotSet) : stored;
}
} // namespace

MessageManagerBase::MessageManagerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

MessageManagerBase::~MessageManagerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

int32_t MessageManagerBase::ShowMessage(const Util::Guid& textId, float x, float y, const Util::String& tail,
                                        const Util::String& category) {
    if (_currentTextId.IsValid() && textId == _currentTextId) {
        return -1;
    }
    Util::String type("NotSet");
    if (textWindowType) {
        type = textWindowType(textId);
    } else if (TextsManagerBase::HasInstance()) {
        // Without a hook of its own, the text names its window in the texts file.
        type = TextsManagerBase::Instance()->GetWindowType(textId);
    }
    if (type == "NotSet" || _windowTypes.FindIndex(type) < 0) {
        return -1;
    }
    _x = x;
    _y = y;
    _tail = tail;
    _category = category;
    _currentType = type;
    _currentTextId = textId;
    _messageCounter++;
    _currentNumber = _messageCounter;
    return _currentNumber;
}

bool MessageManagerBase::CanShowMessage(int32_t number) const {
    return _currentNumber == -1 || _currentNumber > number;
}

void MessageManagerBase::CloseCurrentWindow() {
    if (!_currentTextId.IsValid()) {
        return;
    }
    _currentTextId = Util::Guid();
    _currentType = Util::String();
    _currentNumber++;
}

void MessageManagerBase::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::CloseTutor::MessageId) && _currentType == "Tutorial") {
        CloseCurrentWindow();
    }
    Game::Manager::HandleMessage(message);
}

void MessageManagerBase::AddWindowType(const Util::String& type) {
    if (_windowTypes.FindIndex(type) < 0) {
        _windowTypes.Append(type);
    }
}

bool MessageManagerBase::HandleMouse(const Math::float2& mouse, bool click) {
    return false;
}

int32_t MessageManagerBase::OpenMessageWindow(const Util::Guid& textId, float delaySec) {
    return -1;
}

void MessageManagerBase::OnDeactivate() {
    Game::Manager::OnDeactivate();
    _savedMessages.Clear();
}

void MessageManagerBase::OnReset() {
    _savedMessages.Clear();
}

Util::String MessageManagerBase::FormatShownMessages(
    const Util::Dictionary<Util::String, Util::Array<Util::String>>& records) {
    Util::String text;
    for (int i = 0; i < records.Size(); i++) {
        const Util::Array<Util::String>& record = records.ValueAtIndex(i);
        if (records.KeyAtIndex(i).IsEmpty() || record.Size() != kRecordFields - 1 ||
            !Util::Guid::FromStringStatic(record[0]).IsValid()) {
            continue;
        }
        text.Append(StoredField(records.KeyAtIndex(i)));
        text.Append("|");
        for (const Util::String& field : record) {
            text.Append(StoredField(field));
            text.Append("|");
        }
    }
    return text;
}

Util::Dictionary<Util::String, Util::Array<Util::String>> MessageManagerBase::ParseShownMessages(
    const Util::String& text) {
    Util::Dictionary<Util::String, Util::Array<Util::String>> records;
    const Util::Array<Util::String> tokens = text.Tokenize("|", ' ');
    for (int first = 0; first + kRecordFields <= tokens.Size(); first += kRecordFields) {
        const Util::String& level = tokens[first];
        if (level.IsEmpty() || level == kNotSet || !Util::Guid::FromStringStatic(tokens[first + 1]).IsValid()) {
            continue;
        }
        Util::Array<Util::String> record;
        for (int field = 1; field < kRecordFields; field++) {
            record.Append(tokens[first + field]);
        }
        if (records.Contains(level)) {
            records[level] = record;
        } else {
            records.Add(level, record);
        }
    }
    return records;
}

void MessageManagerBase::SaveShownMessages() {
    if (_currentTextId.IsValid()) {
        Util::String position;
        position.Format("%.6f,%.6f", _x, _y);
        Util::Array<Util::String> record;
        record.Append(_currentTextId.AsString());
        record.Append(position);
        record.Append(_tail);
        record.Append(_category);
        const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
        if (_savedMessages.Contains(level)) {
            _savedMessages[level] = record;
        } else {
            _savedMessages.Add(level, record);
        }
    }
    if (GlobalAttrsManager* globals = GlobalAttrsManager::Instance()) {
        globals->SetString(Attr::CurrentShowingMessageId, FormatShownMessages(_savedMessages));
    }
}

void MessageManagerBase::LoadShownMessages() {
    GlobalAttrsManager* globals = GlobalAttrsManager::Instance();
    if (globals != nullptr && globals->attributes.HasAttr(Attr::CurrentShowingMessageId)) {
        _savedMessages = ParseShownMessages(globals->attributes.GetAttr(Attr::CurrentShowingMessageId).GetString());
    }
}

void MessageManagerBase::OnSave() {
    SaveShownMessages();
    // Closed without its animation; the records stay until the next load
    // reads them back, so a second save keeps the other levels' messages.
    CloseCurrentWindow();
    _category = Util::String();
    Game::Manager::OnSave();
}

void MessageManagerBase::OnLoad() {
    _savedMessages.Clear();
    LoadShownMessages();
    CloseCurrentWindow();
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    const int index = _savedMessages.FindIndex(level);
    if (index != -1) {
        const Util::Array<Util::String> record = _savedMessages.ValueAtIndex(index);
        _savedMessages.EraseAtIndex(index);
        float x = 0.0f;
        float y = 0.0f;
        if (record[1] != kNotSet) {
            const Util::Array<Util::String> numbers = record[1].Tokenize(", \t", '"');
            if (numbers.Size() >= 2) {
                x = numbers[0].AsFloat();
                y = numbers[1].AsFloat();
            }
        }
        const Util::String category = record[3] == kNotSet ? Util::String() : record[3];
        ShowMessage(Util::Guid::FromStringStatic(record[0]), x, y, record[2], category);
    }
    Game::Manager::OnLoad();
}
