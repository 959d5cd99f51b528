/*
 * Gives a mounted archive its URI and its valid flag, which Setup turns on and Discard off.
 */
#include "io/ArchiveBase.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::ArchiveBase, "ARCB", Core::RefCounted);

ArchiveBase::~ArchiveBase() = default;

void ArchiveBase::Setup(const URI& uri) {
    _uri = uri;
    _isValid = true;
}

} // namespace IO
