#pragma once

#include "io/IOMessage.h"

namespace IO {

// Deletes a file (archives are not consulted); result tells whether it was deleted.
class DeleteFile : public IOMessage {
    CORVANE_DECLARE_CLASS(IO::DeleteFile);
    CORVANE_DECLARE_MSGID

public:
    DeleteFile() = default;

protected:
    ~DeleteFile() override;
};

} // namespace IO
