/*
 * Shortens a path for a report by joining its head, a note with the count of bytes dropped, and
 * its tail. The URI overload sends the native path through the same cut.
 */
#include "io/MessagePath.h"

#include "io/URI.h"

namespace IO {

namespace {

bool MessagePathIsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

Util::String MessagePath::Name(const Util::String& path) {
    if (path.Length() <= kMaxBytes) {
        return path;
    }
    // A UTF-8 character is never split: the head ends before one, the tail
    // begins at one.
    int headEnd = kEndBytes;
    while (headEnd > 0 && MessagePathIsContinuation(path[headEnd])) {
        headEnd--;
    }
    // A path of 2000 ASCII bytes keeps 0 to 600 and 1400 to the end, so the gap says 800. The ends
    // cannot overlap, since a path that gets here has more than 1500 bytes.
    int tailStart = path.Length() - kEndBytes;
    while (tailStart < path.Length() && MessagePathIsContinuation(path[tailStart])) {
        tailStart++;
    }
    Util::String named = path.ExtractRange(0, headEnd);
    named.Append(Gap(tailStart - headEnd));
    named.Append(path.ExtractToEnd(tailStart));
    return named;
}

Util::String MessagePath::Gap(int bytes) {
    Util::String gap;
    gap.Format("[... %d bytes ...]", bytes);
    return gap;
}

Util::String MessagePath::Name(const URI& uri) {
    return Name(uri.GetHostAndLocalPath());
}

} // namespace IO
