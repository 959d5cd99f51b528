#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "io/StreamReader.h"

namespace IO {

// Reads a stream as 8-bit text: characters, lines, or all of it. Lines end at
// a line feed, which is not part of the line; a carriage return before it
// stays. The stream must be able to seek.
class TextReader : public StreamReader {
    CORVANE_DECLARE_CLASS(IO::TextReader);

public:
    TextReader() = default;

    // One byte of the stream; 0 at the end.
    char ReadChar();
    // The next line; a last line without a line feed comes whole, and at the
    // end the empty string.
    Util::String ReadLine();
    // The whole stream from its beginning, up to its first zero byte.
    Util::String ReadAll();
    Util::Array<Util::String> ReadAllLines();

protected:
    ~TextReader() override;
};

} // namespace IO
