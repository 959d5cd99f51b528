/*
 * Supplies DeleteDirectory's class registration, destructor and the id that selects its handler.
 */
#include "io/DeleteDirectory.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::DeleteDirectory, "dedi", IO::IOMessage);
CORVANE_IMPLEMENT_MSGID(IO::DeleteDirectory);

DeleteDirectory::~DeleteDirectory() = default;

} // namespace IO
