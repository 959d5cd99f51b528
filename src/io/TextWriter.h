#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "io/StreamWriter.h"

#include <cstdarg>

namespace IO {

// Writes 8-bit text to a stream, as it is: no terminator, and lines end in a
// bare line feed.
class TextWriter : public StreamWriter {
    CORVANE_DECLARE_CLASS(IO::TextWriter);

public:
    TextWriter() = default;

    void WriteChar(char c);
    void WriteString(const Util::String& text);
    // The characters as they are, whatever their length.
    void WriteRange(const char* text, int length);
    // Formatted with the string's formatting, so the result is cut at 4095
    // characters: for short, bounded texts only.
    void WriteFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteFormattedArgList(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    void WriteLine(const Util::String& text);
    void WriteLines(const Util::Array<Util::String>& lines);

protected:
    ~TextWriter() override;
};

} // namespace IO
