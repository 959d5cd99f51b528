/*
 * Registers the message's class and id with the engine's macros.
 */
#include "io/WriteStream.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::WriteStream, "wrst", IO::IOMessage);
CORVANE_IMPLEMENT_MSGID(IO::WriteStream);

WriteStream::~WriteStream() = default;

} // namespace IO
