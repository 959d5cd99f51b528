#pragma once

#include "io/IOMessage.h"

namespace IO {

// Mounts the zip archive at the URI (its path without ".zip"); result tells whether an archive is mounted there now.
class MountArchive : public IOMessage {
    CORVANE_DECLARE_CLASS(IO::MountArchive);
    CORVANE_DECLARE_MSGID

public:
    MountArchive() = default;

protected:
    ~MountArchive() override;
};

} // namespace IO
