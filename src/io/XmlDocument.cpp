/*
 * Loads XML from a stream into TinyXML's node tree and prints such a tree back as indented text. A
 * load reads the whole stream into a zero-padded buffer, reduces line ends to LF, converts or
 * refuses the encoding, measures the nesting, and only then lets TinyXML parse. Each step relies
 * on the one before, so their order matters. The load leaves its reason for failing in a few
 * fields, from which GetErrorText picks the message. Saving walks the tree recursively through a
 * TextWriter and puts back the byte order mark if the loaded text had one.
 */
#include "io/XmlDocument.h"

#include "foundation/core/Debug.h"
#include "io/Stream.h"
#include "io/TextWriter.h"
#include "platform/Utf.h"

#include <cctype>
#include <cstring>
#include <string>

namespace IO {

namespace {

constexpr int kIndentWidth = 4;
// Zero bytes kept behind the text's end, both in the buffer that is read and in one that an
// encoding conversion builds. They are not part of the text's length.
constexpr size_t kEndPadding = 8;

// The comparison stops at the text's terminating zero, so a text shorter than the prefix is simply
// no match.
bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Moves past the next occurrence of the end mark, or to the end of the text.
const char* SkipPast(const char* p, const char* endMark) {
    // With no end mark the result points at the terminating zero, which ends the callers' scanning
    // loops.
    const char* found = std::strstr(p, endMark);
    return found != nullptr ? found + std::strlen(endMark) : p + std::strlen(p);
}

// Rows count from 1, and only LF is counted: line ends must be normalised first. For "a\nb" with
// the end at 'b' the result is 2.
int CountLines(const char* begin, const char* end) {
    int lines = 1;
    for (const char* p = begin; p < end; p++) {
        lines += *p == '\n';
    }
    return lines;
}

// Turns CR LF and a lone CR into LF, in place; returns the new length.
size_t NormaliseLineEnds(char* text, size_t length) {
    // A text without CR is left untouched. Otherwise the work starts at the first CR, and since
    // the output never grows it can share the buffer: the 6 bytes of "a\r\nb\rc" become the 5 of
    // "a\nb\nc".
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
        // Until a CR LF pair has been shortened both pointers are equal and nothing needs moving.
        // After that the ranges may overlap, hence memmove.
        if (out != in) {
            std::memmove(out, in, static_cast<size_t>(next - in));
        }
        out += next - in;
        if (next == end) {
            break;
        }
        *out++ = '\n';
        in = next + 1;
        // The LF of a CR LF pair is dropped, because the CR has already produced one.
        if (in < end && *in == '\n') {
            in++;
        }
    }
    return static_cast<size_t>(out - text);
}

void WriteIndent(TextWriter& writer, int depth) {
    static const char blanks[] = "                                ";
    // The terminating zero is not a blank and is left out. An indent longer than the string goes
    // out in several pieces, and depth 0 writes nothing.
    constexpr int kChunk = static_cast<int>(sizeof(blanks)) - 1;
    for (int count = depth * kIndentWidth; count > 0; count -= kChunk) {
        writer.WriteRange(blanks, count < kChunk ? count : kChunk);
    }
}

// The byte offset of the first ill-formed UTF-8 sequence, or npos.
size_t XmlFirstInvalidUtf8(const std::string& text, size_t begin, size_t end) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t i = begin;
    while (i < end) {
        // Each sequence is decoded to its code, then checked against the lowest code its length
        // may hold. E2 82 AC gives 2, then 0x82, then 0x20AC, which is above 0x800 and so well
        // formed.
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            i++;
            continue;
        }
        int more = 0;
        uint32_t lowest = 0;
        uint32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1, lowest = 0x80, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2, lowest = 0x800, code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3, lowest = 0x10000, code = lead & 0x07;
        } else {
            // A continuation byte without a lead, C0 and C1 (which could only write ASCII in two
            // bytes), or a lead above F4.
            return i;
        }
        // The sequence needs more + 1 bytes. E2 82 at the end leaves 2 with more = 2, so it is cut
        // off and nothing past the end is read.
        if (end - i <= static_cast<size_t>(more)) {
            return i;
        }
        for (int k = 1; k <= more; k++) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                return i;
            }
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Refuses overlong forms (E0 80 80 decodes to 0), codes above U+10FFFF, and the
        // surrogates, such as ED A0 80 for 0xD800.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return i;
        }
        i += static_cast<size_t>(more) + 1;
    }
    return std::string::npos;
}

// What is printed is UTF-8 whatever the game set: ill-formed bytes become U+FFFD.
void WriteStd(TextWriter& writer, const std::string& text) {
    // Well-formed text is written straight from its own buffer; only damaged text pays for the two
    // conversions.
    if (XmlFirstInvalidUtf8(text, 0, text.size()) == std::string::npos) {
        writer.WriteRange(text.data(), static_cast<int>(text.size()));
        return;
    }
    const std::string mended = Platform::Utf::ToUtf8(Platform::Utf::ToUtf16(text));
    writer.WriteRange(mended.data(), static_cast<int>(mended.size()));
}

// The text must not be null, so callers check before they call.
void WriteCString(TextWriter& writer, const char* text) {
    WriteStd(writer, std::string(text));
}

std::string XmlLowered(std::string text) {
    for (char& c : text) {
        // The cast keeps bytes from 0x80 up from reaching tolower as negative numbers, for which
        // it is undefined.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Windows-1252's characters at 0x80 to 0x9F; the five it leaves undefined
// keep their Latin-1 code.
const uint16_t kXmlWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough here, as the codes are single bytes or entries of the table above. 0xE9
// becomes C3 A9, and 0x20AC becomes E2 82 AC.
void XmlAppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// The prolog's document type declaration holds an internal subset ("[...]"),
// whose entities TinyXML would not expand: the text would read differently.
bool XmlHasInternalSubset(const char* p) {
    // Steps over blanks, comments and processing instructions until the document type or anything
    // else comes up. CR is not among the blanks because line ends are already LF. An unclosed
    // comment leads to the terminating zero and so to false.
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\n') {
            p++;
        }
        if (StartsWith(p, "<!--")) {
            p = SkipPast(p + 4, "-->");
        } else if (StartsWith(p, "<?")) {
            p = SkipPast(p + 2, "?>");
        } else if (StartsWith(p, "<!DOCTYPE")) {
            char quote = 0;
            for (p += 9; *p != 0; p++) {
                // Inside a quoted identifier '[' and '>' are plain characters and decide nothing.
                if (quote != 0) {
                    quote = *p == quote ? 0 : quote;
                } else if (*p == '"' || *p == '\'') {
                    quote = *p;
                } else if (*p == '[') {
                    return true;
                } else if (*p == '>') {
                    return false;
                }
            }
            return false;
        } else {
            return false;
        }
    }
}

void WriteEncoded(TextWriter& writer, const std::string& text) {
    std::string encoded;
    // Escaping comes first, so a '<' in the value is written as an entity; the check for
    // ill-formed bytes then covers the escaped text.
    TiXmlBase::EncodeString(text, &encoded);
    WriteStd(writer, encoded);
}

} // namespace

// Counts open elements in a flat scan, before TinyXML's recursive parser would spend stack on each
// level. It stops at the first tag beyond the limit and returns limit + 1; outLine is set only
// then. An element written as "<b/>" adds no level, so "<a><b/><c></c></a>" measures 2.
int XmlDocument::MeasureNesting(const char* text, int limit, int& outLine) {
    int depth = 0;
    int maxDepth = 0;
    const char* p = text;
    while ((p = std::strchr(p, '<')) != nullptr) {
        // Comments and CDATA are skipped whole, since a '<' inside them opens nothing.
        if (StartsWith(p, "<!--")) {
            p = SkipPast(p + 4, "-->");
        } else if (StartsWith(p, "<![CDATA[")) {
            p = SkipPast(p + 9, "]]>");
        } else if (p[1] == '?' || p[1] == '!') {
            p = SkipPast(p + 2, ">");
        } else if (p[1] == '/') {
            p = SkipPast(p + 2, ">");
            // A stray end tag does not take the depth below zero, where it would hide later
            // levels.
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
                // In a tag such as <a t="x>y"> the first '>' belongs to the value. Only the same
                // kind of quote that opened a value closes it.
                if (quote != 0) {
                    if (c == quote) {
                        quote = 0;
                    }
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    // The character before '>' is at worst the tag's own '<', so looking back
                    // stays inside the text.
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

// On success the text is UTF-8 and length is its size without the padding. On refusal _refusal
// holds the reason, and the caller must not parse.
bool XmlDocument::MakeUtf8(std::string& text, size_t& length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // Either byte order mark of UTF-16, or a zero among the first two bytes, as an ASCII character
    // written in UTF-16 has.
    if ((length >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) ||
        (length >= 2 && (bytes[0] == 0 || bytes[1] == 0))) {
        _refusal = "UTF-16 text is not read; save the file as UTF-8.";
        return false;
    }
    const size_t start = StartsWith(text.c_str(), "\xEF\xBB\xBF") ? 3 : 0;
    // The declaration's encoding, when it names one.
    size_t valueBegin = 0;
    size_t valueEnd = 0;
    const char* declaration = text.c_str() + start;
    // The blank after "<?xml" keeps "<?xml-stylesheet" from passing as a declaration. strchr also
    // finds the terminating zero of its list, so a text that ends here needs the separate test.
    if (StartsWith(declaration, "<?xml") && std::strchr(" \t\n", declaration[5]) != nullptr && declaration[5] != 0) {
        // TinyXML ends a declaration at the first '>', with or without its '?'.
        const char* close = std::strchr(declaration, '>');
        const char* name = std::strstr(declaration, "encoding");
        // The word must stand before the declaration's end; otherwise an "encoding" somewhere in
        // the content would be taken for it.
        if (close != nullptr && name != nullptr && name < close) {
            const char* p = name + 8;
            while (*p == ' ' || *p == '\t' || *p == '\n') {
                p++;
            }
            if (*p == '=') {
                p++;
                while (*p == ' ' || *p == '\t' || *p == '\n') {
                    p++;
                }
                const char quote = *p;
                const char* end = quote == '"' || quote == '\'' ? std::strchr(p + 1, quote) : nullptr;
                // An unquoted value, or one whose closing quote lies beyond the declaration,
                // counts as no encoding: both offsets stay 0 and the name below is empty.
                if (end != nullptr && end < close) {
                    valueBegin = static_cast<size_t>(p + 1 - text.c_str());
                    valueEnd = static_cast<size_t>(end - text.c_str());
                }
            }
        }
    }
    const std::string encoding = XmlLowered(text.substr(valueBegin, valueEnd - valueBegin));
    const bool latin1 = encoding == "iso-8859-1" || encoding == "iso8859-1" || encoding == "iso_8859-1" ||
                        encoding == "latin1" || encoding == "latin-1";
    const bool windows1252 = encoding == "windows-1252" || encoding == "cp1252";
    if (latin1 || windows1252) {
        std::string converted;
        converted.reserve(length + length / 8 + kEndPadding);
        // Everything before the encoding's name is copied as it is. The name itself becomes
        // "UTF-8", so the declaration matches the converted text, also when the document is saved.
        // The loop then resumes at the closing quote.
        converted.append(text, 0, valueBegin);
        converted.append("UTF-8");
        for (size_t i = valueEnd; i < length; i++) {
            const unsigned char byte = bytes[i];
            // Outside this range a byte's value is its character code in both encodings. Inside
            // it, byte 0x80 of Windows-1252 becomes 0x20AC, while Latin-1 keeps 0x80.
            const bool mapped = windows1252 && byte >= 0x80 && byte <= 0x9F;
            XmlAppendUtf8(converted, mapped ? kXmlWindows1252High[byte - 0x80] : byte);
        }
        // Taken before the padding is added, so the zeros are not counted as text.
        length = converted.size();
        converted.append(kEndPadding, '\0');
        // From here on bytes and declaration no longer point into text and must not be used; the
        // code below asks text for its pointer again.
        text.swap(converted);
    } else if (!encoding.empty() && encoding != "utf-8" && encoding != "utf8" && encoding != "us-ascii" &&
               encoding != "ascii") {
        // Quotes the name as the file spells it, not the lowered copy used for comparing.
        _refusal.Format("the encoding '%s' is not read; save the file as UTF-8.",
                        text.substr(valueBegin, valueEnd - valueBegin).c_str());
        return false;
    } else {
        // Reached without an encoding name, or with one that means UTF-8 or its ASCII subset.
        // Either way the bytes are checked, not the claim believed.
        const size_t bad = XmlFirstInvalidUtf8(text, start, length);
        if (bad != std::string::npos) {
            _refusal.Format("the text is not UTF-8 (row %d); declare its encoding or save it as UTF-8.",
                            CountLines(text.c_str(), text.c_str() + bad));
            return false;
        }
    }
    // start still holds after a conversion, because the text before the encoding's name was copied
    // unchanged.
    if (XmlHasInternalSubset(text.c_str() + start)) {
        _refusal = "a document type with an internal subset is not read.";
        return false;
    }
    return true;
}

bool XmlDocument::LoadFromStream(const Ptr<Stream>& stream, TiXmlEncoding encoding) {
    // What an earlier load left behind is reset before the first return, so GetErrorText cannot
    // report an old failure.
    _byteOrderMark = false;
    _parsed = false;
    _tooDeepLine = 0;
    _refusal = Util::String();
    ClearError();
    if (!stream.IsValid()) {
        SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    // Comes after the stream check: a missing stream leaves the old nodes in place, while any
    // later failure starts from an empty document.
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
    // A partial read is a failure, so a truncated file is never parsed as if it were whole.
    if (count < size) {
        SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    size_t length = NormaliseLineEnds(text.data(), static_cast<size_t>(size));
    // Shortened line ends leave old bytes behind the new end. Zeroing them ends the text there for
    // the string functions, and length + kEndPadding still fits, as length is at most size.
    std::memset(text.data() + length, 0, kEndPadding);
    if (!MakeUtf8(text, length)) {
        SetError(TiXmlBase::TIXML_ERROR_PARSING_DECLARATION, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }

    _byteOrderMark = StartsWith(text.c_str(), "\xEF\xBB\xBF");
    int line = 0;
    // Must come before Parse, which recurses once per level.
    if (MeasureNesting(text.c_str(), kMaxNestingDepth, line) > kMaxNestingDepth) {
        _tooDeepLine = line;
        SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    // Set only now, because a row and column mean something only for errors that the parser itself
    // found.
    _parsed = true;
    // UTF-8 by now: character references become UTF-8 too.
    (void)encoding;
    Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !Error();
}

// The most specific reason wins: a refused text, then too deep nesting, then a parser error with
// its position. An empty document or a failed read has no useful position and gets the bare
// description.
Util::String XmlDocument::GetErrorText() const {
    Util::String text;
    if (!_refusal.IsEmpty()) {
        text = _refusal;
    } else if (_tooDeepLine > 0) {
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
    // The mark must be the very first bytes of the file, so it goes out before any node.
    if (_byteOrderMark) {
        writer->WriteRange("\xEF\xBB\xBF", 3);
    }
    PrintToWriter(*writer, 0);
    writer->Close();
    return true;
}

// A document node adds no level of its own, so its top nodes are printed at the depth given here.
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

// A node writes its own indent, but the line break before or after it is in general the parent's
// task; CDATA is the exception. The recursion goes one level deeper per element.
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
            // Only the parts that are present are written: version 1.0 alone gives <?xml
            // version="1.0" ?>.
            if (values[i] != nullptr && values[i][0] != 0) {
                writer.WriteRange(names[i], static_cast<int>(std::strlen(names[i])));
                writer.WriteRange("=\"", 2);
                WriteCString(writer, values[i]);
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
        // An element takes one of three forms: "<a />" without children, "<a>text</a>" with a
        // single text, or its children on separate lines with the end tag indented like the start
        // tag.
        if (first == nullptr) {
            writer.WriteRange(" />", 3);
        } else if (first == element.LastChild() && first->Type() == TiXmlNode::TINYXML_TEXT) {
            // A lone text stays between the tags without added blanks, which a reader could
            // otherwise take as part of the value.
            writer.WriteChar('>');
            PrintNode(*first, writer, depth + 1);
            writer.WriteRange("</", 2);
            WriteStd(writer, tag);
            writer.WriteChar('>');
        } else {
            writer.WriteChar('>');
            for (const TiXmlNode* child = first; child != nullptr; child = child->NextSibling()) {
                // Text among other children follows directly on what precedes it, with no added
                // line break.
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
        // The parent adds no line break before a text node, so CDATA brings its own. Its content
        // is not escaped, because entities are not expanded inside CDATA.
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
        // TinyXML keeps such a node, a document type for example, as the raw text between '<' and
        // '>', so only the brackets are put back.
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
