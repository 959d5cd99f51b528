#pragma once

#include "net/Win360Socket.h"

namespace Net {

// The name under which the engine creates sockets.
class Socket : public Win360::Win360Socket {
    CORVANE_DECLARE_CLASS(Net::Socket);

public:
    Socket();

protected:
    ~Socket() override;
};

} // namespace Net
