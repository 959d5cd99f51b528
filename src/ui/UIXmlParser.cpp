/*
 * Builds windows from an XML layout: each window gets one root canvas, and the elements below it
 * are created recursively by class name through the element factory. A single reader is shared by
 * the parse methods, so its current node is hidden state: each method must leave it where its
 * caller's sibling loop expects it.
 */
#include "ui/UIXmlParser.h"

#include "foundation/core/Debug.h"
#include "foundation/core/Rtti.h"
#include "io/IoServer.h"
#include "io/URI.h"
#include "io/XmlReader.h"
#include "ui/Canvas.h"
#include "ui/UIElementFactory.h"
#include "ui/Window.h"

CORVANE_IMPLEMENT_CLASS(UIXmlParser, "UIPA", Core::RefCounted);

UIXmlParser::UIXmlParser() = default;

UIXmlParser::~UIXmlParser() = default;

const Util::Array<Ptr<Window>>& UIXmlParser::Parse() {
    // The result is a reference to this member, so another Parse call replaces what an earlier
    // caller is still looking at.
    _windows.Clear();
    Ptr<IO::XmlReader> reader = IO::XmlReader::Create();
    const Util::String uri = Util::String("export:ui/") + _fileName;
    IO::IoServer* ioServer = IO::IoServer::Instance();
    CORVANE_ASSERT_MSG(ioServer != nullptr, "UIXmlParser::Parse(): no IO server on this thread");
    reader->SetStream(ioServer->CreateStream(IO::URI(uri)));
    if (!reader->Open()) {
        Core::Error("UIXmlParser::Parse(): cannot open the layout file '%s'!", uri.AsCharPtr());
    }
    if (reader->SetToFirstChild("Window")) {
        do {
            ParseWindow(reader);
        } while (reader->SetToNextChild());
    }
    reader->Close();
    return _windows;
}

void UIXmlParser::ParseWindow(const Ptr<IO::XmlReader>& reader) {
    Ptr<Window> window = Window::Create();
    const Util::String xAlign = reader->GetString("xAlign");
    const Util::String yAlign = reader->GetString("yAlign");
    // A negative result marks an unknown name and has to be caught before the cast to unsigned
    // below.
    const int xValue = Window::FindXAlign(xAlign);
    if (xValue < 0) {
        Core::Error("UIXmlParser::ParseWindow(): Wrong X alignment set! ('%s' in 'export:ui/%s')",
                    xAlign.AsCharPtr(), _fileName.AsCharPtr());
    }
    const int yValue = Window::FindYAlign(yAlign);
    if (yValue < 0) {
        Core::Error("UIXmlParser::ParseWindow(): Wrong Y alignment set! ('%s' in 'export:ui/%s')",
                    yAlign.AsCharPtr(), _fileName.AsCharPtr());
    }
    window->SetXAlign(static_cast<uint32_t>(xValue));
    window->SetYAlign(static_cast<uint32_t>(yValue));
    window->SetTitle(reader->GetString("title"));
    window->SetTextureName(reader->GetString("texture"));
    _windows.Append(window);

    // Read before the reader steps down to the canvas, when the window's attributes are no longer
    // at hand. A missing attribute means 0.
    const double fadeIn = reader->HasAttr("fadeIn") ? reader->GetFloat("fadeIn") : 0.0;
    const double fadeOut = reader->HasAttr("fadeOut") ? reader->GetFloat("fadeOut") : 0.0;
    if (!reader->SetToFirstChild()) {
        Core::Error("UIXmlParser::ParseWindow(): window '%s' in 'export:ui/%s' has no canvas node!",
                    window->GetTitle().AsCharPtr(), _fileName.AsCharPtr());
    }
    // The first child is taken as the canvas whatever its name, and further children of the window
    // are not read.
    ParseCanvas(reader, window);

    window->SetFadeInTime(fadeIn);
    // The root canvas exists only once ParseCanvas has run, so the fade times wait until here.
    window->GetRootCanvas()->SetFadeInTime(fadeIn);
    window->SetFadeOutTime(fadeOut);
    window->GetRootCanvas()->SetFadeOutTime(fadeOut);
    window->ApplyAlignment();
}

void UIXmlParser::ParseCanvas(const Ptr<IO::XmlReader>& reader, const Ptr<Window>& window) {
    Ptr<Canvas> canvas = Canvas::Create();
    canvas->ParseAttributes(reader);
    canvas->SetWindow(window);
    window->SetRootCanvas(canvas);
    canvas->Open();
    if (reader->SetToFirstChild()) {
        do {
            ParseElement(reader, canvas);
        } while (reader->SetToNextChild());
    }
    // Steps from the canvas back to the window node, from which Parse moves on to the next
    // sibling.
    reader->SetToParent();
}

void UIXmlParser::ParseElement(const Ptr<IO::XmlReader>& reader, const Ptr<Element>& parent) {
    const Util::String className = ElementClassFor(reader->GetCurrentNodeName());
    Core::Printf("\nCreate UI Element: %s\n", className.AsCharPtr());
    Ptr<Element> element = UIElementFactory::Instance()->Create(className);
    element->ParseAttributes(reader);
    // Attributes are parsed before the element joins its parent, and its own children are attached
    // after that.
    parent->AttachChild(element);
    if (reader->SetToFirstChild()) {
        do {
            ParseElement(reader, element);
        } while (reader->SetToNextChild());
    }
    // Called bottom up, and for childless elements too: with B and C inside A, the order is B, C,
    // A.
    element->OnChildrenParsed();
}

// Three node names map to differently named classes, such as Video to VideoElement; other names
// are used as the class name unchanged. Errors quote the node name as written in the layout.
Util::String UIXmlParser::ElementClassFor(const Util::String& nodeName) const {
    Util::String className = nodeName;
    if (className == "Animation") {
        className = "AnimatedLabel";
    } else if (className == "Video") {
        className = "VideoElement";
    } else if (className == "Particle") {
        className = "ParticleElement";
    }
    const Core::Rtti* rtti = UIElementFactory::Instance()->GetClassRtti(className);
    if (rtti == nullptr) {
        Core::Error("UIXmlParser::ParseElement(): unknown element '%s' in 'export:ui/%s'!", nodeName.AsCharPtr(),
                    _fileName.AsCharPtr());
    }
    // The factory may know classes that are not elements, and ParseElement stores the new object
    // as an Element, so the ancestry is checked before anything is created.
    if (!rtti->IsDerivedFrom(Element::RTTI)) {
        Core::Error("UIXmlParser::ParseElement(): '%s' in 'export:ui/%s' is no UI element!", nodeName.AsCharPtr(),
                    _fileName.AsCharPtr());
    }
    return className;
}
