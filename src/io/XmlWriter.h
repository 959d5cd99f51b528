#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/String.h"
#include "io/StreamWriter.h"

class TiXmlElement;

namespace IO {

class XmlDocument;

// Builds an XML document element by element and prints it to the stream when
// it is closed (or released while open): the declaration (version 1.0,
// UTF-8), then the elements indented by four blanks per level, each value
// written whole. Numbers are written in the C locale whatever the user's is.
//
// The setters, WriteContent, WriteComment and EndNode need a current element.
class XmlWriter : public StreamWriter {
    CORVANE_DECLARE_CLASS(IO::XmlWriter);

public:
    XmlWriter() = default;

    bool Open() override;
    // Writes the document; a document that cannot be written is reported as
    // a warning naming the file, and Saved() then answers false.
    void Close() override;
    // The last Close wrote its document.
    bool Saved() const { return _saved; }

    // Appends the element to the current one (or to the document) and makes it current.
    bool BeginNode(const Util::String& name);
    // The parent becomes current; none once the root element is ended.
    void EndNode();

    // Replaces a value of the same name or appends the attribute.
    void SetString(const Util::String& name, const Util::String& value);
    void SetBool(const Util::String& name, bool value);
    void SetInt(const Util::String& name, int value);
    // "%.6f".
    void SetFloat(const Util::String& name, float value);
    // Four "%.6f" values joined by commas.
    void SetFloat4(const Util::String& name, const Math::float4& value);
    // Sixteen "%.6f" values, row after row, joined by a comma and a blank.
    void SetMatrix44(const Util::String& name, const Math::matrix44& value);
    void WriteContent(const Util::String& text);
    void WriteComment(const Util::String& text);

protected:
    // Closes (and so writes) the document when it is still open.
    ~XmlWriter() override;

private:
    TiXmlElement* CurrentElement() const;

    XmlDocument* _document = nullptr;
    TiXmlElement* _currentNode = nullptr;
    bool _saved = false;
};

} // namespace IO
