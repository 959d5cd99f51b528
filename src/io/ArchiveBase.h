#pragma once

#include "foundation/core/RefCounted.h"
#include "io/URI.h"

namespace IO {

// What every mounted archive has: the URI it was mounted under (the archive
// file's path without its extension) and whether it is usable.
class ArchiveBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(IO::ArchiveBase);

public:
    ArchiveBase() = default;

    // Stores the URI and marks the archive valid.
    void Setup(const URI& uri);
    void Discard() { _isValid = false; }
    bool IsValid() const { return _isValid; }
    const URI& GetURI() const { return _uri; }

protected:
    ~ArchiveBase() override;

private:
    bool _isValid = false;
    URI _uri;
};

} // namespace IO
