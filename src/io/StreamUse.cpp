/*
 * Pairs the taking and giving back of a stream; the caller keeps streamWasOpen between the two
 * calls.
 */
#include "io/StreamUse.h"

namespace IO {

bool BeginStreamUse(Stream& stream, Stream::AccessMode accessMode, bool& streamWasOpen) {
    streamWasOpen = stream.IsOpen();
    if (streamWasOpen) {
        return true;
    }
    stream.SetAccessMode(accessMode);
    return stream.Open();
}

void EndStreamUse(Stream* stream, bool streamWasOpen) {
    // IsOpen skips a stream whose Open failed.
    if (!streamWasOpen && stream != nullptr && stream->IsOpen()) {
        stream->Close();
    }
}

} // namespace IO
