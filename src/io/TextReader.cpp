#include "io/TextReader.h"

#include "foundation/memory/Memory.h"

#include <cstring>

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::TextReader, "TXTR", IO::StreamReader);

namespace {

constexpr int32_t kLineBlockSize = 64;

} // namespace

TextReader::~TextReader() = default;

char TextReader::ReadChar() {
    char c = 0;
    _stream->Read(&c, 1);
    return c;
}

Util::String TextReader::ReadLine() {
    Util::String line;
    if (_stream->Eof()) {
        return line;
    }
    // Blocks, not bytes: the stream is read a block at a time and set back to
    // just after the line feed.
    char* block = static_cast<char*>(Memory::Alloc(Memory::ScratchHeap, kLineBlockSize));
    bool lineComplete = false;
    while (!lineComplete && !_stream->Eof()) {
        const int32_t count = _stream->Read(block, kLineBlockSize - 1);
        if (count <= 0) {
            break;
        }
        block[count] = 0;
        const char* lineFeed = static_cast<const char*>(std::memchr(block, '\n', static_cast<size_t>(count)));
        if (lineFeed != nullptr) {
            const int32_t index = static_cast<int32_t>(lineFeed - block);
            block[index] = 0;
            lineComplete = true;
            _stream->Seek(index - count + 1, Stream::Current);
        }
        line.Append(block);
    }
    Memory::Free(Memory::ScratchHeap, block);
    return line;
}

Util::String TextReader::ReadAll() {
    _stream->Seek(0, Stream::Begin);
    const int32_t size = _stream->GetSize();
    if (size <= 0) {
        return Util::String();
    }
    char* buffer = static_cast<char*>(Memory::Alloc(Memory::ScratchHeap, static_cast<size_t>(size) + 1));
    const int32_t count = _stream->Read(buffer, size);
    buffer[count > 0 ? count : 0] = 0;
    Util::String text(buffer);
    Memory::Free(Memory::ScratchHeap, buffer);
    return text;
}

Util::Array<Util::String> TextReader::ReadAllLines() {
    Util::Array<Util::String> lines;
    while (!_stream->Eof()) {
        lines.Append(ReadLine());
    }
    return lines;
}

} // namespace IO
