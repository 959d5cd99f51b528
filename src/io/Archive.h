#pragma once

#include "io/ZipArchive.h"

namespace IO {

// The archive class of this platform: a zip archive. Mount creates this one.
class Archive : public ZipArchive {
    CORVANE_DECLARE_CLASS(IO::Archive);

public:
    Archive() = default;

protected:
    ~Archive() override;
};

} // namespace IO
