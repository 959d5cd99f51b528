/*
 * Gives the CopyFile message its class registration, message id and destructor.
 */
#include "io/CopyFile.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::CopyFile, "cofi", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(IO::CopyFile);

CopyFile::~CopyFile() = default;

} // namespace IO
