#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/util/String.h"

#include <tinyxml.h>

#include <string>

namespace IO {

class Stream;
class TextWriter;

// TinyXML's document with what the engine adds: loading from an engine
// stream (line ends normalised, nesting bounded) and printing to an engine
// stream in the engine's fixed layout, every piece written whole.
// Used by the XML reader and writer only.
class XmlDocument : public TiXmlDocument {
public:
    // Deeper documents are refused before parsing: TinyXML parses and frees
    // elements recursively, and real files stay far below this.
    static constexpr int kMaxNestingDepth = 1000;

    XmlDocument() = default;

    // Parses the whole of an open stream. False with the document's error set
    // when there is no stream, it is empty, it delivers fewer bytes than its
    // size, its encoding is refused, it nests too deeply or it does not parse.
    // The text is UTF-8 afterwards, whatever the file's encoding was.
    bool LoadFromStream(const Ptr<Stream>& stream, TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN);
    // Prints the document to an open stream; false when no text writer could
    // be opened on it.
    bool SaveToStream(const Ptr<Stream>& stream) const;
    void PrintToWriter(TextWriter& writer, int depth) const;

    // The error description for messages; parse errors name their row and column.
    Util::String GetErrorText() const;
    // The parsed text began with a UTF-8 byte-order mark, so a save writes one.
    bool HasByteOrderMark() const { return _byteOrderMark; }

    static void PrintNode(const TiXmlNode& node, TextWriter& writer, int depth);
    static void PrintAttribute(const TiXmlAttribute& attribute, TextWriter& writer);

private:
    // Brings the text to UTF-8, the engine's text encoding: a declared
    // ISO-8859-1 or windows-1252 text is converted and declared UTF-8 from
    // then on. Anything else that is not UTF-8, and an internal DTD subset,
    // is refused with the reason in _refusal.
    bool MakeUtf8(std::string& text, size_t& length);
    // The deepest element nesting of the text, stopping early once it passes
    // the limit; the line of that point goes to outLine.
    static int MeasureNesting(const char* text, int limit, int& outLine);

    bool _byteOrderMark = false;
    bool _parsed = false;
    Util::String _refusal;
    int _tooDeepLine = 0;
};

} // namespace IO
