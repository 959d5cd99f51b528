/*
 * Supplies DeleteFile's class registration, destructor and the id that selects its handler.
 */
#include "io/DeleteFile.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::DeleteFile, "defi", IO::IOMessage);
CORVANE_IMPLEMENT_MSGID(IO::DeleteFile);

DeleteFile::~DeleteFile() = default;

} // namespace IO
