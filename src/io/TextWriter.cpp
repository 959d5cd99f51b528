/*
 * Turns characters, strings and formatted text into plain writes on the stream. Strings and lines
 * pass through WriteRange, single characters through WriteChar. Nothing here opens the stream or
 * checks it, so it must be set and open first.
 */
#include "io/TextWriter.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::TextWriter, "TXTW", IO::StreamWriter);

TextWriter::~TextWriter() = default;

void TextWriter::WriteChar(char c) {
    _stream->Write(&c, 1);
}

void TextWriter::WriteString(const Util::String& text) {
    WriteRange(text.AsCharPtr(), text.Length());
}

void TextWriter::WriteRange(const char* text, int length) {
    // Empty text causes no write on the stream.
    if (length > 0) {
        _stream->Write(text, length);
    }
}

void TextWriter::WriteFormatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteFormattedArgList(format, args);
    va_end(args);
}

// Treat args as used up afterwards; a caller that needs them again must va_copy first.
void TextWriter::WriteFormattedArgList(const char* format, va_list args) {
    Util::String text;
    text.FormatArgList(format, args);
    WriteString(text);
}

void TextWriter::WriteLine(const Util::String& text) {
    WriteString(text);
    WriteChar('\n');
}

void TextWriter::WriteLines(const Util::Array<Util::String>& lines) {
    for (const Util::String& line : lines) {
        WriteLine(line);
    }
}

} // namespace IO
