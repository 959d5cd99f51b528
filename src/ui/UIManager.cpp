/*
 * Keeps the attached windows and turns each frame's mouse reading into calls on one element,
 * before the windows are updated and drawn. Open must come before LoadWindows, since it fills the
 * element registry and makes the parser. HandleInput picks a window by layer, then an element
 * inside it; a left press goes on to CarryStep, which takes or drops the carried element. The
 * hovered, carried, cursor and under-mouse elements each have their own slot. Callbacks may change
 * slots and lists while they run, so Close and ShowWindows walk copies.
 */
#include "ui/UIManager.h"

#include "foundation/core/Debug.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/SetCursorElement.h"
#include "graphics/UnLinkElementFromCursor.h"
#include "ui/Element.h"
#include "ui/Item.h"
#include "ui/ItemTaken.h"
#include "ui/UIElementFactory.h"
#include "ui/UIRenderer.h"
#include "ui/UISeams.h"
#include "ui/UIXmlParser.h"
#include "ui/Window.h"

CORVANE_IMPLEMENT_CLASS(UIManager, "UISV", Core::RefCounted);

UIManager::UIManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

UIManager::~UIManager() {
    if (_isOpen) {
        // Closes before the singleton is unregistered, so that code run by Close can still look
        // the manager up.
        Close();
    }
    CORVANE_DESTRUCT_SINGLETON;
}

bool UIManager::Open() {
    // The last Close destroyed the registry: a later program lifetime in the
    // same process would otherwise know no element class.
    UIElementFactory::RegisterElementClasses();
    _elementRegistry = UIElementFactory::Instance();
    _parser = UIXmlParser::Create();
    _eventDispatcher = Messaging::Dispatcher::Create();
    _isOpen = true;
    // A bare element fills the slot until the mouse is routed for the first time; it then gets
    // OnMouseLeave like any other previous element.
    _elementUnderMouse = Element::Create();
    return true;
}

void UIManager::Close() {
    if (_hoverElement) {
        // The local pointer keeps the element alive while the slot is emptied. OnHoverEnd
        // therefore runs with no hovered element set, and a nested SetHoverElement cannot end the
        // same hover twice.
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
    const Util::Array<Ptr<Window>> loading = _loadScreenWindows;
    for (const Ptr<Window>& window : loading) {
        if (window->IsOpen()) {
            window->Close();
        }
    }
    _loadScreenWindows.Clear();
    _cursor = nullptr;
    UIElementFactory::Destroy();
    // This is a raw pointer, so it is cleared once Destroy has deleted the registry.
    _elementRegistry = nullptr;
    _eventDispatcher = nullptr;
    _isOpen = false;
}

Util::Array<Ptr<Window>> UIManager::LoadWindows(const Util::String& fileName, bool open) {
    _parser->SetFileName(fileName);
    const Util::Array<Ptr<Window>> windows = _parser->Parse();
    // Textures are requested before any window opens. Without a renderer the windows are still
    // parsed and opened.
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        for (const Ptr<Window>& window : windows) {
            if (!window->GetTextureName().IsEmpty()) {
                renderer->LoadTexture(window->GetTextureName(), false);
            }
        }
    }
    if (open) {
        for (const Ptr<Window>& window : windows) {
            window->Open();
        }
    }
    return windows;
}

void UIManager::Update() {
    HandleInput();
    // A window closed by its update leaves the list at once; the count is read anew.
    for (int i = 0; i < _windows.Size(); ++i) {
        // A counted copy, not a reference into the list: it keeps the window alive until its
        // Update returns, even if that call detaches it.
        const Ptr<Window> window = _windows[i];
        if (window) {
            window->Update();
        }
    }
    // Runs from the back, so erasing an entry moves only those already checked.
    for (int i = _windows.Size() - 1; i >= 0; --i) {
        if (!_windows[i]) {
            _windows.EraseIndex(i);
        }
    }
}

void UIManager::HandleInput() {
    const UI::MouseReading* mouse = UI::Mouse();
    if (!_inputEnabled || mouse == nullptr) {
        return;
    }
    // Pixels become fractions of the screen: on 1024 x 768, (512, 384) gives (0.5, 0.5). While
    // input is off or there is no reading, the last position stays.
    _mousePosition = Math::float2(mouse->pixelPosition.x() / Element::kScreenWidth,
                                  mouse->pixelPosition.y() / Element::kScreenHeight);
    const Ptr<Window> window = FindWindowAtMouse();
    if (!window || window->IsInputBlocked()) {
        return;
    }
    const Ptr<Element> target = window->FindTopElementAt(_mousePosition);
    // Also after a frame with no element under the mouse, so that the next
    // element taken here gets its leave in turn.
    if (target != _elementUnderMouse) {
        const Ptr<Element> previous = _elementUnderMouse;
        // Set before the leave call, so that code run by OnMouseLeave already finds the new target
        // in the slot.
        _elementUnderMouse = target;
        if (previous) {
            previous->OnMouseLeave();
        }
    }
    if (!target) {
        return;
    }
    // These calls are repeated on each frame that gets here with a target, not only on the frame
    // the mouse arrives.
    target->SetMouseOver(true);
    target->OnMouseEnter(_mousePosition);
    target->OnMouseOver();
    if (mouse->wentDown[0]) {
        target->OnButton0Down(_mousePosition);
        // Runs after the element's own handler, which therefore still sees what was carried before
        // the click.
        CarryStep(target);
    }
    if (mouse->wentDown[1]) {
        target->OnButton1Down(_mousePosition);
    }
    if (mouse->wentDown[2]) {
        target->OnButton2Down(_mousePosition);
    }
    if (mouse->held[0]) {
        target->OnButton0Pressed(_mousePosition);
    }
    if (mouse->held[1]) {
        target->OnButton1Pressed(_mousePosition);
    }
    if (mouse->held[2]) {
        target->OnButton2Pressed(_mousePosition);
    }
    // Releases come after presses, so a button that went down and up within one reading gives the
    // target its down call first.
    if (mouse->wentUp[0]) {
        target->OnButton0Up(_mousePosition);
    }
    if (mouse->wentUp[1]) {
        target->OnButton1Up(_mousePosition);
    }
    if (mouse->wentUp[2]) {
        target->OnButton2Up(_mousePosition);
    }
}

void UIManager::CarryStep(const Ptr<Element>& target) {
    if (!target->IsPickable()) {
        // A left click on anything else drops what is carried.
        ReleaseCursorElement();
        return;
    }
    if (target == _cursorElement) {
        // Kept for safety: a carried element is not pickable while it is carried.
        ReleaseCursorElement();
        return;
    }
    // What was carried goes back first: there is a single slot for the carried element and a
    // single saved size. The notification below goes out while nothing is carried.
    ReleaseCursorElement();
    if (_eventDispatcher) {
        _eventDispatcher->HandleMessage(CoreUI::ItemTaken::Create());
    }
    SetCursorElement(target->GetSelf());
}

void UIManager::Render() {
    for (int i = 0; i < _windows.Size(); ++i) {
        if (_windows[i]) {
            _windows[i]->Render();
        }
    }
    if (_cursor && _cursor->IsVisible()) {
        _cursor->Render();
    }
}

void UIManager::SetCursor(const Ptr<Element>& element, float offsetX, float offsetY) {
    if (!element) {
        _cursor = nullptr;
        return;
    }
    // The name decides. An element named like the current cursor is not linked again and its
    // offset is ignored, but its id is still sent and it takes the slot.
    if (!_cursor || _cursor->GetName() != element->GetName()) {
        element->LinkToCursor(Math::float2(offsetX, offsetY));
    }
    if (Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance()) {
        Ptr<Graphics::SetCursorElement> message = Graphics::SetCursorElement::Create();
        message->SetElementId(element->GetElementId());
        graphics->Send(message);
    }
    _cursor = element;
}

Ptr<Window> UIManager::FindWindowAtMouse() const {
    return FindWindowAt(_mousePosition);
}

Ptr<Window> UIManager::FindWindowAt(const Math::float2& point) const {
    // The window drawn on top takes the point, and that is the highest layer:
    // views raise their windows' layers after opening them, so an options
    // screen opened early stands over a message window opened later. Of equal
    // layers the later window is drawn over the earlier one.
    Ptr<Window> top;
    for (int i = _windows.Size() - 1; i >= 0; --i) {
        const Ptr<Window>& window = _windows[i];
        // Walking from the back with a strict comparison lets the later of two equal layers win:
        // with layers 1000100, 1000200 and 1000200, index 2 is taken and index 1 does not replace
        // it. Inside is asked only of a window that would become the top one.
        if (window && (!top || window->GetLayer() > top->GetLayer()) && window->Inside(point)) {
            top = window;
        }
    }
    return top;
}

void UIManager::AttachWindow(const Ptr<Window>& window) {
    if (_windows.FindIndex(window) != -1) {
        Core::Warning("Window already attached!\n");
        return;
    }
    _windows.Append(window);
    // The count already includes the new window, so the first gets 1000100 and the second 1000200.
    // If the first is then detached, the next one attached also gets 1000200; FindWindowAt settles
    // such ties in favour of the later window.
    window->SetLayer(kWindowLayerBase + kWindowLayerStep * _windows.Size());
}

void UIManager::DetachWindow(const Ptr<Window>& window) {
    const int index = _windows.FindIndex(window);
    if (index != -1) {
        _windows.EraseIndex(index);
    }
}

void UIManager::InsertWindow(int index, const Ptr<Window>& window) {
    // Views pass counts they computed; keep the index inside the list.
    index = index < 0 ? 0 : (index > _windows.Size() ? _windows.Size() : index);
    _windows.Insert(index, window);
}

void UIManager::AttachLoadScreenWindow(const Ptr<Window>& window) {
    window->SetLayer(kOverlayWindowLayer);
    _loadScreenWindows.Append(window);
}

void UIManager::ShowWindows(const Util::Array<Ptr<Window>>& windows, bool show) {
    // Showing opens a closed window, which attaches it: walk a copy.
    const Util::Array<Ptr<Window>> copy = windows;
    for (const Ptr<Window>& window : copy) {
        if (show) {
            window->Show();
        } else {
            window->Hide();
        }
    }
}

void UIManager::ShowLoadScreen() {
    Core::Printf("UIManager::ShowLoadScreen() called\n");
    ShowWindows(_loadScreenWindows, true);
    // Drawn and flushed here without waiting for the next OnFrame. Render walks the attached list,
    // so a loading window is drawn because it is attached, not because it is registered.
    Render();
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->Flush();
    }
}

void UIManager::HideLoadScreen() {
    ShowWindows(_loadScreenWindows, false);
}

void UIManager::AttachPauseWindow(const Ptr<Window>& window) {
    window->SetLayer(kOverlayWindowLayer);
    _pauseWindows.Append(window);
}

void UIManager::ShowPauseWindows() {
    ShowWindows(_pauseWindows, true);
    Render();
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->Flush();
        // Comes after the flush, so that the pause windows have been sent before the renderer
        // pauses.
        renderer->SetPause(true);
    }
}

void UIManager::HidePauseWindows() {
    ShowWindows(_pauseWindows, false);
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->SetPause(false);
    }
}

void UIManager::SetCursorElement(const Ptr<Element>& element) {
    // Letting go with null only tells the graphics side and empties the slot. Restoring the size
    // and sending an item home is the work of ReleaseCursorElement.
    if (!element && _cursorElement) {
        if (Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance()) {
            Ptr<Graphics::UnLinkElementFromCursor> message = Graphics::UnLinkElementFromCursor::Create();
            message->SetElementId(_cursorElement->GetElementId());
            graphics->Send(message);
        }
    }
    _cursorElement = element;
    if (!element) {
        return;
    }
    // Kept for ReleaseCursorElement. There is one saved size, so an element still being carried
    // has to be released before another is taken.
    _savedCursorElementSize = element->GetSize();
    float width = _savedCursorElementSize.x();
    float height = _savedCursorElementSize.y();
    const float ratio = width / height;
    // Shrinks to the box with the proportions kept, and never enlarges. 100 x 40 has ratio 2.5 and
    // becomes 50 x 20; 80 x 160 has ratio 0.5, becomes 50 x 100 here and 25 x 50 in the next step.
    if (width > kCarriedSize) {
        width = kCarriedSize;
        height = kCarriedSize / ratio;
    }
    if (height > kCarriedSize) {
        height = kCarriedSize;
        width = kCarriedSize * ratio;
    }
    element->SetSize(Math::float2(width, height));
    // A left press that lands on the carried element itself thus takes CarryStep's first branch
    // and drops it.
    element->SetPickable(false);
    // LinkToCursor takes half the size off again: the link offset is (-58, -63).
    element->LinkToCursor(Math::float2(width / 2.0f + kCarryOffsetX, height / 2.0f + kCarryOffsetY));
}

void UIManager::ReleaseCursorElement() {
    if (!_cursorElement) {
        return;
    }
    const Ptr<Element> carried = _cursorElement;
    carried->UnlinkFromCursor();
    carried->SetLayer(-1);
    carried->SetRenderDirty();
    carried->SetSize(_savedCursorElementSize);
    // Only items go home; another class that a view made pickable stays where it is.
    if (carried->IsA(Item::RTTI)) {
        static_cast<Item*>(carried.Get())->ReturnHome();
    }
    // Cleared last, so the slot still names the item while ReturnHome runs.
    _cursorElement = nullptr;
}

void UIManager::SetHoverElement(const Ptr<Element>& element, bool set) {
    if (_hoverElement) {
        const Ptr<Element> previous = _hoverElement;
        _hoverElement = nullptr;
        previous->OnHoverEnd();
    }
    // With set, the element must not be null. Passing the element that is already hovered ends its
    // hover and begins it anew.
    if (set) {
        _hoverElement = element;
        element->OnHoverBegin();
    }
}

int UIManager::NewElementId() {
    // After 0, 1 and 2 were given out, freeing 0 and then 1 makes the next ids 1, 0 and 3. Fresh
    // ids end at 1999999, below the fixed ones.
    if (!_freeElementIds.IsEmpty()) {
        const int id = _freeElementIds.Back();
        _freeElementIds.EraseIndex(_freeElementIds.Size() - 1);
        return id;
    }
    CORVANE_ASSERT_MSG(_nextElementId < kFirstFixedElementId, "UIManager::NewElementId(): out of element ids");
    return _nextElementId++;
}

void UIManager::FreeElementId(int id) {
    // Nothing checks for duplicates: an id given back twice would go to two elements, so each must
    // be freed once per use.
    _freeElementIds.Append(id);
}
