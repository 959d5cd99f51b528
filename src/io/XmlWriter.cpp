/*
 * Collects a document in memory and prints it in one go when the writer closes. Open creates the
 * tree with its declaration, BeginNode and EndNode move _currentNode through it, and the setters
 * and content calls add to that element. The tree owns the nodes linked into it, so deleting
 * _document in Close frees them together.
 */
#include "io/XmlWriter.h"

#include "foundation/core/Debug.h"
#include "io/XmlDocument.h"
#include "io/ZipFileStream.h"

#include <charconv>

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::XmlWriter, "XMLW", IO::StreamWriter);

namespace {

// "%.6f" without the locale's say.
void AppendFixed6(Util::String& text, float value) {
    // The longest finite float needs 47 characters: a sign, 39 digits, the point and 6 decimals.
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value), std::chars_format::fixed, 6);
    // to_chars writes no terminating null, so the length comes from its end pointer. 1.5 gives
    // "1.500000", while 0.0000001 gives "0.000000".
    text.AppendRange(buffer, static_cast<int>(result.ptr - buffer));
}

} // namespace

XmlWriter::~XmlWriter() {
    if (IsOpen()) {
        XmlWriter::Close();
    }
}

bool XmlWriter::Open() {
    CORVANE_ASSERT(_document == nullptr);
    // Cleared first, so a failed Open doesn't leave an earlier success showing in Saved().
    _saved = false;
    if (!StreamWriter::Open()) {
        return false;
    }
    _document = new XmlDocument();
    _document->LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    return true;
}

void XmlWriter::Close() {
    if (_document != nullptr) {
        // Must run before StreamWriter::Close, as saving needs the open stream. A repeated Close
        // finds no document and leaves _saved alone.
        _saved = _document->SaveToStream(_stream);
        if (!_saved) {
            Core::Warning("XmlWriter::Close(): failed to write '%s'!\n",
                          _stream.IsValid() ? ZipFileStream::AsRedactedString(_stream->GetURI()).AsCharPtr() : "");
        }
        delete _document;
        _document = nullptr;
    }
    _currentNode = nullptr;
    StreamWriter::Close();
}

TiXmlElement* XmlWriter::CurrentElement() const {
    CORVANE_ASSERT(_currentNode != nullptr);
    return _currentNode;
}

bool XmlWriter::BeginNode(const Util::String& name) {
    CORVANE_ASSERT(_document != nullptr);
    // With no current element the new one goes directly under the document, as the root does.
    TiXmlNode* parent = _currentNode != nullptr ? static_cast<TiXmlNode*>(_currentNode) : _document;
    _currentNode = parent->LinkEndChild(new TiXmlElement(name.AsCharPtr()))->ToElement();
    return true;
}

void XmlWriter::EndNode() {
    TiXmlNode* parent = CurrentElement()->Parent();
    // The document is not an element, so ending the root leaves null. Elements never ended are
    // still printed, because Close saves the whole tree.
    _currentNode = parent != nullptr ? parent->ToElement() : nullptr;
}

void XmlWriter::SetString(const Util::String& name, const Util::String& value) {
    CurrentElement()->SetAttribute(name.AsCharPtr(), value.AsCharPtr());
}

void XmlWriter::SetBool(const Util::String& name, bool value) {
    SetString(name, value ? "true" : "false");
}

void XmlWriter::SetInt(const Util::String& name, int value) {
    SetString(name, Util::String::FromInt(value));
}

void XmlWriter::SetFloat(const Util::String& name, float value) {
    Util::String text;
    AppendFixed6(text, value);
    SetString(name, text);
}

void XmlWriter::SetFloat4(const Util::String& name, const Math::float4& value) {
    Util::String text;
    const float components[] = {value.x(), value.y(), value.z(), value.w()};
    for (int i = 0; i < 4; i++) {
        if (i > 0) {
            text += ",";
        }
        AppendFixed6(text, components[i]);
    }
    SetString(name, text);
}

void XmlWriter::SetMatrix44(const Util::String& name, const Math::matrix44& value) {
    Util::String text;
    for (int row = 0; row < 4; row++) {
        const Math::float4& r = value.row(row);
        const float components[] = {r.x(), r.y(), r.z(), r.w()};
        for (int i = 0; i < 4; i++) {
            // Skips the separator only before the very first value, so the rows run on as one
            // list.
            if (row > 0 || i > 0) {
                text += ", ";
            }
            AppendFixed6(text, components[i]);
        }
    }
    SetString(name, text);
}

// Children keep call order, and XmlReader::HasContent looks at the first child only, so text meant
// for it must precede comments and child elements.
void XmlWriter::WriteContent(const Util::String& text) {
    CurrentElement()->LinkEndChild(new TiXmlText(text.AsCharPtr()));
}

void XmlWriter::WriteComment(const Util::String& text) {
    CurrentElement()->LinkEndChild(new TiXmlComment(text.AsCharPtr()));
}

} // namespace IO
