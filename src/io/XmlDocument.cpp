#include "io/XmlDocument.h"

#include "foundation/core/Debug.h"
#include "io/Stream.h"
#include "io/TextWriter.h"

#include <cstring>
#include <string>

namespace IO {

namespace {

constexpr int kIndentWidth = 4;
constexpr size_t kEndPadding = 8;

bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Moves past the next occurrence of the end mark, or to the end of the text.
const char* SkipPast(const char* p, const char* endMark) {
    const char* found = std::strstr(p, endMark);
    return found != nullptr ? found + std::strlen(endMark) : p + std::strlen(p);
}

int CountLines(const char* begin, const char* end) {
    int lines = 1;
    for (const char* p = begin; p < end; p++) {
        lines += *p == '\n';
    }
    return lines;
}

// Turns CR LF and a lone CR into LF, in place; returns the new length.
size_t NormaliseLineEnds(char* text, size_t length) {
    char* cr = static_cast<char*>(std::memchr(text, '\r', length));
    if (cr == nullptr) {
        return length;
    }
    const char* end = text + length;
    char* out = cr;
    const char* in = cr;
    while (in < end) {
        // A run up to the next CR is moved whole.
        const char* next = static_cast<const char*>(std::memchr(in, '\r', static_cast<size_t>(end - in)));
        if (next == nullptr) {
            next = end;
        }
        if (out != in) {
            std::memmove(out, in, static_cast<size_t>(next - in));
        }
        out += next - in;
        if (next == end) {
            break;
        }
        *out++ = '\n';
        in = next + 1;
        if (in < end && *in == '\n') {
            in++;
        }
    }
    return static_cast<size_t>(out - text);
}

void WriteIndent(TextWriter& writer, int depth) {
    static const char blanks[] = "                                ";
    constexpr int kChunk = static_cast<int>(sizeof(blanks)) - 1;
    for (int count = depth * kIndentWidth; count > 0; count -= kChunk) {
        writer.WriteRange(blanks, count < kChunk ? count : kChunk);
    }
}

void WriteStd(TextWriter& writer, const std::string& text) {
    writer.WriteRange(text.data(), static_cast<int>(text.size()));
}

void WriteEncoded(TextWriter& writer, const std::string& text) {
    std::string encoded;
    TiXmlBase::EncodeString(text, &encoded);
    WriteStd(writer, encoded);
}

} // namespace

int XmlDocument::MeasureNesting(const char* text, int limit, int& outLine) {
    int depth = 0;
    int maxDepth = 0;
    const char* p = text;
    while ((p = std::strchr(p, '<')) != nullptr) {
        if (StartsWith(p, "<!--")) {
            p = SkipPast(p + 4, "-->");
        } else if (StartsWith(p, "<![CDATA[")) {
            p = SkipPast(p + 9, "]]>");
        } else if (p[1] == '?' || p[1] == '!') {
            p = SkipPast(p + 2, ">");
        } else if (p[1] == '/') {
            p = SkipPast(p + 2, ">");
            if (depth > 0) {
                depth--;
            }
        } else {
            // A start tag runs to the first '>' outside a quoted value.
            const char* tag = p++;
            char quote = 0;
            bool emptyElement = false;
            while (*p != 0) {
                const char c = *p;
                if (quote != 0) {
                    if (c == quote) {
                        quote = 0;
                    }
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    emptyElement = p[-1] == '/';
                    p++;
                    break;
                }
                p++;
            }
            if (!emptyElement && ++depth > maxDepth) {
                maxDepth = depth;
                if (maxDepth > limit) {
                    outLine = CountLines(text, tag);
                    return maxDepth;
                }
            }
        }
    }
    return maxDepth;
}

bool XmlDocument::LoadFromStream(const Ptr<Stream>& stream, TiXmlEncoding encoding) {
    _byteOrderMark = false;
    _parsed = false;
    _tooDeepLine = 0;
    ClearError();
    if (!stream.IsValid()) {
        SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    Clear();
    const int32_t size = stream->GetSize();
    if (size <= 0) {
        SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    // TinyXML steps over a UTF-8 lead byte's whole sequence, even when the
    // text ends inside it; zeros behind the end stop it there instead of in
    // whatever follows the buffer.
    std::string text(static_cast<size_t>(size) + kEndPadding, '\0');
    const int32_t count = stream->Read(text.data(), size);
    if (count < size) {
        SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    const size_t length = NormaliseLineEnds(text.data(), static_cast<size_t>(size));
    std::memset(text.data() + length, 0, kEndPadding);

    _byteOrderMark = StartsWith(text.c_str(), "\xEF\xBB\xBF");
    int line = 0;
    if (MeasureNesting(text.c_str(), kMaxNestingDepth, line) > kMaxNestingDepth) {
        _tooDeepLine = line;
        SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    _parsed = true;
    Parse(text.c_str(), nullptr, encoding);
    return !Error();
}

Util::String XmlDocument::GetErrorText() const {
    Util::String text;
    if (_tooDeepLine > 0) {
        text.Format("Elements nested deeper than %d levels (row %d).", kMaxNestingDepth, _tooDeepLine);
    } else if (_parsed && ErrorId() != TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY) {
        text.Format("%s (row %d, column %d)", ErrorDesc(), ErrorRow(), ErrorCol());
    } else {
        text = ErrorDesc();
    }
    return text;
}

bool XmlDocument::SaveToStream(const Ptr<Stream>& stream) const {
    if (!stream.IsValid()) {
        return false;
    }
    Ptr<TextWriter> writer = TextWriter::Create();
    writer->SetStream(stream);
    if (!writer->Open()) {
        return false;
    }
    if (_byteOrderMark) {
        writer->WriteRange("\xEF\xBB\xBF", 3);
    }
    PrintToWriter(*writer, 0);
    writer->Close();
    return true;
}

void XmlDocument::PrintToWriter(TextWriter& writer, int depth) const {
    PrintNode(*this, writer, depth);
}

void XmlDocument::PrintAttribute(const TiXmlAttribute& attribute, TextWriter& writer) {
    const std::string& value = attribute.ValueStr();
    WriteEncoded(writer, attribute.NameTStr());
    // A value holding a double quote goes between single quotes.
    if (value.find('"') == std::string::npos) {
        writer.WriteRange("=\"", 2);
        WriteEncoded(writer, value);
        writer.WriteChar('"');
    } else {
        writer.WriteRange("='", 2);
        WriteEncoded(writer, value);
        writer.WriteChar('\'');
    }
}

void XmlDocument::PrintNode(const TiXmlNode& node, TextWriter& writer, int depth) {
    switch (node.Type()) {
    case TiXmlNode::TINYXML_DOCUMENT:
        for (const TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
            PrintNode(*child, writer, depth);
            writer.WriteChar('\n');
        }
        break;
    case TiXmlNode::TINYXML_DECLARATION: {
        const TiXmlDeclaration& declaration = *node.ToDeclaration();
        writer.WriteRange("<?xml ", 6);
        const char* const names[] = {"version", "encoding", "standalone"};
        const char* const values[] = {declaration.Version(), declaration.Encoding(), declaration.Standalone()};
        for (int i = 0; i < 3; i++) {
            if (values[i] != nullptr && values[i][0] != 0) {
                writer.WriteRange(names[i], static_cast<int>(std::strlen(names[i])));
                writer.WriteRange("=\"", 2);
                writer.WriteRange(values[i], static_cast<int>(std::strlen(values[i])));
                writer.WriteRange("\" ", 2);
            }
        }
        writer.WriteRange("?>", 2);
        break;
    }
    case TiXmlNode::TINYXML_ELEMENT: {
        const TiXmlElement& element = *node.ToElement();
        const std::string& tag = element.ValueStr();
        WriteIndent(writer, depth);
        writer.WriteChar('<');
        WriteStd(writer, tag);
        for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            writer.WriteChar(' ');
            PrintAttribute(*attribute, writer);
        }
        const TiXmlNode* first = element.FirstChild();
        if (first == nullptr) {
            writer.WriteRange(" />", 3);
        } else if (first == element.LastChild() && first->Type() == TiXmlNode::TINYXML_TEXT) {
            writer.WriteChar('>');
            PrintNode(*first, writer, depth + 1);
            writer.WriteRange("</", 2);
            WriteStd(writer, tag);
            writer.WriteChar('>');
        } else {
            writer.WriteChar('>');
            for (const TiXmlNode* child = first; child != nullptr; child = child->NextSibling()) {
                if (child->Type() != TiXmlNode::TINYXML_TEXT) {
                    writer.WriteChar('\n');
                }
                PrintNode(*child, writer, depth + 1);
            }
            writer.WriteChar('\n');
            WriteIndent(writer, depth);
            writer.WriteRange("</", 2);
            WriteStd(writer, tag);
            writer.WriteChar('>');
        }
        break;
    }
    case TiXmlNode::TINYXML_TEXT: {
        const TiXmlText& text = *node.ToText();
        if (text.CDATA()) {
            writer.WriteChar('\n');
            WriteIndent(writer, depth);
            writer.WriteRange("<![CDATA[", 9);
            WriteStd(writer, text.ValueStr());
            writer.WriteRange("]]>\n", 4);
        } else {
            WriteEncoded(writer, text.ValueStr());
        }
        break;
    }
    case TiXmlNode::TINYXML_COMMENT:
        WriteIndent(writer, depth);
        writer.WriteRange("<!--", 4);
        WriteStd(writer, node.ValueStr());
        writer.WriteRange("-->", 3);
        break;
    case TiXmlNode::TINYXML_UNKNOWN:
        WriteIndent(writer, depth);
        writer.WriteChar('<');
        WriteStd(writer, node.ValueStr());
        writer.WriteChar('>');
        break;
    default:
        break;
    }
}

} // namespace IO
