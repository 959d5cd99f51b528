#include "io/MissingFile.h"

#include "io/IoServer.h"

namespace IO {

Util::String DescribeFilePlace(const URI& uri) {
    if (uri.Scheme() != "file" || uri.LocalPath().IsEmpty()) {
        return uri.AsString();
    }
    // A data root named with a trailing "/" joins its assigns with a second
    // one; the file system reads past it, but the player would copy it.
    const Util::String& path = uri.LocalPath();
    Util::String place;
    for (int i = 0; i < path.Length(); ++i) {
        if (path[i] != '/' || i == 0 || path[i - 1] != '/') {
            place.AppendRange(path.AsCharPtr() + i, 1);
        }
    }
    return place;
}

Util::String DescribeUnopenedFile(const URI& uri) {
    const IoServer* io = IoServer::HasInstance() ? IoServer::Instance() : nullptr;
    if (io != nullptr && (io->FileExists(uri) || io->DirectoryExists(uri))) {
        return "the file cannot be read";
    }
    return "no such file";
}

} // namespace IO
