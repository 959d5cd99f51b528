#include "views/MessageManagerBase.h"

#include "managers/GameMessages.h"
#include "managers/TextsManagerBase.h"

CORVANE_IMPLEMENT_CLASS(MessageManagerBase, "MGMB", Game::Manager);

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
