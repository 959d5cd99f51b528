#pragma once

#include "foundation/util/Guid.h"
#include "managers/TextsManagerBase.h"
#include "ui/Canvas.h"
#include "ui/Window.h"
#include "views/MessageManagerBase.h"
#include "views/TextWindow.h"

// Message windows for tests that need the message manager to show texts
// without a layout file. The calling thread must have an open UI manager
// (ui/UITestScope.h).
namespace TestSupport {

// The texts manager with its texts and window types put in by the test.
class MemoryTexts : public TextsManagerBase {
public:
    void Add(const Util::Guid& id, const char* text, const char* windowType) {
        if (_texts.Contains(id)) {
            _texts[id] = text;
            _windowTypes[id] = windowType;
            return;
        }
        _texts.Add(id, Util::String(text));
        _windowTypes.Add(id, Util::String(windowType));
    }
};

// A loaded-like window of that title: a 300 x 200 root canvas centred at
// (512, 384), open and hidden, as the manager keeps its windows.
inline Ptr<Window> MessageFrame(const char* title) {
    Ptr<Window> window = Window::Create();
    window->SetTitle(title);
    window->SetTextureName("ui/windows");
    Ptr<Canvas> canvas = Canvas::Create();
    canvas->SetWindow(window);
    canvas->SetPosition(Math::float2(512.0f, 384.0f));
    canvas->SetSize(Math::float2(300.0f, 200.0f));
    window->SetRootCanvas(canvas);
    canvas->Open();
    window->Open();
    window->Hide();
    return window;
}

// Files a window of the class under the title in the manager.
template <class WINDOW = TextWindow>
Ptr<WINDOW> AddMessageWindow(MessageManagerBase& manager, const char* title) {
    Ptr<WINDOW> window = WINDOW::Create();
    window->SetWindow(MessageFrame(title));
    manager.AddWindow(title, window);
    return window;
}

} // namespace TestSupport
