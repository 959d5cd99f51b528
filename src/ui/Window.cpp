/*
 * Keeps a window's open and hidden flags in step with its root canvas, its texture and the UI
 * manager, and passes updates, rendering and hit tests on to the canvas. Show opens the window
 * when needed and requests the texture, Hide hands it back, and Close drops the tree before
 * detaching. Alignment keywords map through small tables to the values 0 to 3, which
 * ApplyAlignment turns into screen anchors.
 */
#include "ui/Window.h"

#include "foundation/core/Debug.h"
#include "foundation/messaging/Dispatcher.h"
#include "ui/Canvas.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "ui/UISeams.h"

CORVANE_IMPLEMENT_CLASS(Window, "UIWN", Core::RefCounted);

namespace {

// Keywords by value, and the order in which a keyword is looked for.
const char* const windowXAlignNames[] = {"UnalignedX", "LeftSide", "CenterX", "RightSide"};
const char* const windowYAlignNames[] = {"UnalignedY", "UpSide", "CenterY", "DownSide"};
// The names in each table differ, so this order affects only the number of comparisons, not the
// result.
const uint32_t windowAlignSearchOrder[] = {2, 1, 3, 0};
// Indexed by alignment value: unaligned and centred share 0.5, left or up is 0, right or down is
// 1.
const float windowAlignAnchors[] = {0.5f, 0.0f, 0.5f, 1.0f};

// Taking the table as a reference to an array of four makes the compiler reject a table of another
// length.
int WindowFindAlign(const Util::String& keyword, const char* const (&names)[4]) {
    for (uint32_t value : windowAlignSearchOrder) {
        if (keyword == names[value]) {
            return static_cast<int>(value);
        }
    }
    return -1;
}

uint32_t WindowAlignFromString(const Util::String& keyword, const char* const (&names)[4], const char* failure) {
    const int value = WindowFindAlign(keyword, names);
    // Tested while still signed: as uint32_t, -1 would become 4294967295.
    if (value < 0) {
        Core::Error("%s", failure);
    }
    return static_cast<uint32_t>(value);
}

Util::String WindowAlignToString(uint32_t value, const char* const (&names)[4], const char* failure) {
    // The value is unsigned, so this one comparison guards both ends of the four-entry table.
    if (value > 3) {
        Core::Error("%s", failure);
    }
    return Util::String(names[value]);
}

float WindowAnchor(uint32_t value, const char* failure) {
    if (value > 3) {
        Core::Error("%s", failure);
    }
    return windowAlignAnchors[value];
}

// Ends the pass also when an update leaves by an exception.
struct FramePass {
    FramePass() { UI::BeginFramePass(); }
    ~FramePass() { UI::EndFramePass(); }
    // A copy would end the same pass a second time.
    FramePass(const FramePass&) = delete;
    FramePass& operator=(const FramePass&) = delete;
};

} // namespace

Window::Window() = default;

Window::~Window() = default;

void Window::SetRootCanvas(const Ptr<Canvas>& canvas) {
    _rootCanvas = canvas;
}

void Window::SetDispatcher(const Ptr<Messaging::Dispatcher>& dispatcher) {
    _dispatcher = dispatcher;
}

void Window::Open() {
    UIManager* manager = UIManager::Instance();
    CORVANE_ASSERT_MSG(manager != nullptr, "Window::Open(): no UI manager on this thread");
    manager->AttachWindow(this);
    _isOpen = true;
}

void Window::Close() {
    // The manager's list may hold the last reference to this window.
    const Ptr<Window> keep(this);
    // The flags drop before the tree closes, so code run by the canvas's Close already sees a
    // closed window.
    _isOpen = false;
    _hidden = false;
    if (_rootCanvas) {
        _rootCanvas->Close();
    }
    _rootCanvas = nullptr;
    if (UIManager* manager = UIManager::Instance()) {
        manager->DetachWindow(this);
    }
}

void Window::Show() {
    if (!_isOpen) {
        Open();
    }
    // Requested at every Show, even of a visible window, because every Hide hands the texture
    // back.
    LoadTexture();
    // A window that was not hidden leaves the canvas's own visibility untouched.
    if (_hidden) {
        if (_rootCanvas) {
            _rootCanvas->SetVisible(true);
        }
        _hidden = false;
    }
}

void Window::Hide() {
    if (_isOpen && !_hidden) {
        if (_rootCanvas) {
            _rootCanvas->SetVisible(false);
        }
        _hidden = true;
    }
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        if (_deferTextureUnload) {
            renderer->ReleaseTexture(_textureName);
        } else {
            renderer->UnloadTexture(_textureName);
        }
    }
}

void Window::Update() {
    // Hidden windows still update and submit their data; Render is what stops at _hidden.
    if (_isOpen && _rootCanvas) {
        FramePass pass;
        _rootCanvas->Update();
    }
}

void Window::Render() {
    if (_isOpen && !_hidden && _rootCanvas) {
        _rootCanvas->Render();
    }
}

void Window::SubmitRenderData() {
    if (_isOpen && _rootCanvas) {
        _rootCanvas->SubmitRenderData();
    }
}

bool Window::Inside(const Math::float2& point) const {
    return _isOpen && !_hidden && _rootCanvas && _rootCanvas->Inside(point);
}

void Window::CollectElementsAt(const Math::float2& point, Util::Array<Ptr<Element>>& result) const {
    // Unlike Inside, this looks at neither flag; without a canvas the result stays as the caller
    // passed it.
    if (_rootCanvas) {
        _rootCanvas->CollectElementsAt(point, result);
    }
}

Ptr<Element> Window::FindTopElementAt(const Math::float2& point) const {
    return _rootCanvas ? _rootCanvas->FindTopElementAt(point) : Ptr<Element>();
}

void Window::ApplyAlignment() {
    // Both values are checked before the canvas test, so an invalid one is fatal even for a window
    // without a tree.
    const float anchorX = WindowAnchor(_xAlign, "Invalid X windowalignment!");
    const float anchorY = WindowAnchor(_yAlign, "Invalid Y windowalignment!");
    if (!_rootCanvas) {
        return;
    }
    // The layout comes first and the offset then moves it: CenterX with DownSide gives (0.5, 1).
    _rootCanvas->LayoutChildren();
    _rootCanvas->Offset(Math::float2(anchorX, anchorY));
}

void Window::LoadTexture() {
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->LoadTexture(_textureName, true);
    }
}

void Window::PostEvent(const Ptr<UIEvent>& event) {
    // An event posted while no dispatcher is set is dropped, not queued.
    if (_dispatcher) {
        _dispatcher->HandleMessage(event);
    }
}

uint32_t Window::StringToXAlign(const Util::String& keyword) {
    return WindowAlignFromString(keyword, windowXAlignNames, "Wrong X alignment set!");
}

uint32_t Window::StringToYAlign(const Util::String& keyword) {
    return WindowAlignFromString(keyword, windowYAlignNames, "Wrong Y alignment set!");
}

// Non-fatal counterpart of StringToXAlign: "RightSide" gives 3, while "UpSide" gives -1 because it
// belongs to the Y table.
int Window::FindXAlign(const Util::String& keyword) {
    return WindowFindAlign(keyword, windowXAlignNames);
}

int Window::FindYAlign(const Util::String& keyword) {
    return WindowFindAlign(keyword, windowYAlignNames);
}

Util::String Window::XAlignToString(uint32_t value) {
    return WindowAlignToString(value, windowXAlignNames, "Wrong X alignment set!");
}

Util::String Window::YAlignToString(uint32_t value) {
    return WindowAlignToString(value, windowYAlignNames, "Wrong Y alignment set!");
}
