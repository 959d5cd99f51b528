#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "io/StreamReader.h"

namespace IO {

// Reads a stream as 8-bit text: characters, lines, or all of it. Lines end at
// a line feed, which is not part of the line; a carriage return before it
// stays. The stream must be able to seek.
//
// Lines are cut from blocks of up to 4 KB read ahead, so a file of lines
// costs a read a block rather than a read and a seek a line: while the
// reader is open, the stream's position lies past what it handed out. Close
// sets a stream that stays open back to just after the last character read.
class TextReader : public StreamReader {
    CORVANE_DECLARE_CLASS(IO::TextReader);

public:
    static constexpr int32_t kAheadSize = 4096;

    TextReader() = default;

    bool Open() override;
    void Close() override;
    // Nothing read ahead is left and the stream is at its end.
    bool Eof() const override;
    // One byte of the stream; 0 at the end.
    char ReadChar();
    // The next line, up to its first zero byte; a last line without a line
    // feed comes whole, and at the end the empty string.
    Util::String ReadLine();
    // The whole stream from its beginning, up to its first zero byte.
    Util::String ReadAll();
    Util::Array<Util::String> ReadAllLines();

protected:
    ~TextReader() override;

private:
    // The next block of the stream into the read-ahead buffer; false at the
    // stream's end.
    bool ReadAhead();
    void DropAhead();

    char* _ahead = nullptr;
    int32_t _aheadStart = 0;
    int32_t _aheadEnd = 0;
};

} // namespace IO
