#pragma once

#include "io/IOMessage.h"

namespace IO {

// Deletes one empty directory; result tells whether it was deleted.
class DeleteDirectory : public IOMessage {
    CORVANE_DECLARE_CLASS(IO::DeleteDirectory);
    CORVANE_DECLARE_MSGID

public:
    DeleteDirectory() = default;

protected:
    ~DeleteDirectory() override;
};

} // namespace IO
