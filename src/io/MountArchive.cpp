/*
 * Ties the mount message to its class code and message id.
 */
#include "io/MountArchive.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::MountArchive, "mozi", IO::IOMessage);
CORVANE_IMPLEMENT_MSGID(IO::MountArchive);

MountArchive::~MountArchive() = default;

} // namespace IO
