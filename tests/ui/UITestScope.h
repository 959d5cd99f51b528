#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/core/Ptr.h"
#include "foundation/math/float2.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/UIElementFactory.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "ui/Window.h"

namespace UITest {

// What the UI needs on the calling thread: an IO server whose "export:" is the
// given absolute folder, an open UI manager and the renderer proxy. Closing the manager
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

    Ptr<IO::IoServer> io;
    Ptr<UIManager> manager;
    Ptr<UIRenderer> renderer;
};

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
