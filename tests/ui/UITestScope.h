#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/core/Ptr.h"
#include "foundation/math/float2.h"
#include "UIGraphicsRecorder.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/UIElementFactory.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "ui/UISeams.h"
#include "ui/Window.h"

#include <cstdint>

namespace UITest {

// The mouse and the game clock as the test scripts them, frame by frame.
class ScriptedInput {
public:
    ScriptedInput() {
        UI::Seams().mouse = [this]() { return present ? &mouse : nullptr; };
        UI::Seams().frameTime = [this]() { return frameTime; };
    }
    ~ScriptedInput() {
        UI::Seams().mouse = nullptr;
        UI::Seams().frameTime = nullptr;
    }
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // One frame's mouse at the pixel point; each byte holds a bit per button
    // (1 left, 2 right, 4 middle).
    void Mouse(float x, float y, uint8_t down = 0, uint8_t held = 0, uint8_t up = 0) {
        mouse.pixelPosition = Math::float2(x, y);
        for (int button = 0; button < 3; ++button) {
            mouse.wentDown[button] = (down >> button) & 1;
            mouse.held[button] = (held >> button) & 1;
            mouse.wentUp[button] = (up >> button) & 1;
        }
    }

    UI::MouseReading mouse;
    bool present = true;
    double frameTime = 0.0;
};

// What the UI needs on the calling thread: an IO server whose "export:" is the
// given absolute folder, a recording graphics side, an open UI manager and the
// renderer proxy, a scripted mouse and clock. Closing the manager
// empties the element registry, so the scope fills it again when it ends.
class Scope {
public:
    explicit Scope(const std::string& exportFolder = CORVANE_TEST_DATA)
        : io(IO::IoServer::Create()), manager(UIManager::Create()), renderer(UIRenderer::Create()) {
        // Another test's manager may have closed and emptied the registry.
        UIElementFactory::RegisterElementClasses();
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("export", ("file:///" + exportFolder).c_str()));
        manager->Open();
    }
    ~Scope() {
        if (manager->IsOpen()) {
            manager->Close();
        }
        UIElementFactory::RegisterElementClasses();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    GraphicsRecorder graphics;
    ScriptedInput input;
    Ptr<IO::IoServer> io;
    Ptr<UIManager> manager;
    Ptr<UIRenderer> renderer;
};

// Pixel values that went through the normalised storage: equal within a
// thousandth of a pixel.
#define UITEST_EXPECT_PIXELS(actual, expected)                      \
    do {                                                            \
        const Math::float2 uitestActual = (actual);                 \
        const Math::float2 uitestExpected = (expected);             \
        EXPECT_NEAR(uitestActual.x(), uitestExpected.x(), 1e-3f);   \
        EXPECT_NEAR(uitestActual.y(), uitestExpected.y(), 1e-3f);   \
    } while (false)

// An element of the given pixel centre and size, attached to the parent.
template <class TYPE = Element>
Ptr<TYPE> Attach(const Ptr<Element>& parent, Math::float2 position, Math::float2 size) {
    Ptr<TYPE> element = TYPE::Create();
    element->SetPosition(position);
    element->SetSize(size);
    element->SetColor(Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    parent->AttachChild(element);
    return element;
}

// An open window whose root canvas sits at the screen's origin.
inline Ptr<Window> OpenWindow(const char* texture = "tex") {
    Ptr<Window> window = Window::Create();
    window->SetTextureName(texture);
    Ptr<Canvas> canvas = Canvas::Create();
    canvas->SetWindow(window);
    window->SetRootCanvas(canvas);
    canvas->Open();
    window->Open();
    return window;
}

} // namespace UITest

#include "io/MemoryStream.h"
#include "io/XmlReader.h"

namespace UITest {

// A reader standing on the root element of the XML text.
inline Ptr<IO::XmlReader> ReaderOn(const std::string& xml) {
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    stream->SetURI(IO::URI("file:///test/node.xml"));
    stream->SetAccessMode(IO::Stream::WriteAccess);
    stream->Open();
    stream->Write(xml.data(), static_cast<int32_t>(xml.size()));
    stream->Close();
    Ptr<IO::XmlReader> reader = IO::XmlReader::Create();
    reader->SetStream(stream);
    reader->Open();
    return reader;
}

} // namespace UITest

namespace UITest {

// A scope with one open window whose root canvas the test fills.
class WindowTest : public ::testing::Test {
protected:
    void TearDown() override { _window->Close(); }

    Scope _scope;
    Ptr<Window> _window = OpenWindow("tex");
    Ptr<Element> _root = _window->GetRootCanvas();
};

} // namespace UITest
