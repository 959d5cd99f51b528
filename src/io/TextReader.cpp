/*
 * Cuts text out of a block read ahead from the stream. The bytes from _aheadStart to _aheadEnd are
 * read but not handed out, so reading, Eof and Close must take them into account. ReadLine refills
 * the block as needed, ReadChar empties it before turning to the stream, and ReadAll bypasses it.
 */
#include "io/TextReader.h"

#include "foundation/memory/Memory.h"

#include <cstring>

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::TextReader, "TXTR", IO::StreamReader);

TextReader::~TextReader() {
    // The block outlives Close and is reused by a later Open, so it is freed here.
    if (_ahead != nullptr) {
        Memory::Free(Memory::ScratchHeap, _ahead);
    }
}

bool TextReader::Open() {
    DropAhead();
    return StreamReader::Open();
}

void TextReader::Close() {
    // The caller goes on with the stream: it continues after the text read.
    if (_streamWasOpen && _aheadEnd > _aheadStart && _stream.IsValid() && _stream->IsOpen()) {
        // With 100 of 4096 bytes handed out this seeks back by 3996. It must run before DropAhead,
        // which forgets both offsets.
        _stream->Seek(_aheadStart - _aheadEnd, Stream::Current);
    }
    DropAhead();
    StreamReader::Close();
}

void TextReader::DropAhead() {
    _aheadStart = 0;
    _aheadEnd = 0;
}

bool TextReader::ReadAhead() {
    // Whatever is left in the block is lost, so call this only when it is used up.
    DropAhead();
    if (_stream->Eof()) {
        return false;
    }
    if (_ahead == nullptr) {
        _ahead = static_cast<char*>(Memory::Alloc(Memory::ScratchHeap, kAheadSize));
    }
    const int32_t count = _stream->Read(_ahead, kAheadSize);
    if (count <= 0) {
        return false;
    }
    _aheadEnd = count;
    return true;
}

bool TextReader::Eof() const {
    return _aheadStart == _aheadEnd && StreamReader::Eof();
}

char TextReader::ReadChar() {
    if (_aheadStart < _aheadEnd) {
        return _ahead[_aheadStart++];
    }
    char c = 0;
    // At the end nothing is read and c stays 0, which looks the same as a zero byte in the text;
    // Eof tells them apart.
    _stream->Read(&c, 1);
    return c;
}

Util::String TextReader::ReadLine() {
    Util::String line;
    bool cut = false;
    while (_aheadStart < _aheadEnd || ReadAhead()) {
        const char* begin = _ahead + _aheadStart;
        const int32_t count = _aheadEnd - _aheadStart;
        const char* lineFeed = static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(count)));
        const int32_t length = lineFeed != nullptr ? static_cast<int32_t>(lineFeed - begin) : count;
        // After a zero byte the rest of the line is still consumed, across blocks too, but not
        // added: "ab", zero, "cd", line feed gives "ab", and the next call starts behind the feed.
        if (!cut) {
            const char* zero = static_cast<const char*>(std::memchr(begin, 0, static_cast<size_t>(length)));
            cut = zero != nullptr;
            line.AppendRange(begin, cut ? static_cast<int32_t>(zero - begin) : length);
        }
        _aheadStart += length;
        if (lineFeed != nullptr) {
            _aheadStart++;
            break;
        }
    }
    return line;
}

Util::String TextReader::ReadAll() {
    DropAhead();
    _stream->Seek(0, Stream::Begin);
    const int32_t size = _stream->GetSize();
    if (size <= 0) {
        return Util::String();
    }
    char* buffer = static_cast<char*>(Memory::Alloc(Memory::ScratchHeap, static_cast<size_t>(size) + 1));
    const int32_t count = _stream->Read(buffer, size);
    // The extra byte allocated above holds this terminator, which follows the bytes that arrived
    // even when the read came up short.
    buffer[count > 0 ? count : 0] = 0;
    Util::String text(buffer);
    Memory::Free(Memory::ScratchHeap, buffer);
    return text;
}

Util::Array<Util::String> TextReader::ReadAllLines() {
    Util::Array<Util::String> lines;
    // "a\nb\n" gives two lines, not three: once the last feed is consumed, Eof holds.
    while (!Eof()) {
        lines.Append(ReadLine());
    }
    return lines;
}

} // namespace IO
