#pragma once

#include "foundation/util/String.h"
#include "io/URI.h"

namespace IO {

// The words of a fatal message about a file that the shipped data tree should
// hold and that cannot be used: where the player finds it and why.

// The file's place: the local path of a loose file, each run of "/" as one,
// else the URI's text (a file inside an archive).
Util::String DescribeFilePlace(const URI& uri);
// Why the file cannot be opened: "no such file", or "the file cannot be read"
// when it is there (permissions, a directory of that name).
Util::String DescribeUnopenedFile(const URI& uri);

} // namespace IO
