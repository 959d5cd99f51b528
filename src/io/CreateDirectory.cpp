/*
 * Supplies CreateDirectory's class registration and the message id that IoInterfaceHandler
 * dispatches on.
 */
#include "io/CreateDirectory.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::CreateDirectory, "crdi", IO::IOMessage);
CORVANE_IMPLEMENT_MSGID(IO::CreateDirectory);

CreateDirectory::~CreateDirectory() = default;

} // namespace IO
