/*
 * Parses a whole stream into an XmlDocument and answers questions about the element a cursor rests
 * on. Open has to succeed before the cursor is moved or read, because _currentNode is a plain
 * pointer into the tree that _document owns and Close deletes. Path lookups go through FindNode,
 * while the step moves follow the tree's own links. The typed getters fetch their text through
 * GetString and convert it, and the optional ones ask HasAttr first.
 */
#include "io/XmlReader.h"

#include "foundation/core/Debug.h"
#include "io/XmlDocument.h"
#include "io/ZipFileStream.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::XmlReader, "XMLR", IO::StreamReader);

// The document has to be freed here: once the base destructor runs, a virtual Close no longer
// reaches this class.
XmlReader::~XmlReader() {
    if (IsOpen()) {
        XmlReader::Close();
    }
}

// Without a stream or URI the text shrinks to the line alone, and to nothing when line is 0 too.
// It brings its own leading line break, so callers append it directly to their sentence.
Util::String XmlReader::FileForMessage(int line) const {
    Util::String text;
    if (_stream.IsValid() && !_stream->GetURI().IsEmpty()) {
        text = "\nFile: '";
        text += ZipFileStream::AsRedactedString(_stream->GetURI());
        text += "'";
        if (line > 0) {
            text += ", line ";
            text.AppendInt(line);
        }
    } else if (line > 0) {
        text = "\nLine ";
        text.AppendInt(line);
    }
    return text;
}

bool XmlReader::Open() {
    // Reopening requires a Close in between, which sets _document back to null; the old tree would
    // leak otherwise.
    CORVANE_ASSERT(_document == nullptr);
    if (!StreamReader::Open()) {
        return false;
    }
    _document = new XmlDocument();
    bool loaded = _document->LoadFromStream(_stream, TIXML_ENCODING_UNKNOWN);
    // A text with a declaration and comments but no element can reach this point. Treating it as a
    // failed load keeps the rule that the cursor is set whenever Open returns true.
    if (loaded && _document->RootElement() == nullptr) {
        // Parsed, but nothing for the cursor to rest on.
        _document->ClearError();
        // TinyXML keeps the first error it is given, so this one only takes hold on a cleared
        // document.
        _document->SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        loaded = false;
    }
    if (loaded) {
        _currentNode = _document->RootElement();
        return true;
    }
    // Fetched now because the error lives in the document that is deleted next.
    const Util::String errorText = _document->GetErrorText();
    delete _document;
    _document = nullptr;
    const Util::String uri =
        _stream->GetURI().IsEmpty() ? Util::String() : ZipFileStream::AsRedactedString(_stream->GetURI());
    if (_parseFailureIsWarning) {
        Core::Warning("XmlReader::Open(): failed to open stream as XML '%s'\nTinyXML error: %s!\n", uri.AsCharPtr(),
                      errorText.AsCharPtr());
        // Closing the base is enough: the document is already gone and this Open never set the
        // cursor.
        StreamReader::Close();
        return false;
    }
    // From here the failure is fatal. Core::Error ends the process, so no return value follows.
    if (!uri.IsEmpty()) {
        Core::Error("XmlReader::Open(): failed to open stream as XML '%s'\nTinyXML error: %s!", uri.AsCharPtr(),
                    errorText.AsCharPtr());
    }
    Core::Error("XmlReader::Open(): failed to open stream as XML!\nTinyXML error: %s", errorText.AsCharPtr());
}

void XmlReader::Close() {
    delete _document;
    _document = nullptr;
    _currentNode = nullptr;
    StreamReader::Close();
}

// Walks the segments from the start node without moving the cursor. With the cursor on /a/b,
// "../c" steps up to a and then to its first child c. A path that stays on the document, such as
// "/.", gives null, since a document is not an element.
TiXmlElement* XmlReader::FindNode(const Util::String& path) const {
    CORVANE_ASSERT(_document != nullptr);
    const Util::Array<Util::String> segments = path.ExtractTokens("/");
    TiXmlNode* node = (!path.IsEmpty() && path[0] == '/') ? static_cast<TiXmlNode*>(_document) : _currentNode;
    for (const Util::String& segment : segments) {
        if (segment == ".") {
            continue;
        }
        if (segment == "..") {
            // The root element's parent is the document, so ".." from the root stops here, as does
            // ".." at the start of an absolute path, where the parent is null.
            TiXmlNode* parent = node->Parent();
            if (parent == nullptr || parent == _document) {
                Core::Error("XmlStream::FindNode(%s): path points above root node!%s", path.AsCharPtr(),
                            FileForMessage().AsCharPtr());
            }
            node = parent;
            continue;
        }
        // Takes the first match and never backtracks: "a/b" is not found when the first a lacks a
        // b, even if a later a has one.
        node = node->FirstChildElement(segment.AsCharPtr());
        if (node == nullptr) {
            return nullptr;
        }
    }
    return node->ToElement();
}

// A missing name gives false, but a ".." that climbs above the root is still fatal here.
bool XmlReader::HasNode(const Util::String& path) const {
    return FindNode(path) != nullptr;
}

void XmlReader::SetToNode(const Util::String& path) {
    TiXmlElement* element = FindNode(path);
    if (element == nullptr) {
        Core::Error("XmlReader::SetToNode(%s): node to found!%s", path.AsCharPtr(), FileForMessage().AsCharPtr());
    }
    _currentNode = element;
}

bool XmlReader::SetToFirstChild(const Util::String& name) {
    CORVANE_ASSERT(_currentNode != nullptr);
    TiXmlElement* child =
        name.IsEmpty() ? _currentNode->FirstChildElement() : _currentNode->FirstChildElement(name.AsCharPtr());
    if (child == nullptr) {
        return false;
    }
    _currentNode = child;
    return true;
}

// Fits a do-while loop entered after SetToFirstChild with the same name. The body must leave the
// cursor on the child it was given, and no SetToParent belongs after the loop, since the failing
// call has already moved up.
bool XmlReader::SetToNextChild(const Util::String& name) {
    CORVANE_ASSERT(_currentNode != nullptr);
    TiXmlElement* sibling =
        name.IsEmpty() ? _currentNode->NextSiblingElement() : _currentNode->NextSiblingElement(name.AsCharPtr());
    if (sibling != nullptr) {
        _currentNode = sibling;
        return true;
    }
    SetToParent();
    return false;
}

bool XmlReader::SetToParent() {
    CORVANE_ASSERT(_currentNode != nullptr);
    TiXmlNode* parent = _currentNode->Parent();
    // The root's parent is the document, whose ToElement is null, so the cursor can't leave the
    // elements.
    if (parent == nullptr || parent->ToElement() == nullptr) {
        return false;
    }
    _currentNode = parent->ToElement();
    return true;
}

Util::String XmlReader::GetCurrentNodeName() const {
    CORVANE_ASSERT(_currentNode != nullptr);
    return Util::String(_currentNode->Value());
}

// Collects elements from the cursor up to the root, then joins them in reverse: for b inside a the
// chain is b, a and the path "/a/b". Names carry no index, so for a second b the same path leads
// SetToNode to the first.
Util::String XmlReader::GetCurrentNodePath() const {
    CORVANE_ASSERT(_currentNode != nullptr);
    Util::Array<const TiXmlElement*> chain;
    for (const TiXmlNode* node = _currentNode; node != nullptr && node->ToElement() != nullptr; node = node->Parent()) {
        chain.Append(node->ToElement());
    }
    Util::String path;
    for (int i = chain.Size() - 1; i >= 0; i--) {
        path += "/";
        path += chain[i]->Value();
    }
    return path;
}

int XmlReader::GetCurrentNodeLineNumber() const {
    CORVANE_ASSERT(_currentNode != nullptr);
    return _currentNode->Row();
}

bool XmlReader::HasAttr(const Util::String& name) const {
    CORVANE_ASSERT(_currentNode != nullptr);
    return _currentNode->Attribute(name.AsCharPtr()) != nullptr;
}

Util::Array<Util::String> XmlReader::GetAttrs() const {
    CORVANE_ASSERT(_currentNode != nullptr);
    Util::Array<Util::String> names;
    for (const TiXmlAttribute* attribute = _currentNode->FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        names.Append(Util::String(attribute->Name()));
    }
    return names;
}

Util::String XmlReader::GetString(const Util::String& name) const {
    CORVANE_ASSERT(_currentNode != nullptr);
    const char* value = _currentNode->Attribute(name.AsCharPtr());
    if (value == nullptr) {
        Core::Error("XmlReader: attribute '%s' doesn't exist on node '%s'!%s", name.AsCharPtr(),
                    _currentNode->Value(), FileForMessage(_currentNode->Row()).AsCharPtr());
    }
    return Util::String(value);
}

bool XmlReader::GetBool(const Util::String& name) const {
    return GetString(name).AsBool();
}

int XmlReader::GetInt(const Util::String& name) const {
    return GetString(name).AsInt();
}

float XmlReader::GetFloat(const Util::String& name) const {
    return GetString(name).AsFloat();
}

Math::float2 XmlReader::GetFloat2(const Util::String& name) const {
    return GetString(name).AsFloat2();
}

Math::float4 XmlReader::GetFloat4(const Util::String& name) const {
    const Util::String text = GetString(name);
    const Util::Array<Util::String> tokens = text.ExtractTokens(", \t");
    // "1,2,3" becomes (1, 2, 3, 0); any other count is left to AsFloat4 on the unsplit text.
    if (tokens.Size() == 3) {
        return Math::float4(tokens[0].AsFloat(), tokens[1].AsFloat(), tokens[2].AsFloat(), 0.0f);
    }
    return text.AsFloat4();
}

Math::matrix44 XmlReader::GetMatrix44(const Util::String& name) const {
    return GetString(name).AsMatrix44();
}

// The default stands in for an absent attribute only. One that is present goes through the plain
// getter, so GetOptInt on "abc" gives 0, not the default.
Util::String XmlReader::GetOptString(const Util::String& name, const Util::String& defaultValue) const {
    return HasAttr(name) ? GetString(name) : defaultValue;
}

bool XmlReader::GetOptBool(const Util::String& name, bool defaultValue) const {
    return HasAttr(name) ? GetBool(name) : defaultValue;
}

int XmlReader::GetOptInt(const Util::String& name, int defaultValue) const {
    return HasAttr(name) ? GetInt(name) : defaultValue;
}

float XmlReader::GetOptFloat(const Util::String& name, float defaultValue) const {
    return HasAttr(name) ? GetFloat(name) : defaultValue;
}

Math::float2 XmlReader::GetOptFloat2(const Util::String& name, const Math::float2& defaultValue) const {
    return HasAttr(name) ? GetFloat2(name) : defaultValue;
}

Math::float4 XmlReader::GetOptFloat4(const Util::String& name, const Math::float4& defaultValue) const {
    return HasAttr(name) ? GetFloat4(name) : defaultValue;
}

Math::matrix44 XmlReader::GetOptMatrix44(const Util::String& name, const Math::matrix44& defaultValue) const {
    return HasAttr(name) ? GetMatrix44(name) : defaultValue;
}

// Only the first child counts: an element that starts with a comment or a child element has no
// content here, even if text follows.
bool XmlReader::HasContent() const {
    CORVANE_ASSERT(_currentNode != nullptr);
    const TiXmlNode* child = _currentNode->FirstChild();
    return child != nullptr && child->Type() == TiXmlNode::TINYXML_TEXT;
}

// Returns one text node, so "one<!-- x -->two" yields "one".
Util::String XmlReader::GetContent() const {
    CORVANE_ASSERT(HasContent());
    return Util::String(_currentNode->FirstChild()->Value());
}

} // namespace IO
