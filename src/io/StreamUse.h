#pragma once

#include "io/Stream.h"

namespace IO {

// How the readers and writers take their stream: one that is open already is
// used as it is and stays open after them; any other they open in their own
// access mode and close again.

// Opens the stream in the mode unless it is open already, which streamWasOpen
// records. False when the stream's own Open fails; nothing is reported here.
bool BeginStreamUse(Stream& stream, Stream::AccessMode accessMode, bool& streamWasOpen);
// Closes the stream unless it was open before BeginStreamUse; null is allowed.
void EndStreamUse(Stream* stream, bool streamWasOpen);

} // namespace IO
