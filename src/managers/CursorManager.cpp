#include "managers/CursorManager.h"

#include "managers/GameMessages.h"

CORVANE_IMPLEMENT_CLASS(CursorManager, "CURM", Game::Manager);

CursorManager::CursorManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

CursorManager::~CursorManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void CursorManager::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::SetCursor::MessageId)) {
        const Ptr<W2DGameFeature::SetCursor> setCursor = message.Cast<W2DGameFeature::SetCursor>();
        _scriptCursor = setCursor->type != "default";
        _cursorName = setCursor->type;
        _offsetX = setCursor->offsetX;
        _offsetY = setCursor->offsetY;
        _visible = setCursor->visible;
        _numSetCursor++;
    }
    Game::Manager::HandleMessage(message);
}

void CursorManager::OnReset() {
    _cursorName = "default";
    _offsetX = 0;
    _offsetY = 0;
    _visible = true;
    _scriptCursor = false;
}
