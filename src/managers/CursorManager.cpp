#include "managers/CursorManager.h"

#include "game/Entity.h"
#include "managers/GameMessages.h"
#include "ui/Element.h"
#include "ui/Window.h"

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
        _customCursorSet = setCursor->type != "default";
        _baseCursorName = setCursor->type;
        _offsetX = setCursor->offsetX;
        _offsetY = setCursor->offsetY;
        _visible = setCursor->visible;
        _numSetCursor++;
    }
}

void CursorManager::OnActivate() {
    Game::Manager::OnActivate();
}

void CursorManager::OnDeactivate() {
    Game::Manager::OnDeactivate();
}

void CursorManager::OnFrame() {
    Game::Manager::OnFrame();
}

void CursorManager::OnLoad() {
    Game::Manager::OnLoad();
}

void CursorManager::OnReset() {
    Game::Manager::OnReset();
}

void CursorManager::UpdateCursorForEntity(const Ptr<Game::Entity>& entity) {
}

void CursorManager::SetCursorByName(const Util::String& name) {
}

void CursorManager::RestorePreviousCursor() {
    walkLock = false;
}

Ptr<Element> CursorManager::GetAnimatedCursor(const Ptr<Element>& element) {
    return element;
}

void CursorManager::ShowCursor() {
    _visible = true;
}

void CursorManager::HideCursor() {
    _visible = false;
}

void CursorManager::ShowUICursor() {
}

Util::String CursorManager::GetCursorName() const {
    return _currentCursor.IsValid() ? _currentCursor->GetName() : Util::String();
}

Ptr<Element> CursorManager::FindAnimatedCursor(const Util::String& name) const {
    const int index = _animatedCursors.FindIndex(name);
    return index == -1 ? Ptr<Element>() : _animatedCursors.ValueAtIndex(index);
}
