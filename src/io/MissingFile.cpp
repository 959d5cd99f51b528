#include "io/MissingFile.h"

#include "io/IoServer.h"

namespace IO {

Util::String DescribeFilePlace(const URI& uri) {
    if (uri.Scheme() == "file" && !uri.LocalPath().IsEmpty()) {
        return uri.LocalPath();
    }
    return uri.AsString();
}

Util::String DescribeUnopenedFile(const URI& uri) {
    const IoServer* io = IoServer::HasInstance() ? IoServer::Instance() : nullptr;
    if (io != nullptr && (io->FileExists(uri) || io->DirectoryExists(uri))) {
        return "the file cannot be read";
    }
    return "no such file";
}

} // namespace IO
