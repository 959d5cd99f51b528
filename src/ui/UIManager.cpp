#include "ui/UIManager.h"

CORVANE_IMPLEMENT_CLASS(UIManager, "UISV", Core::RefCounted);

UIManager::UIManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

UIManager::~UIManager() {
    if (_isOpen) {
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

bool UIManager::Open() {
    _eventDispatcher = Messaging::Dispatcher::Create();
    _isOpen = true;
    return true;
}

void UIManager::Close() {
    _eventDispatcher = nullptr;
    _isOpen = false;
}

void UIManager::Update() {}

void UIManager::Render() {}
