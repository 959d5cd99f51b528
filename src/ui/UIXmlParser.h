#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"

namespace IO {
class XmlReader;
}
class Element;
class Window;

// Turns one layout file under "export:ui/" into windows, each with its root
// canvas and element tree. Only element classes of the UI element registry
// (and the three short aliases) may name nodes; anything else, an unreadable
// file and a window without a canvas node end the program naming the file.
class UIXmlParser : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(UIXmlParser);

public:
    UIXmlParser();

    // Relative to "export:ui/", for example "mainmenu.xml"; set before each Parse.
    void SetFileName(const Util::String& fileName) { _fileName = fileName; }
    const Util::String& GetFileName() const { return _fileName; }

    // The windows of the file, in file order. The next Parse clears the
    // array: a caller that keeps the windows copies it.
    const Util::Array<Ptr<Window>>& Parse();
    const Util::Array<Ptr<Window>>& GetWindows() const { return _windows; }

private:
    ~UIXmlParser() override;

    void ParseWindow(const Ptr<IO::XmlReader>& reader);
    void ParseCanvas(const Ptr<IO::XmlReader>& reader, const Ptr<Window>& window);
    void ParseElement(const Ptr<IO::XmlReader>& reader, const Ptr<Element>& parent);
    // The registry's class name for a node name (the three aliases resolved);
    // fatal when that is no registered element class.
    Util::String ElementClassFor(const Util::String& nodeName) const;

    Util::String _fileName;
    Util::Array<Ptr<Window>> _windows;
};
