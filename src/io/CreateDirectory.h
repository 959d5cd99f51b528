#pragma once

#include "io/IOMessage.h"

namespace IO {

// Creates the directory and every missing level above it; result tells whether it exists now.
class CreateDirectory : public IOMessage {
    CORVANE_DECLARE_CLASS(IO::CreateDirectory);
    CORVANE_DECLARE_MSGID

public:
    CreateDirectory() = default;

protected:
    ~CreateDirectory() override;
};

} // namespace IO
