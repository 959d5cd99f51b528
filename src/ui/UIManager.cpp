#include "ui/UIManager.h"

#include "foundation/core/Debug.h"
#include "ui/Element.h"
#include "ui/UIElementFactory.h"
#include "ui/UIXmlParser.h"
#include "ui/Window.h"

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
    _elementRegistry = UIElementFactory::Instance();
    _parser = UIXmlParser::Create();
    _eventDispatcher = Messaging::Dispatcher::Create();
    _isOpen = true;
    _elementUnderMouse = Element::Create();
    return true;
}

void UIManager::Close() {
    if (_hoverElement) {
        const Ptr<Element> hovered = _hoverElement;
        _hoverElement = nullptr;
        hovered->OnHoverEnd();
    }
    // A window's Close detaches it: walk a copy so each open one closes once.
    const Util::Array<Ptr<Window>> attached = _windows;
    for (const Ptr<Window>& window : attached) {
        if (window->IsOpen()) {
            window->Close();
        }
    }
    _windows.Clear();
    UIElementFactory::Destroy();
    _elementRegistry = nullptr;
    _eventDispatcher = nullptr;
    _isOpen = false;
}

void UIManager::Update() {}

void UIManager::Render() {}

void UIManager::AttachWindow(const Ptr<Window>& window) {
    if (_windows.FindIndex(window) != -1) {
        Core::Warning("Window already attached!\n");
        return;
    }
    _windows.Append(window);
    window->SetLayer(kWindowLayerBase + kWindowLayerStep * _windows.Size());
}

void UIManager::DetachWindow(const Ptr<Window>& window) {
    const int index = _windows.FindIndex(window);
    if (index != -1) {
        _windows.EraseIndex(index);
    }
}

void UIManager::SetHoverElement(const Ptr<Element>& element, bool set) {
    if (_hoverElement) {
        const Ptr<Element> previous = _hoverElement;
        _hoverElement = nullptr;
        previous->OnHoverEnd();
    }
    if (set) {
        _hoverElement = element;
        element->OnHoverBegin();
    }
}

int UIManager::NewElementId() {
    if (!_freeElementIds.IsEmpty()) {
        const int id = _freeElementIds.Back();
        _freeElementIds.EraseIndex(_freeElementIds.Size() - 1);
        return id;
    }
    return _nextElementId++;
}

void UIManager::FreeElementId(int id) {
    _freeElementIds.Append(id);
}
