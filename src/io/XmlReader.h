#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "io/StreamReader.h"

class TiXmlElement;
class TiXmlNode;

namespace IO {

class XmlDocument;

// Reads an XML document from a stream and walks it with a cursor that always
// rests on an element: Open parses the whole stream and puts the cursor on
// the root element. Node paths are segments separated by "/": absolute from
// the document when they begin with "/", else relative to the cursor; "."
// stays, ".." goes up, a name goes to the first child element of that name.
//
// Absence is fatal: a document that does not load, a path SetToNode cannot
// follow and a missing attribute in a getter end the process with a message
// naming the file. Probe with HasNode, HasAttr, HasContent, the optional
// getters and the SetTo...Child moves.
class XmlReader : public StreamReader {
    CORVANE_DECLARE_CLASS(IO::XmlReader);

public:
    XmlReader() = default;

    bool Open() override;
    void Close() override;
    // For files a player's program writes (a damaged one must not stop the
    // game): a document that does not parse makes Open answer false with a
    // warning naming the file instead of ending the process.
    void SetParseFailureIsWarning(bool warn) { _parseFailureIsWarning = warn; }

    bool HasNode(const Util::String& path) const;
    void SetToNode(const Util::String& path);
    // To the first child element (of that name, unless the name is empty);
    // false and no move when there is none.
    bool SetToFirstChild(const Util::String& name = Util::String());
    // To the next sibling element (of that name, unless the name is empty);
    // when there is none, back to the parent element and false, so a loop
    // over the children ends where it began. The root element stays put.
    bool SetToNextChild(const Util::String& name = Util::String());
    // False, without a move, on the root element.
    bool SetToParent();

    Util::String GetCurrentNodeName() const;
    // An absolute path that SetToNode accepts.
    Util::String GetCurrentNodePath() const;
    // Counted from 1, with any line-end convention.
    int GetCurrentNodeLineNumber() const;

    bool HasAttr(const Util::String& name) const;
    // In document order.
    Util::Array<Util::String> GetAttrs() const;
    Util::String GetString(const Util::String& name) const;
    // "true"/"false" and the other words of Util::String::AsBool; others are fatal.
    bool GetBool(const Util::String& name) const;
    // 0 for text that is not a number.
    int GetInt(const Util::String& name) const;
    float GetFloat(const Util::String& name) const;
    Math::float2 GetFloat2(const Util::String& name) const;
    // Four numbers, or three with w = 0, split at commas, blanks and tabs.
    Math::float4 GetFloat4(const Util::String& name) const;
    Math::matrix44 GetMatrix44(const Util::String& name) const;

    Util::String GetOptString(const Util::String& name, const Util::String& defaultValue) const;
    bool GetOptBool(const Util::String& name, bool defaultValue) const;
    int GetOptInt(const Util::String& name, int defaultValue) const;
    float GetOptFloat(const Util::String& name, float defaultValue) const;
    Math::float2 GetOptFloat2(const Util::String& name, const Math::float2& defaultValue) const;
    Math::float4 GetOptFloat4(const Util::String& name, const Math::float4& defaultValue) const;
    Math::matrix44 GetOptMatrix44(const Util::String& name, const Math::matrix44& defaultValue) const;

    // The element's first child is text (CDATA included).
    bool HasContent() const;
    // That text; only after HasContent answered true.
    Util::String GetContent() const;

protected:
    // Closes the reader when it is still open.
    ~XmlReader() override;

private:
    // The element the path leads to, or null. A ".." above the root element is fatal.
    TiXmlElement* FindNode(const Util::String& path) const;
    // "\nFile: '<uri>'" and ", line N" when a line is given, for messages.
    Util::String FileForMessage(int line = 0) const;

    XmlDocument* _document = nullptr;
    TiXmlElement* _currentNode = nullptr;
    bool _parseFailureIsWarning = false;
};

} // namespace IO
