/*
 * Ties the read message to its class code and message id.
 */
#include "io/ReadStream.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::ReadStream, "rest", IO::IOMessage);
CORVANE_IMPLEMENT_MSGID(IO::ReadStream);

ReadStream::~ReadStream() = default;

} // namespace IO
