/*
 * Supplies Archive's class-system definition and its destructor; the zip handling is inherited
 * from ZipArchive.
 */
#include "io/Archive.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::Archive, "ARCV", IO::ZipArchive);

Archive::~Archive() = default;

} // namespace IO
